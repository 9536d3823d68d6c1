#pragma once
// The picture operations the liveness detector and the result ask for:
// cutting a rectangle of pixels out of a picture, and turning a picture
// upright. Free of shared state: any thread.
#include <memory>

#include "platform/media/liveness/LivenessImageOperations.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

class UIImageMGFixOrientation {
 public:
  // The stored pixels inside the rectangle (in pixels), as a new upright
  // picture of scale 1; nothing when the rectangle misses the picture.
  static std::shared_ptr<platform::ui::Image> MGCroppedImage(const std::shared_ptr<platform::ui::Image>& image,
                                                             const platform::ui::Rect& pixelRect);
  // The picture itself when upright; otherwise its pixels drawn upright
  // into a bitmap of its size in points (scale 1), each of the eight
  // orientations (mirrored ones too) undone.
  static std::shared_ptr<platform::ui::Image> MGFixOrientation(const std::shared_ptr<platform::ui::Image>& image);

  // Registers both with the liveness kit (safe to call again).
  static void registerWithLivenessKit();
};

// The two operations as the liveness kit calls them.
class FaceCheckImageOperations : public platform::media::LivenessImageOperations {
 public:
  std::shared_ptr<platform::ui::Image> fixOrientation(const std::shared_ptr<platform::ui::Image>& image) const override {
    return UIImageMGFixOrientation::MGFixOrientation(image);
  }
  std::shared_ptr<platform::ui::Image> croppedImage(const std::shared_ptr<platform::ui::Image>& image,
                                                    const platform::ui::Rect& pixelRect) const override {
    return UIImageMGFixOrientation::MGCroppedImage(image, pixelRect);
  }
};
