#pragma once
// A frosted copy of a picture (the panel's sub-menu background): blurred by
// three box passes at the main screen's scale, more saturated by a colour
// matrix, washed with a translucent tint, the blur drawn through an optional
// mask. The platform's frosted-image routine does the pixel work.
//
// Refused input answers nothing, with a log line: no source picture, a width
// or height below 1, a picture without a bitmap behind it, or a mask without
// one.
//
// Each call makes its own filter; it keeps no shared state and may run on any
// thread.
#include <memory>
#include <optional>

#include "platform/ui/Color.h"

namespace platform::ui {
class Image;
}

class VmrGuaussFilter {
 public:
  // The convenience operation's fixed values: white at alpha 0.3, factor 1.8, no mask.
  static constexpr double kTintAlpha = 0.3;
  static constexpr float kSaturationDeltaFactor = 1.8f;

  static std::shared_ptr<VmrGuaussFilter> create();

  // A new filter's getVmrGuaussBlurImageWithRadiusSourceImage.
  static std::shared_ptr<platform::ui::Image> getVmrGuaussBlurImageWithRadius(
      float radius, const std::shared_ptr<platform::ui::Image>& sourceImage);
  // Sets the source and applies the blur with the fixed values.
  std::shared_ptr<platform::ui::Image> getVmrGuaussBlurImageWithRadiusSourceImage(
      float radius, const std::shared_ptr<platform::ui::Image>& sourceImage);

  std::shared_ptr<platform::ui::Image> applyBlurWithRadius(float radius,
                                                           const std::optional<platform::ui::Color>& tintColor,
                                                           float saturationDeltaFactor,
                                                           const std::shared_ptr<platform::ui::Image>& maskImage);
  bool checkSourceImageBeforeFilterWithMaskImage(const std::shared_ptr<platform::ui::Image>& maskImage) const;

  // The box size of the blur for a radius at the main screen's scale (odd).
  static int boxSizeForRadius(float radius);

  const std::shared_ptr<platform::ui::Image>& sourceImage() const { return sourceImage_; }
  void setSourceImage(std::shared_ptr<platform::ui::Image> image) { sourceImage_ = std::move(image); }

 private:
  std::shared_ptr<platform::ui::Image> sourceImage_;
};
