#pragma once
// Small value types shared by the graphics layer: colours, pixels and the
// platform's image orientations.
#include <cstdint>

#include "platform/ui/Geometry.h"

namespace platform::ui {

// A colour with red, green, blue and alpha from 0 to 1 (not premultiplied).
struct Rgba {
  double r = 0;
  double g = 0;
  double b = 0;
  double a = 1;
  bool operator==(const Rgba&) const = default;

  static Rgba white(double alpha = 1) { return {1, 1, 1, alpha}; }
  static Rgba black(double alpha = 1) { return {0, 0, 0, alpha}; }
  static Rgba clear() { return {0, 0, 0, 0}; }
};

// One pixel as 8-bit red, green, blue and alpha, not premultiplied.
struct Pixel {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;
  bool operator==(const Pixel&) const = default;
};

// The platform's eight image orientations, numbered as the platform numbers
// them. Each says how the stored pixels are turned for display:
//   Up             as stored
//   Down           turned half a turn
//   Left           turned a quarter turn counter-clockwise
//   Right          turned a quarter turn clockwise
//   UpMirrored     flipped left to right
//   DownMirrored   flipped top to bottom
//   LeftMirrored   flipped across the main diagonal (rows become columns)
//   RightMirrored  flipped across the other diagonal
enum class ImageOrientation { Up = 0, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

// Orientations that exchange width and height for display.
inline bool orientationSwapsAxes(ImageOrientation o) {
  return o == ImageOrientation::Left || o == ImageOrientation::Right || o == ImageOrientation::LeftMirrored ||
         o == ImageOrientation::RightMirrored;
}

// The EXIF orientation tag's value (1..8) for an orientation, and back; an
// unknown tag value reads as Up.
int exifOrientationValue(ImageOrientation o);
ImageOrientation orientationFromExif(int value);

// Maps a point of the displayed image (pixels, y down, displayed width and
// height `dw` x `dh`) to the stored pixel data. Continuous: pixel centres map
// to pixel centres.
AffineTransform displayToStoredTransform(ImageOrientation o, double dw, double dh);

}  // namespace platform::ui
