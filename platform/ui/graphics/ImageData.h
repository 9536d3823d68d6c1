#pragma once
// A bitmap: width x height pixels, each a 32-bit premultiplied ARGB word in
// the machine's byte order (alpha in the top byte), rows one after another
// with no padding. This is cairo's ARGB32 layout, so a bitmap can be drawn
// from and drawn into without copying.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/ui/graphics/GraphicsTypes.h"

namespace platform::ui {

class ImageData {
 public:
  // Bitmaps larger than this (in either direction, or in pixels overall) are
  // refused, so a hostile file cannot ask for gigabytes.
  static constexpr int kMaxDimension = 16384;
  static constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

  // A transparent bitmap; nullptr for a size of 0 or one above the limits.
  static std::shared_ptr<ImageData> create(int width, int height);
  // From 4-byte RGBA rows (r, g, b, a in memory), premultiplied or not;
  // nullptr when the size is refused or the bytes are too few.
  static std::shared_ptr<ImageData> fromRgbaBytes(int width, int height, const Data& bytes, bool premultiplied);
  static bool sizeAllowed(int width, int height);

  ImageData(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return width_ * 4; }  // bytes per row
  uint32_t* pixels() { return pixels_.data(); }
  const uint32_t* pixels() const { return pixels_.data(); }
  uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

  // The premultiplied word at a pixel (0 outside the bitmap).
  uint32_t argb(int x, int y) const;
  // The pixel not premultiplied (transparent black outside the bitmap).
  Pixel pixel(int x, int y) const;
  void setPixel(int x, int y, Pixel p);
  void fill(Pixel p);

  // RGBA rows (r, g, b, a in memory), premultiplied or not.
  Data toRgbaBytes(bool premultiplied) const;

  std::shared_ptr<ImageData> copy() const;
  // The part inside the rectangle of pixels, clamped to the bitmap; nullptr
  // when nothing is left.
  std::shared_ptr<ImageData> cropped(int x, int y, int width, int height) const;

  bool operator==(const ImageData& o) const {
    return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
  }

 private:
  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
};

// Word packing helpers.
inline uint32_t packArgb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
// A premultiplied word from a pixel that is not premultiplied, and back.
uint32_t premultiply(Pixel p);
Pixel unpremultiply(uint32_t argb);

}  // namespace platform::ui
