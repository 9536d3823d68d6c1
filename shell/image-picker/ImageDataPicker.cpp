/*
 * Presents the camera and then the album over tempController, and separately shrinks a photo to
 * JPEG bytes. Each opening makes a fresh controller and hands it pickerDelegate, so both fields
 * must be set beforehand; without tempController the controller is made but not shown. The image
 * reduction is static and uses none of that state.
 */
#include "shell/image-picker/ImageDataPicker.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/render/GraphicsInstall.h"
#include "shell/presenter/ScreenPresenter.h"

namespace ui = platform::ui;
namespace media = platform::media;

void ImageAlbumViewController::pick(const std::vector<std::shared_ptr<ui::Image>>& photos) {
  // Locked before the dismissal, so the delegate stays alive for the report even if closing the
  // screen releases its owner.
  auto target = delegate.lock();
  dismissViewControllerAnimated(true);
  if (target) target->didFinishPickingPhotos(photos);
}

void ImageDataPicker::getPhotocFromCamera() {
  camera_ = media::ImagePickerController::create();
  camera_->setSourceType(media::ImagePickerController::SourceType::Camera);
  camera_->setDelegate(pickerDelegate);
  if (tempController) ScreenPresenter::presentWhenFree(tempController, camera_, true);
}

void ImageDataPicker::switchToAlbum() {
  auto controller = tempController;
  album_ = std::make_shared<ImageAlbumViewController>();
  album_->delegate = pickerDelegate;
  auto album = album_;
  auto open = [controller, album] {
    if (controller) ScreenPresenter::presentWhenFree(controller, album, true);
  };
  // With the camera still up, the album waits for its dismissal to complete; otherwise it opens at
  // once.
  if (camera_ && camera_->presentingViewController()) camera_->dismissViewControllerAnimated(true, open);
  else open();
}

platform::Data ImageDataPicker::dealWithImage(const std::shared_ptr<ui::Image>& image, std::optional<double> width,
                                              std::optional<double> height, std::optional<double> maxBytes,
                                              std::optional<double> quality) {
  auto bitmap = image ? ui::render::bitmapFor(*image) : nullptr;
  if (!bitmap) return {};
  bitmap = bitmap->upright();
  const ui::Size size = bitmap->size();
  // Starting at 1 means a photo is never enlarged, and the tighter limit wins: 4000 x 3000 with
  // limits 1000 and 600 gives 0.25, then 0.2, so 800 x 600.
  double fit = 1;
  if (width && *width > 0) fit = std::min(fit, *width / size.width);
  if (height && *height > 0) fit = std::min(fit, *height / size.height);
  if (fit < 1) bitmap = bitmap->scaledToSize(ui::Size{std::max(1.0, std::floor(size.width * fit)),
                                                       std::max(1.0, std::floor(size.height * fit))}, 1);
  double q = std::clamp(quality.value_or(1.0), 0.0, 1.0);
  platform::Data bytes = bitmap->jpegRepresentation(q);
  if (!maxBytes || *maxBytes <= 0) return bytes;
  // Quality goes first because it keeps the pixel size. A photo asked for at 0.1 or less skips
  // this loop.
  while (bytes.size() > *maxBytes && q > 0.1) {
    q = std::max(0.1, q - 0.1);
    bytes = bitmap->jpegRepresentation(q);
  }
  // Each pass keeps four fifths of both sides, so 100 x 50 becomes 80 x 40. Once a side is down to
  // 8 pixels the bytes are returned even if still above maxBytes.
  while (bytes.size() > *maxBytes && bitmap->pixelWidth() > 8 && bitmap->pixelHeight() > 8) {
    bitmap = bitmap->scaledToSize(ui::Size{std::floor(bitmap->size().width * 0.8), std::floor(bitmap->size().height * 0.8)}, 1);
    bytes = bitmap->jpegRepresentation(q);
  }
  return bytes;
}
