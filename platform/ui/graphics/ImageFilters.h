#pragma once
// Image filters: box and Gaussian blurs with the edges extended (a uniform
// image stays uniform), colour matrices, tint, saturation, and the frosted
// look of the platform's image-effect routine (blur, saturate, tint).
#include <array>
#include <memory>
#include <optional>

#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/graphics/ImageData.h"

namespace platform::ui {

class ImageFilters {
 public:
  // `passes` passes of a boxSize x boxSize mean over the premultiplied
  // pixels; an even size grows by one; a size of 1 or less copies.
  static std::shared_ptr<ImageData> boxBlur(const ImageData& image, int boxSize, int passes = 1);
  // A Gaussian blur of standard deviation `sigma` pixels (0 or less copies).
  static std::shared_ptr<ImageData> gaussianBlur(const ImageData& image, double sigma);

  // A 4 x 5 colour matrix on colours not premultiplied, from 0 to 1: one row
  // per output channel (red, green, blue, alpha), each
  //   m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4].
  using ColorMatrix = std::array<double, 20>;
  static std::shared_ptr<ImageData> applyColorMatrix(const ImageData& image, const ColorMatrix& matrix);
  // Saturation by a factor (1 unchanged, 0 grey), on the luminance weights
  // 0.2126, 0.7152, 0.0722.
  static ColorMatrix saturationMatrix(double factor);
  // Paints a colour over the image (source over).
  static std::shared_ptr<ImageData> tint(const ImageData& image, Rgba color);

  // ---- the frosted-glass routine
  enum class BlurInput { Ok, NoSource, InvalidSize, NoBitmap, MaskWithoutBitmap };
  static BlurInput checkBlurInput(const BitmapImage* source, const BitmapImage* mask);
  // The box size for a blur radius in points at a screen scale:
  // floor(radius * scale * 3 * sqrt(2 pi) / 4 + 0.5), made odd.
  static int blurBoxSize(double radius, double screenScale);
  // The saturation matrix of the routine on premultiplied pixels, as the
  // routine's 16-bit fixed point (entries times 256, divisor 256).
  static std::shared_ptr<ImageData> applySaturationFixedPoint(const ImageData& image, double factor);
  // The source drawn at the screen scale; when the radius is above float
  // epsilon, three box passes of blurBoxSize; when |factor - 1| is above
  // epsilon, the saturation; the effect drawn over the source (through the
  // mask when given); then the tint painted over everything. nullptr when
  // checkBlurInput refuses the input. A screen scale of 0 is the device's.
  static std::shared_ptr<BitmapImage> applyBlur(const BitmapImage* source, double radius,
                                                std::optional<Rgba> tintColor, double saturationDeltaFactor,
                                                const BitmapImage* mask, double screenScale = 0);
  // One box pass whose size grows with `amount` from 0 to 1 (up to 41 pixels),
  // on the displayed pixels; the result is upright at the image's scale.
  static std::shared_ptr<BitmapImage> boxBlurWithAmount(const BitmapImage& image, double amount);
};

}  // namespace platform::ui
