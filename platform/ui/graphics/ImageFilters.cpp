/*
 * Filters premultiplied 32-bit pixel words: blurs, colour matrices, tint, and a combined routine
 * of blur, saturation and tint. The filters on ImageData leave their input as it is and return a
 * new image, or nullptr when a side is 0 or less. applyBlur has checkBlurInput refuse bad input,
 * draws the source into a bitmap, sends its pixels through boxBlur and applySaturationFixedPoint
 * as needed, and composes the result over the source.
 */
#include "platform/ui/graphics/ImageFilters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/graphics/GraphicsContext.h"

namespace platform::ui {
namespace {

// Byte c of a word: 0 blue, 1 green, 2 red, 3 alpha. The int result can be multiplied by signed
// coefficients.
inline int channel(uint32_t w, int c) { return static_cast<int>((w >> (c * 8)) & 0xFF); }

// Keeps premultiplied words valid: no colour above its alpha.
inline uint32_t packClamped(int a, int r, int g, int b) {
  a = std::clamp(a, 0, 255);
  r = std::clamp(r, 0, a);
  g = std::clamp(g, 0, a);
  b = std::clamp(b, 0, a);
  return packArgb(static_cast<uint8_t>(a), static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                  static_cast<uint8_t>(b));
}

// One n x n mean with the edges extended, as sums of the separable passes.
std::shared_ptr<ImageData> boxPass(const ImageData& in, int n) {
  // n must be odd, as boxBlur makes it: the window spans 2 * radius + 1 pixels, which has to match
  // the divisor n * n.
  const int w = in.width(), h = in.height(), radius = n / 2;
  std::vector<uint32_t> sums(static_cast<size_t>(w) * h * 4);
  // Horizontal sums.
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = in.row(y);
    for (int c = 0; c < 4; ++c) {
      uint32_t sum = 0;
      for (int k = -radius; k <= radius; ++k) sum += channel(row[std::clamp(k, 0, w - 1)], c);
      for (int x = 0; x < w; ++x) {
        sums[(static_cast<size_t>(y) * w + x) * 4 + c] = sum;
        // Slides the window one pixel, so the cost per pixel does not grow with n. With n = 3, x =
        // 0 holds p0 + p0 + p1; adding p2 and taking off p0 leaves p0 + p1 + p2 for x = 1.
        sum += channel(row[std::min(x + radius + 1, w - 1)], c);
        sum -= channel(row[std::max(x - radius, 0)], c);
      }
    }
  }
  auto out = ImageData::create(w, h);
  // The largest sum, 4095 * 4095 * 255 = 4276101375, still fits uint32_t with area / 2 added.
  const uint32_t area = static_cast<uint32_t>(n) * n;
  for (int x = 0; x < w; ++x) {
    uint32_t sum[4] = {0, 0, 0, 0};
    auto at = [&](int y, int c) { return sums[(static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + x) * 4 + c]; };
    for (int c = 0; c < 4; ++c)
      for (int k = -radius; k <= radius; ++k) sum[c] += at(k, c);
    for (int y = 0; y < h; ++y) {
      int v[4];
      for (int c = 0; c < 4; ++c) {
        // Adding half the area rounds to nearest: for n = 3, a sum of 40 gives 44 / 9 = 4 and 41
        // gives 45 / 9 = 5.
        v[c] = static_cast<int>((sum[c] + area / 2) / area);
        sum[c] += at(y + radius + 1, c);
        sum[c] -= at(y - radius, c);
      }
      out->row(y)[x] = packClamped(v[3], v[2], v[1], v[0]);
    }
  }
  return out;
}

// Weights out to three standard deviations, divided by their total so that a uniform image keeps
// its value. sigma = 1 gives radius 3 and 7 weights; sigma must be above 0.
std::vector<double> gaussianKernel(double sigma) {
  int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
  std::vector<double> k(static_cast<size_t>(radius) * 2 + 1);
  double total = 0;
  for (int i = -radius; i <= radius; ++i) total += k[static_cast<size_t>(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
  for (double& v : k) v /= total;
  return k;
}

}  // namespace

std::shared_ptr<ImageData> ImageFilters::boxBlur(const ImageData& image, int boxSize, int passes) {
  if (image.width() <= 0 || image.height() <= 0) return nullptr;
  // Sums of a box stay within 32 bits up to 4095 x 4095 pixels.
  boxSize = std::min(boxSize, 4095);
  // The cap is odd, so growing an even size cannot pass it: 4094 becomes 4095. 0 becomes 1 and is
  // copied below.
  if (boxSize % 2 == 0) boxSize += 1;
  auto current = image.copy();
  if (boxSize <= 1) return current;
  for (int i = 0; i < passes; ++i) current = boxPass(*current, boxSize);
  return current;
}

std::shared_ptr<ImageData> ImageFilters::gaussianBlur(const ImageData& image, double sigma) {
  if (image.width() <= 0 || image.height() <= 0) return nullptr;
  // Written as a negation so that NaN also takes the copy.
  if (!(sigma > 0)) return image.copy();
  sigma = std::min(sigma, 1000.0);
  const int w = image.width(), h = image.height();
  std::vector<double> k = gaussianKernel(sigma);
  const int radius = static_cast<int>(k.size() / 2);
  // Floats carry the fractions of the horizontal pass into the vertical one; only the final values
  // are rounded.
  std::vector<float> tmp(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = image.row(y);
    for (int x = 0; x < w; ++x) {
      double acc[4] = {0, 0, 0, 0};
      for (int i = -radius; i <= radius; ++i) {
        uint32_t p = row[std::clamp(x + i, 0, w - 1)];
        double wt = k[static_cast<size_t>(i + radius)];
        for (int c = 0; c < 4; ++c) acc[c] += wt * channel(p, c);
      }
      for (int c = 0; c < 4; ++c) tmp[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<float>(acc[c]);
    }
  }
  auto out = ImageData::create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double acc[4] = {0, 0, 0, 0};
      for (int i = -radius; i <= radius; ++i) {
        size_t at = (static_cast<size_t>(std::clamp(y + i, 0, h - 1)) * w + x) * 4;
        double wt = k[static_cast<size_t>(i + radius)];
        for (int c = 0; c < 4; ++c) acc[c] += wt * tmp[at + c];
      }
      int v[4];
      for (int c = 0; c < 4; ++c) v[c] = static_cast<int>(std::lround(acc[c]));
      out->row(y)[x] = packClamped(v[3], v[2], v[1], v[0]);
    }
  }
  return out;
}

std::shared_ptr<ImageData> ImageFilters::applyColorMatrix(const ImageData& image, const ColorMatrix& m) {
  if (image.width() <= 0 || image.height() <= 0) return nullptr;
  auto out = ImageData::create(image.width(), image.height());
  const uint32_t* s = image.pixels();
  uint32_t* d = out->pixels();
  for (size_t i = 0, n = size_t(image.width()) * image.height(); i < n; ++i) {
    // The matrix works on plain colours, so alpha is divided out here and multiplied back in
    // below.
    Pixel p = unpremultiply(s[i]);
    double in[4] = {p.r / 255.0, p.g / 255.0, p.b / 255.0, p.a / 255.0};
    uint8_t o[4];
    for (int row = 0; row < 4; ++row) {
      const double* r = &m[static_cast<size_t>(row) * 5];
      // The inputs stay untouched while the rows are computed. A first row of -1, 0, 0, 0, 1
      // inverts red: 51 is 0.2, gives 0.8 and is stored as 204.
      double v = r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4];
      o[row] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    }
    d[i] = premultiply({o[0], o[1], o[2], o[3]});
  }
  return out;
}

// Each colour row adds up to 1 whatever s is, so greys keep their value while other colours move
// from or towards their luminance.
ImageFilters::ColorMatrix ImageFilters::saturationMatrix(double s) {
  const double lr = 0.2126, lg = 0.7152, lb = 0.0722;
  return {lr + (1 - lr) * s, lg - lg * s,       lb - lb * s,       0, 0,
          lr - lr * s,       lg + (1 - lg) * s, lb - lb * s,       0, 0,
          lr - lr * s,       lg - lg * s,       lb + (1 - lb) * s, 0, 0,
          0,                 0,                 0,                 1, 0};
}

std::shared_ptr<ImageData> ImageFilters::tint(const ImageData& image, Rgba color) {
  if (image.width() <= 0 || image.height() <= 0) return nullptr;
  auto out = image.copy();
  auto context = GraphicsContext::createOnData(out, 1);
  context->setFillColor(color);
  context->fillRect(Rect(0, 0, image.width(), image.height()));
  return out;
}

// The tests run in order and the first failure is the answer; the null test must precede the calls
// on source. A null mask is accepted.
ImageFilters::BlurInput ImageFilters::checkBlurInput(const BitmapImage* source, const BitmapImage* mask) {
  if (!source) return BlurInput::NoSource;
  Size size = source->size();
  if (size.width < 1 || size.height < 1) return BlurInput::InvalidSize;
  if (!source->hasBitmap()) return BlurInput::NoBitmap;
  if (mask && !mask->hasBitmap()) return BlurInput::MaskWithoutBitmap;
  return BlurInput::Ok;
}

int ImageFilters::blurBoxSize(double radius, double screenScale) {
  // A non-finite product counts as 0, which ends as size 1, a plain copy in boxBlur. The upper
  // bound keeps the cast to int in range.
  const double inputRadius = std::clamp(std::isfinite(radius * screenScale) ? radius * screenScale : 0.0, 0.0, 1e5);
  // Radius 10 at scale 2: 20 * 3 * 2.5066 / 4 + 0.5 is about 38.1, floored to 38, then made odd,
  // 39.
  int n = static_cast<int>(std::floor(inputRadius * 3.0 * 2.5066282746310002 / 4 + 0.5));
  if (n % 2 == 0) n += 1;
  return n;
}

std::shared_ptr<ImageData> ImageFilters::applySaturationFixedPoint(const ImageData& image, double s) {
  if (image.width() <= 0 || image.height() <= 0) return nullptr;
  // Rows are the input channels blue, green, red, alpha (the words' byte
  // order from low to high); columns the output channels in the same order.
  const double table[16] = {
      0.0722 + 0.9278 * s, 0.0722 - 0.0722 * s, 0.0722 - 0.0722 * s, 0,
      0.7152 - 0.7152 * s, 0.7152 + 0.2848 * s, 0.7152 - 0.7152 * s, 0,
      0.2126 - 0.2126 * s, 0.2126 - 0.2126 * s, 0.2126 + 0.7873 * s, 0,
      0,                   0,                   0,                   1,
  };
  int16_t m[16];
  for (int i = 0; i < 16; ++i) {
    double v = std::round(table[i] * 256);
    m[i] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
  }
  auto out = ImageData::create(image.width(), image.height());
  const uint32_t* src = image.pixels();
  uint32_t* dst = out->pixels();
  for (size_t i = 0, n = size_t(image.width()) * image.height(); i < n; ++i) {
    int in[4] = {channel(src[i], 0), channel(src[i], 1), channel(src[i], 2), channel(src[i], 3)};
    int o[4];
    for (int col = 0; col < 4; ++col) {
      int sum = 0;
      for (int row = 0; row < 4; ++row) sum += in[row] * m[row * 4 + col];
      // Division truncates towards zero, and packClamped handles results out of range: at s = 2
      // opaque red gives red 456, cut to 255, and blue -53, raised to 0. Alpha comes through
      // exactly, as its only factor is 256.
      o[col] = sum / 256;
    }
    dst[i] = packClamped(o[3], o[2], o[1], o[0]);
  }
  return out;
}

std::shared_ptr<BitmapImage> ImageFilters::applyBlur(const BitmapImage* source, double radius,
                                                     std::optional<Rgba> tintColor, double saturationDeltaFactor,
                                                     const BitmapImage* mask, double screenScale) {
  if (checkBlurInput(source, mask) != BlurInput::Ok) return nullptr;
  // 0, a negative scale and NaN all fall back to the device's scale, then to 1.
  if (!(screenScale > 0)) screenScale = DeviceProfile::current().screenScale;
  if (!(screenScale > 0)) screenScale = 1;
  const double epsilon = std::numeric_limits<float>::epsilon();
  const bool blur = radius > epsilon;
  const bool saturate = std::fabs(saturationDeltaFactor - 1) > epsilon;
  const Size size = source->size();
  const Rect bounds(0, 0, size.width, size.height);

  std::shared_ptr<BitmapImage> effect;
  if (blur || saturate) {
    auto input = GraphicsContext::createBitmap(size, screenScale);
    if (!input) return nullptr;
    input->drawImage(*source, bounds);
    std::shared_ptr<ImageData> pixels = input->data();
    if (blur) pixels = boxBlur(*pixels, blurBoxSize(radius, screenScale), 3);
    if (saturate) pixels = applySaturationFixedPoint(*pixels, saturationDeltaFactor);
    effect = BitmapImage::imageWithData(pixels, screenScale);
  }

  auto output = GraphicsContext::createBitmap(size, screenScale);
  if (!output) return nullptr;
  output->drawImage(*source, bounds);
  // The effect is drawn whenever one was made, so a saturation change without
  // a blur still shows.
  if (effect) {
    // The saved state confines the mask's clip to the effect, so the tint below still covers the
    // full bounds. Where the mask hides the effect, the source drawn first shows.
    output->saveGState();
    if (mask) output->clipToMask(bounds, *mask);
    output->drawImage(*effect, bounds);
    output->restoreGState();
  }
  if (tintColor) {
    output->setFillColor(*tintColor);
    output->fillRect(bounds);
  }
  return output->makeImage();
}

std::shared_ptr<BitmapImage> ImageFilters::boxBlurWithAmount(const BitmapImage& image, double amount) {
  auto upright = image.uprightData();
  if (!upright) return nullptr;
  if (!std::isfinite(amount)) amount = 0;
  amount = std::clamp(amount, 0.0, 1.0);
  // Amount 0.5 gives 20, then 21; 0.49 gives 19, which stays 19; 0 gives 1, which boxBlur copies.
  int box = static_cast<int>(amount * 40);
  box = box - box % 2 + 1;
  return BitmapImage::imageWithData(boxBlur(*upright, box, 1), image.scale());
}

}  // namespace platform::ui
