#pragma once
// One picture the liveness kit looked at, with what it measured on the face
// in it. The whole picture and the face crop come through the application's
// picture operations (LivenessImageOperations), made when first asked for.
// A frame never changes once made. Thread-safe.
#include <memory>
#include <mutex>

#include "platform/media/liveness/LivenessTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/graphics/BitmapImage.h"

namespace platform::media {

class DetectionFrame {
 public:
  // Around the face the crop takes this share of the face's width (and
  // height) on each side, as far as the picture reaches.
  static constexpr double kCropMargin = 0.2;

  // `picture`: the camera's picture as delivered, tagged with its orientation;
  // `upright`: the same turned upright (attributes refer to it).
  DetectionFrame(std::shared_ptr<const ui::BitmapImage> picture, std::shared_ptr<const ui::BitmapImage> upright,
                 const LivenessFaceAttributes& attributes);

  // The whole picture, upright.
  std::shared_ptr<ui::Image> image() const;
  const LivenessFaceAttributes& attributes() const { return attributes_; }
  // The face with its margin, in the upright picture's pixels; empty without a face.
  ui::Rect faceCropRect() const;
  // The face crop alone; null without a face.
  std::shared_ptr<ui::Image> croppedFaceImage() const;
  // A frame whose picture is the face crop (scaled down to fit `maxImageSize`
  // pixels on its longer side when larger) and whose attributes refer to that
  // crop; null without a face.
  std::shared_ptr<DetectionFrame> croppedFaceFrame(int maxImageSize) const;

  // The upright pixels the kit measured.
  const std::shared_ptr<const ui::BitmapImage>& uprightPicture() const { return upright_; }

 private:
  std::shared_ptr<const ui::BitmapImage> picture_;
  std::shared_ptr<const ui::BitmapImage> upright_;
  LivenessFaceAttributes attributes_;
  mutable std::mutex mutex_;
  mutable std::shared_ptr<ui::Image> image_;
};

}  // namespace platform::media
