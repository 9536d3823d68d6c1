#pragma once
// Round dots of one colour stamped into a cairo image surface (ARGB32,
// premultiplied), as cairo_arc and cairo_fill would draw each of them, but
// from coverage masks cached per radius and sub-pixel position and composited
// OVER by hand: the pad stamps twenty dots or more per touch move, and cairo
// building, tessellating and filling a path for each small circle was nearly
// all of a stroke's time.
//
// A new pad makes its masks as its dots need them (about one for every two or
// three dots of a first stroke, each one cairo fill); later strokes find most.
//
// Deviation from filling each circle: the centre and the radius are rounded
// to 1/16 of a device pixel, so the ink may differ from a fill at the exact
// place by a little at the dots' edges (PainterViewTest compares the two).
//
// A pixel that already holds the colour at full coverage is left alone: an
// opaque colour drawn over itself changes nothing there, and a dot over the
// one before it covers mostly such pixels. An opaque colour's wholly covered
// run of each mask row is written as a plain run of that pixel; the rest is
// composited two channels to a lane from per-coverage tables of the colour,
// with the same rounding per channel as compositing each channel on its own.
//
// Use: begin() with the surface and the colour, stamp() each dot, end() (which
// tells cairo the surface changed). The surface must be the only one drawn
// into between begin and end. Main thread; one per pad.
#include <cstddef>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <cairo.h>

#include "platform/ui/Color.h"

class PadDotStamp {
 public:
  // Sub-pixel steps per device pixel for centres and radii: coarser steps
  // show, as twenty dots and more overlap at every edge pixel.
  static constexpr int kSteps = 16;
  // Masks kept at most (a few hundred bytes each); past it they are made anew.
  static constexpr std::size_t kKeptMasks = 20000;

  // `scale`: device pixels per point of the surface.
  void begin(cairo_surface_t* surface, double scale, const platform::ui::Color& color);
  // A dot with its centre at (x, y) and radius r, in points.
  void stamp(double x, double y, double r);
  void end();

 private:
  struct Span {
    int first = 0, last = 0;          // the columns [first, last) with coverage
    int fullFirst = 0, fullLast = 0;  // within them, the columns [fullFirst, fullLast) wholly covered
  };
  struct Mask {
    int size = 0;  // width and height
    int half = 0;  // the centre's whole pixel within the mask
    std::vector<std::uint8_t> coverage;
    std::vector<Span> rows;  // one a row
  };
  // The masks of one radius, by sub-pixel position (x * kSteps + y).
  using Positions = std::array<std::unique_ptr<Mask>, kSteps * kSteps>;
  const Mask& maskFor(int radiusSteps, int subX, int subY);
  static Mask makeMask(int radiusSteps, int subX, int subY);

  std::vector<std::unique_ptr<Positions>> masks_;  // by radius in steps
  std::size_t keptMasks_ = 0;
  cairo_surface_t* surface_ = nullptr;
  unsigned char* data_ = nullptr;
  int width_ = 0, height_ = 0, stride_ = 0;
  double scale_ = 1;
  std::uint32_t alpha_ = 0;                 // the colour's, 0 to 255
  std::array<std::uint32_t, 256> source_{};  // by coverage: the colour's premultiplied pixel at that coverage
  std::array<std::uint32_t, 256> keep_{};    // by coverage: 255 less that pixel's alpha
  std::uint32_t solid_ = 0;  // the pixel of an opaque colour at full coverage; 0 for a translucent one
};
