/*
 * Holds the bitmap's pixel storage and the conversions around it: between plain and premultiplied
 * colours, between RGBA bytes and ARGB words, and between displayed and stored positions for each
 * orientation. Pixels enter as plain or premultiplied colour and are kept as premultiplied words,
 * so reading plain colour back divides by alpha again. Creation is limited by sizeAllowed, and
 * code that later walks the rows relies on that check.
 */
#include "platform/ui/graphics/ImageData.h"

#include <algorithm>

namespace platform::ui {

// The inverse of orientationFromExif; the two tables must change together. Values 5 to 8 are the
// orientations that swap width and height.
int exifOrientationValue(ImageOrientation o) {
  switch (o) {
    case ImageOrientation::Up: return 1;
    case ImageOrientation::UpMirrored: return 2;
    case ImageOrientation::Down: return 3;
    case ImageOrientation::DownMirrored: return 4;
    case ImageOrientation::LeftMirrored: return 5;
    case ImageOrientation::Right: return 6;
    case ImageOrientation::RightMirrored: return 7;
    case ImageOrientation::Left: return 8;
  }
  return 1;
}

ImageOrientation orientationFromExif(int value) {
  switch (value) {
    case 2: return ImageOrientation::UpMirrored;
    case 3: return ImageOrientation::Down;
    case 4: return ImageOrientation::DownMirrored;
    case 5: return ImageOrientation::LeftMirrored;
    case 6: return ImageOrientation::Right;
    case 7: return ImageOrientation::RightMirrored;
    case 8: return ImageOrientation::Left;
    default: return ImageOrientation::Up;
  }
}

// The offsets use the displayed size. Where the axes swap, the stored width is dh and the stored
// height is dw.
AffineTransform displayToStoredTransform(ImageOrientation o, double dw, double dh) {
  // x' = a x + c y + tx, y' = b x + d y + ty, from displayed to stored pixels.
  switch (o) {
    case ImageOrientation::Up: return {1, 0, 0, 1, 0, 0};
    case ImageOrientation::UpMirrored: return {-1, 0, 0, 1, dw, 0};
    case ImageOrientation::Down: return {-1, 0, 0, -1, dw, dh};
    case ImageOrientation::DownMirrored: return {1, 0, 0, -1, 0, dh};
    case ImageOrientation::LeftMirrored: return {0, 1, 1, 0, 0, 0};
    // For a displayed size of 2 x 3 the stored image is 3 x 2, and the displayed point (0.5, 0.5)
    // maps to (0.5, 1.5), the stored bottom-left pixel.
    case ImageOrientation::Right: return {0, -1, 1, 0, 0, dw};
    case ImageOrientation::RightMirrored: return {0, -1, -1, 0, dh, dw};
    case ImageOrientation::Left: return {0, 1, -1, 0, dh, 0};
  }
  return {};
}

// Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives 100. Alpha 255 leaves
// colours unchanged, and alpha 0 gives an all-zero word.
uint32_t premultiply(Pixel p) {
  auto mul = [&](uint8_t c) { return static_cast<uint8_t>((c * p.a + 127) / 255); };
  return packArgb(p.a, mul(p.r), mul(p.g), mul(p.b));
}

// Not an exact inverse: 100 at alpha 128 gives (25500 + 64) / 128 = 199, where premultiply may
// have started from 200. The cap at 255 covers words whose colour exceeds their alpha, and alpha 0
// is handled first to avoid dividing by zero.
Pixel unpremultiply(uint32_t argb) {
  uint8_t a = argb >> 24;
  if (a == 0) return {0, 0, 0, 0};
  auto un = [&](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
  return {un((argb >> 16) & 0xFF), un((argb >> 8) & 0xFF), un(argb & 0xFF), a};
}

// The product is taken in 64 bits so that it cannot overflow. 16384 x 4096 is exactly the pixel
// limit and passes; one more row is refused.
bool ImageData::sizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension &&
         int64_t(width) * height <= kMaxPixels;
}

// A refused size gives an empty 0 x 0 bitmap here, whereas create returns nullptr. The pixel count
// uses the members, which are initialised before pixels_ because they are declared first.
ImageData::ImageData(int width, int height)
    : width_(sizeAllowed(width, height) ? width : 0),
      height_(sizeAllowed(width, height) ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_, 0u) {}

std::shared_ptr<ImageData> ImageData::create(int width, int height) {
  if (!sizeAllowed(width, height)) return nullptr;
  return std::make_shared<ImageData>(width, height);
}

std::shared_ptr<ImageData> ImageData::fromRgbaBytes(int width, int height, const Data& bytes, bool premultiplied) {
  if (!sizeAllowed(width, height) || bytes.size() < static_cast<size_t>(width) * height * 4) return nullptr;
  auto data = create(width, height);
  const uint8_t* s = bytes.data();
  uint32_t* d = data->pixels();
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i, s += 4) {
    if (premultiplied) {
      uint8_t a = s[3];
      // In premultiplied data no colour may exceed its alpha, so larger values are lowered to it:
      // red 200 at alpha 100 becomes 100.
      d[i] = packArgb(a, std::min(s[0], a), std::min(s[1], a), std::min(s[2], a));
    } else {
      d[i] = premultiply({s[0], s[1], s[2], s[3]});
    }
  }
  return data;
}

uint32_t ImageData::argb(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return row(y)[x];
}

Pixel ImageData::pixel(int x, int y) const { return unpremultiply(argb(x, y)); }

void ImageData::setPixel(int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  row(y)[x] = premultiply(p);
}

void ImageData::fill(Pixel p) { std::fill(pixels_.begin(), pixels_.end(), premultiply(p)); }

Data ImageData::toRgbaBytes(bool premultiplied) const {
  Data out(pixels_.size() * 4);
  uint8_t* d = out.data();
  for (uint32_t w : pixels_) {
    if (premultiplied) {
      d[0] = (w >> 16) & 0xFF;
      d[1] = (w >> 8) & 0xFF;
      d[2] = w & 0xFF;
      d[3] = w >> 24;
    } else {
      Pixel p = unpremultiply(w);
      d[0] = p.r;
      d[1] = p.g;
      d[2] = p.b;
      d[3] = p.a;
    }
    d += 4;
  }
  return out;
}

// The copy has its own pixels, which lets decodeGif go on drawing on its canvas without changing
// stored frames.
std::shared_ptr<ImageData> ImageData::copy() const { return std::make_shared<ImageData>(*this); }

std::shared_ptr<ImageData> ImageData::cropped(int x, int y, int width, int height) const {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  // The far edges are added in 64 bits, since x + width could overflow an int. A negative origin
  // shrinks the result: x = -3 with width 5 leaves columns 0 and 1.
  int64_t x1 = std::min<int64_t>(width_, int64_t(x) + width);
  int64_t y1 = std::min<int64_t>(height_, int64_t(y) + height);
  if (width <= 0 || height <= 0 || x1 <= x0 || y1 <= y0) return nullptr;
  auto out = create(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
  for (int r = 0; r < out->height(); ++r) {
    std::copy_n(row(y0 + r) + x0, out->width(), out->row(r));
  }
  return out;
}

}  // namespace platform::ui
