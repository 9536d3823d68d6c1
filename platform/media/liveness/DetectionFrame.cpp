/*
 * Serves the face crop of a measured picture at three levels: the rectangle, the image cut out by
 * it, and a new frame with the measurements moved into the crop's coordinates. Each level builds
 * on the one before. The image levels start from image(), which caches the upright picture under
 * the mutex.
 */
#include "platform/media/liveness/DetectionFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/media/liveness/LivenessImageOperations.h"
#include "platform/ui/render/GraphicsInstall.h"

namespace platform::media {

DetectionFrame::DetectionFrame(std::shared_ptr<const ui::BitmapImage> picture,
                               std::shared_ptr<const ui::BitmapImage> upright, const LivenessFaceAttributes& attributes)
    : picture_(std::move(picture)), upright_(std::move(upright)), attributes_(attributes) {}

std::shared_ptr<ui::Image> DetectionFrame::image() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Made under the lock, so concurrent first callers share one result; a null result is tried
  // again at the next call.
  if (!image_ && picture_) {
    auto camera = ui::render::imageFor(*picture_);
    image_ = LivenessImageOperations::shared()->fixOrientation(camera);
  }
  return image_;
}

ui::Rect DetectionFrame::faceCropRect() const {
  const ui::Rect& f = attributes_.face_rect;
  // Written as !(x > 0) so that a NaN size is refused too.
  if (!attributes_.has_face || !upright_ || !(f.size.width > 0) || !(f.size.height > 0)) return {};
  // A 200 x 200 face at (100, 100) gets 40 on each side: the crop runs from 60 to 340 both ways,
  // if the picture reaches that far. Rounding outwards keeps the whole margin.
  const double mx = f.size.width * kCropMargin, my = f.size.height * kCropMargin;
  const double left = std::max(0.0, std::floor(f.origin.x - mx));
  const double top = std::max(0.0, std::floor(f.origin.y - my));
  const double right = std::min<double>(upright_->pixelWidth(), std::ceil(f.origin.x + f.size.width + mx));
  const double bottom = std::min<double>(upright_->pixelHeight(), std::ceil(f.origin.y + f.size.height + my));
  if (right <= left || bottom <= top) return {};
  return ui::Rect(left, top, right - left, bottom - top);
}

std::shared_ptr<ui::Image> DetectionFrame::croppedFaceImage() const {
  const ui::Rect crop = faceCropRect();
  if (crop.size.width <= 0) return nullptr;
  return LivenessImageOperations::shared()->croppedImage(image(), crop);
}

std::shared_ptr<DetectionFrame> DetectionFrame::croppedFaceFrame(int maxImageSize) const {
  const ui::Rect crop = faceCropRect();
  auto face = croppedFaceImage();
  auto bitmap = face ? ui::render::bitmapFor(*face) : nullptr;
  if (!bitmap) return nullptr;
  double fit = 1;
  const int longer = std::max(bitmap->pixelWidth(), bitmap->pixelHeight());
  if (maxImageSize > 0 && longer > maxImageSize) {
    fit = static_cast<double>(maxImageSize) / longer;
    bitmap = bitmap->scaledToSize(ui::Size(std::max(1.0, std::floor(bitmap->pixelWidth() * fit)),
                                           std::max(1.0, std::floor(bitmap->pixelHeight() * fit))),
                                  1);
    if (!bitmap) return nullptr;
  }
  // With a crop starting at 60 and 280 wide, maxImageSize 140 makes fit 0.5: a point at x = 100
  // moves to (100 - 60) * 0.5 = 20.
  auto place = [&](ui::Point p) { return ui::Point((p.x - crop.origin.x) * fit, (p.y - crop.origin.y) * fit); };
  LivenessFaceAttributes a = attributes_;
  a.face_rect = ui::Rect((a.face_rect.origin.x - crop.origin.x) * fit, (a.face_rect.origin.y - crop.origin.y) * fit,
                         a.face_rect.size.width * fit, a.face_rect.size.height * fit);
  a.eye_left = place(a.eye_left);
  a.eye_right = place(a.eye_right);
  a.mouth_center = place(a.mouth_center);
  // The crop is already upright, so it serves as both pictures.
  return std::make_shared<DetectionFrame>(bitmap, bitmap, a);
}

}  // namespace platform::media
