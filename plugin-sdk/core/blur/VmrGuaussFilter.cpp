#include "plugin-sdk/core/blur/VmrGuaussFilter.h"

#include <cstdio>

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/graphics/ImageFilters.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/state/VmrLog.h"

namespace {

std::string sizeText(const platform::ui::Size& size) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f x %.2f)", size.width, size.height);
  return text;
}

std::string described(const platform::ui::Image& image) {
  return image.name().empty() ? std::string("<image>") : "<image " + image.name() + ">";
}

}  // namespace

std::shared_ptr<VmrGuaussFilter> VmrGuaussFilter::create() { return std::make_shared<VmrGuaussFilter>(); }

std::shared_ptr<platform::ui::Image> VmrGuaussFilter::getVmrGuaussBlurImageWithRadius(
    float radius, const std::shared_ptr<platform::ui::Image>& sourceImage) {
  return create()->getVmrGuaussBlurImageWithRadiusSourceImage(radius, sourceImage);
}

std::shared_ptr<platform::ui::Image> VmrGuaussFilter::getVmrGuaussBlurImageWithRadiusSourceImage(
    float radius, const std::shared_ptr<platform::ui::Image>& sourceImage) {
  setSourceImage(sourceImage);
  return applyBlurWithRadius(radius, platform::ui::Color::colorWithWhite(1.0, kTintAlpha), kSaturationDeltaFactor,
                             nullptr);
}

bool VmrGuaussFilter::checkSourceImageBeforeFilterWithMaskImage(
    const std::shared_ptr<platform::ui::Image>& maskImage) const {
  if (!sourceImage_) {
    VMR_LOG("self.sourceImage is nil, reject!! please check you input parameters");
    return false;
  }
  const auto size = sourceImage_->size();
  if (size.width < 1 || size.height < 1) {
    VMR_LOG_WARNING("*** error: invalid size: " + sizeText(size) +
            ". Both dimensions must be >= 1: " + described(*sourceImage_));
    return false;
  }
  if (!platform::ui::render::bitmapFor(*sourceImage_)) {
    VMR_LOG_WARNING("*** error: image must be backed by a CGImage: " + described(*sourceImage_));
    return false;
  }
  if (maskImage && !platform::ui::render::bitmapFor(*maskImage)) {
    VMR_LOG_WARNING("*** error: maskImage must be backed by a CGImage: " + described(*maskImage));
    return false;
  }
  return true;
}

std::shared_ptr<platform::ui::Image> VmrGuaussFilter::applyBlurWithRadius(
    float radius, const std::optional<platform::ui::Color>& tintColor, float saturationDeltaFactor,
    const std::shared_ptr<platform::ui::Image>& maskImage) {
  if (!checkSourceImageBeforeFilterWithMaskImage(maskImage)) return nullptr;
  auto source = platform::ui::render::bitmapFor(*sourceImage_);
  auto mask = maskImage ? platform::ui::render::bitmapFor(*maskImage) : nullptr;
  std::optional<platform::ui::Rgba> tint;
  if (tintColor) tint = platform::ui::render::rgbaFor(*tintColor);
  auto result = platform::ui::ImageFilters::applyBlur(source.get(), radius, tint, saturationDeltaFactor, mask.get(),
                                                      platform::ui::Screen::mainScreen().scale());
  return result ? platform::ui::render::imageFor(*result) : nullptr;
}

int VmrGuaussFilter::boxSizeForRadius(float radius) {
  return platform::ui::ImageFilters::blurBoxSize(radius, platform::ui::Screen::mainScreen().scale());
}
