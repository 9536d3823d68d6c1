#include "signature/handwrite/sign/PadDotStamp.h"

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "signature/handwrite/sign/bezierLine.h"

namespace {

constexpr int kWidth = 300, kHeight = 160;

struct Dot {
  double x, y, r;
};

// The dots a wavy pen stroke stamps, as the pad makes them: a bezierLine
// advanced point by point, each segment's dots with their widths.
std::vector<Dot> strokeDots(int points) {
  bezierLine line;
  line.setBaseWidthMax(8);
  std::vector<Dot> dots;
  float px = 10, py = 80;
  for (int i = 0; i < points; ++i) {
    const float x = 10 + 0.9f * static_cast<float>(i), y = 80 + 50 * std::sin(i * 0.05f) + 8 * std::sin(i * 0.4f);
    const float w = line.calulateStrokeWidth(px, py, x, y);
    line.addPoint(x, y, i * 8, w);
    line.forEachDot([&](float dx, float dy, float dw) {
      if (dw > 0) dots.push_back({dx + dw / 2.0, dy + dw / 2.0, dw / 2.0});
    });
    px = x;
    py = y;
  }
  return dots;
}

// A clear surface, or one painted with a translucent band of another colour
// (so that the ink lands on pixels whose four channels all differ).
cairo_surface_t* blank(double scale, bool banded = false) {
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth * scale),
                                             static_cast<int>(kHeight * scale));
  if (banded) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgba(cr, 0.9, 0.5, 0.2, 0.7);
    cairo_rectangle(cr, 0, kHeight / 4.0, kWidth, kHeight / 2.0);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  return surface;
}

// The ink as the pad drew it before: each dot a cairo circle filled on its own.
cairo_surface_t* filledOneByOne(const std::vector<Dot>& dots, double scale, const platform::ui::Color& c,
                                bool banded = false) {
  cairo_surface_t* surface = blank(scale, banded);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  for (const Dot& d : dots) {
    cairo_new_path(cr);
    cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

cairo_surface_t* stamped(const std::vector<Dot>& dots, double scale, const platform::ui::Color& c,
                         bool banded = false) {
  cairo_surface_t* surface = blank(scale, banded);
  PadDotStamp stamp;
  stamp.begin(surface, scale, c);
  for (const Dot& d : dots) stamp.stamp(d.x, d.y, d.r);
  stamp.end();
  cairo_surface_flush(surface);
  return surface;
}

struct Difference {
  int largest = 0;     // of any channel of any pixel, out of 255
  double mean = 0;     // over the pixels either image inks
  long inked = 0;
};

Difference compare(cairo_surface_t* a, cairo_surface_t* b) {
  Difference d;
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  const int stride = cairo_image_surface_get_stride(a);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  double total = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto* ca = pa + y * stride + 4 * x;
      const auto* cb = pb + y * stride + 4 * x;
      if (ca[3] == 0 && cb[3] == 0) continue;
      ++d.inked;
      for (int k = 0; k < 4; ++k) {
        const int diff = std::abs(ca[k] - cb[k]);
        d.largest = std::max(d.largest, diff);
        total += diff;
      }
    }
  d.mean = d.inked ? total / (4.0 * static_cast<double>(d.inked)) : 0;
  return d;
}

// The stamped ink against the filled one, pixel by pixel, at the pad's scales
// and in black and a translucent colour: the rounding of centres and radii to
// 1/16 pixel moves a few edge pixels a little, nothing more.
TEST(PadDotStampTest, InkMatchesFillingEachDotWithinASmallTolerance) {
  const auto dots = strokeDots(300);
  ASSERT_GT(dots.size(), 5000u);
  for (double scale : {1.0, 2.0, 3.0}) {
    for (const platform::ui::Color& colour : {platform::ui::Color::black(), platform::ui::Color::colorWithRed(0.1, 0.3, 0.8, 0.6)}) {
      cairo_surface_t* reference = filledOneByOne(dots, scale, colour);
      cairo_surface_t* mine = stamped(dots, scale, colour);
      const Difference d = compare(reference, mine);
      EXPECT_GT(d.inked, 1000) << scale;
      EXPECT_LE(d.largest, 40) << "scale " << scale << ", alpha " << colour.a;
      EXPECT_LT(d.mean, 1.0) << "scale " << scale << ", alpha " << colour.a;
      cairo_surface_destroy(reference);
      cairo_surface_destroy(mine);
    }
  }
}

// Over ink of another colour, the dots composite each channel as cairo does.
TEST(PadDotStampTest, InkOverAnotherColourMatchesFilling) {
  const auto dots = strokeDots(300);
  for (const platform::ui::Color& colour : {platform::ui::Color::colorWithRed(0.2, 0.6, 0.1, 1),
                                             platform::ui::Color::colorWithRed(0.1, 0.3, 0.8, 0.6)}) {
    cairo_surface_t* reference = filledOneByOne(dots, 2, colour, true);
    cairo_surface_t* mine = stamped(dots, 2, colour, true);
    const Difference d = compare(reference, mine);
    EXPECT_GT(d.inked, 10000);
    EXPECT_LE(d.largest, 40) << "alpha " << colour.a;
    EXPECT_LT(d.mean, 1.0) << "alpha " << colour.a;
    cairo_surface_destroy(reference);
    cairo_surface_destroy(mine);
  }
}

// Dots partly or wholly off the surface are cut at its edges, not wrapped.
TEST(PadDotStampTest, DotsAreClippedToTheSurface) {
  const std::vector<Dot> dots = {{-3, 50, 4}, {kWidth + 2.0, 20, 4}, {150, -2, 4}, {150, kHeight + 1.0, 4},
                                 {-50, -50, 4}, {0.5, 0.5, 3}};
  cairo_surface_t* reference = filledOneByOne(dots, 2, platform::ui::Color::black());
  cairo_surface_t* mine = stamped(dots, 2, platform::ui::Color::black());
  const Difference d = compare(reference, mine);
  EXPECT_GT(d.inked, 50);
  EXPECT_LE(d.largest, 40);
  cairo_surface_destroy(reference);
  cairo_surface_destroy(mine);
}

}  // namespace
