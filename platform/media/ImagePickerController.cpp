/*
 * Shows a camera picture with an optional overlay and reports the photo taken or chosen, or a
 * cancel, to a delegate. Settings made before the view is loaded are stored and applied in
 * viewDidLoad(). The camera view shows a single frame at a time and changes only when
 * refreshCameraView() runs. Reports are posted to the main run loop, so the delegate is not called
 * from inside the triggering method.
 */
#include "platform/media/ImagePickerController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaHardware.h"
#include "platform/ui/Screen.h"

namespace platform::media {
namespace {

DevicePosition positionOf(ImagePickerController::CameraDevice device) {
  return device == ImagePickerController::CameraDevice::Front ? DevicePosition::Front : DevicePosition::Back;
}

std::shared_ptr<ui::Image> imageOf(const std::shared_ptr<ui::BitmapImage>& frame) {
  if (!frame || !frame->hasBitmap()) return nullptr;
  const auto& data = frame->data();
  return ui::Image::create(ui::Size{data->width() / frame->scale(), data->height() / frame->scale()}, frame->scale(),
                           static_cast<ui::Image::Orientation>(frame->orientation()), data->toRgbaBytes(true));
}

}  // namespace

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
  return type != SourceType::Camera || !MediaHardware::cameras().empty();
}

bool ImagePickerController::isCameraDeviceAvailable(CameraDevice device) {
  return MediaHardware::cameraPresent(positionOf(device));
}

void ImagePickerController::setCameraDevice(CameraDevice device) {
  if (!isCameraDeviceAvailable(device)) return;
  cameraDevice_ = device;
  refreshCameraView();
}

// The old overlay leaves its superview first, so two are never shown together. Before the view is
// loaded the new one is only stored.
void ImagePickerController::setCameraOverlayView(std::shared_ptr<ui::View> overlay) {
  if (overlay_) overlay_->removeFromSuperview();
  overlay_ = std::move(overlay);
  if (overlay_ && isViewLoaded()) view()->addSubview(overlay_);
}

// Stored as well as applied, because the camera view may not exist yet.
void ImagePickerController::setCameraViewTransform(const ui::AffineTransform& t) {
  cameraTransform_ = t;
  if (cameraView_) cameraView_->setTransform(t);
}

void ImagePickerController::loadView() {
  setView(ui::View::initWithFrame(ui::Screen::mainScreen().bounds()));
  view()->setBackgroundColor(ui::Color::black());
}

void ImagePickerController::viewDidLoad() {
  cameraView_ = ui::ImageView::initWithFrame(view()->bounds());
  cameraView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  cameraView_->setClipsToBounds(true);
  cameraView_->setTransform(cameraTransform_);
  view()->addSubview(cameraView_);
  refreshCameraView();
  // Added after the camera view so that it lies on top.
  if (overlay_) view()->addSubview(overlay_);
}

void ImagePickerController::refreshCameraView() {
  if (!cameraView_) return;
  // For the library sources the image is cleared, not left at the last camera frame.
  cameraView_->setImage(sourceType_ == SourceType::Camera ? imageOf(MediaHardware::currentFrame(positionOf(cameraDevice_)))
                                                          : nullptr);
}

// If the camera has no picture the delegate hears nothing, not even a cancel.
void ImagePickerController::takePicture() {
  if (sourceType_ != SourceType::Camera) return;
  auto photo = imageOf(MediaHardware::currentFrame(positionOf(cameraDevice_)));
  if (photo) report(photo);
}

void ImagePickerController::choose(std::shared_ptr<ui::Image> photo) {
  if (photo) report(std::move(photo));
}

void ImagePickerController::report(std::shared_ptr<ui::Image> photo) {
  // shared_from_this() returns a base class pointer, hence the cast. The weak pointer means a
  // picker destroyed before the next turn reports nothing.
  std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(shared_from_this());
  RunLoop::main().post([weak, photo] {
    auto self = weak.lock();
    if (!self) return;
    PickerMediaInfo info;
    info.originalImage = photo;
    // Read when the report is delivered, so a change made after the photo was taken still counts.
    // The edited image is the same object as the original.
    if (self->allowsEditing_) info.editedImage = photo;
    // The delegate is also looked up at delivery, so one set or destroyed in between is respected.
    if (auto d = self->delegate()) d->didFinishPickingMediaWithInfo(*self, info);
  });
}

void ImagePickerController::userCancels() {
  std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(shared_from_this());
  RunLoop::main().post([weak] {
    auto self = weak.lock();
    if (!self) return;
    if (auto d = self->delegate()) d->imagePickerControllerDidCancel(*self);
  });
}

}  // namespace platform::media
