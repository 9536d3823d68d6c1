// The face check's camera: access, the capture chain on the front camera,
// the live picture, and the camera and picture utilities.
#include <cmath>

#include "face-check/controller/JQFaceCheck.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/GraphicsInstall.h"

namespace media = platform::media;
namespace ui = platform::ui;

void JQFaceCheck::initialSession() {
  switch (media::CaptureDevice::authorizationStatusForMediaType(media::MediaType::Video)) {
    case media::AuthorizationStatus::NotDetermined:
      media::CaptureDevice::requestAccessForMediaType(
          media::MediaType::Video, [weak = std::weak_ptr<JQFaceCheck>(self())](bool granted) {
            APP_LOG(kLogTag, granted ? "Granted access to vide" : "Not granted access to vide");
            platform::RunLoop::main().post([weak, granted] {
              auto check = weak.lock();
              if (!check || check->closed_) return;
              if (granted) check->createJQPromptView();
              else check->checkFail(kCameraDenied);
            });
          });
      break;
    case media::AuthorizationStatus::Restricted:
      APP_LOG(kLogTag, "Restricted");
      failClosed(kCameraDenied);
      break;
    case media::AuthorizationStatus::Denied: {
      auto alert = ui::AlertView::initWithTitle("提示", "请在设备的\"设置-隐私-相机\"中允许访问相机。",
                                                std::weak_ptr<ui::AlertViewDelegate>(self()), "确定");
      alert->show();
      return;
    }
    case media::AuthorizationStatus::Authorized:
      APP_LOG(kLogTag, "Authorized");
      onMainWhileOpen([](JQFaceCheck& check) { check.createJQPromptView(); });
      break;
    default:
      APP_LOG(kLogTag, "Unknown authorization status");
      failClosed(kCameraDenied);
      break;
  }

  session_ = media::CaptureSession::create();
  if (media::CaptureSession::canSetSessionPreset(media::CaptureSession::kPreset640x480))
    session_->setSessionPreset(media::CaptureSession::kPreset640x480);
  auto camera = frontCamera();
  std::string error;
  videoInput_ = camera ? media::CaptureDeviceInput::deviceInputWithDevice(camera, &error) : nullptr;
  if (videoInput_ && session_->canAddInput(videoInput_)) {
    session_->addInput(videoInput_);
  } else {
    APP_LOG_WARNING(kLogTag, camera ? "the front camera cannot be used" : "no front camera");
    failClosed(kNotVideo);
  }
  output_ = media::CaptureVideoDataOutput::create();
  output_->setAlwaysDiscardsLateVideoFrames(true);
  output_->setSampleBufferDelegate(std::weak_ptr<media::CaptureVideoDataOutputSampleBufferDelegate>(self()),
                                   platform::DispatchQueue::main());
  output_->setVideoSettings(
      platform::Json{{media::CaptureVideoDataOutput::kPixelFormatTypeKey, media::kPixelFormatBGRA}});
  if (session_->canAddOutput(output_)) session_->addOutput(output_);
}

void JQFaceCheck::setUpCameraLayer() {
  if (previewLayer_) return;
  previewLayer_ = media::CaptureVideoPreviewLayer::layerWithSession(session_);
  previewLayer_->setFrame(ui::Screen::mainScreen().bounds());
  previewLayer_->setVideoGravity(media::CaptureVideoPreviewLayer::VideoGravity::ResizeAspectFill);
  view()->layer().insertSublayer(previewLayer_, 0);
}

void JQFaceCheck::startSession() {
  if (session_) session_->startRunning();
}

std::shared_ptr<media::CaptureDevice> JQFaceCheck::cameraWithPosition(media::DevicePosition position) {
  for (auto& device : media::CaptureDevice::devicesWithMediaType(media::MediaType::Video))
    if (device->position() == position) return device;
  return nullptr;
}

std::shared_ptr<media::CaptureDevice> JQFaceCheck::frontCamera() { return cameraWithPosition(media::DevicePosition::Front); }

std::shared_ptr<media::CaptureDevice> JQFaceCheck::backCamera() { return cameraWithPosition(media::DevicePosition::Back); }

void JQFaceCheck::toggleCamera(ui::Control*) {
  if (media::CaptureDevice::devicesWithMediaType(media::MediaType::Video).size() < 2) return;
  if (!session_ || !videoInput_) return;
  std::shared_ptr<media::CaptureDevice> next;
  switch (videoInput_->device()->position()) {
    case media::DevicePosition::Back: next = frontCamera(); break;
    case media::DevicePosition::Front: next = backCamera(); break;
    default: return;
  }
  std::string error;
  auto input = next ? media::CaptureDeviceInput::deviceInputWithDevice(next, &error) : nullptr;
  if (!input) {
    APP_LOG_WARNING(kLogTag, "toggle carema failed, error = " + error);
    return;
  }
  session_->beginConfiguration();
  session_->removeInput(videoInput_);
  if (session_->canAddInput(input)) {
    session_->addInput(input);
    videoInput_ = input;
  } else {
    session_->addInput(videoInput_);
  }
  session_->commitConfiguration();
}

std::shared_ptr<ui::Image> JQFaceCheck::image(const std::shared_ptr<ui::Image>& picture, int rotation) {
  auto bitmap = picture ? ui::render::bitmapFor(*picture) : nullptr;
  if (!bitmap) return nullptr;
  const double w = bitmap->size().width, h = bitmap->size().height;
  const bool turns = rotation == 2 || rotation == 3;
  auto canvas = ui::GraphicsContext::createBitmap(turns ? ui::Size{h, w} : ui::Size{w, h}, 1);
  if (!canvas) return nullptr;
  // The picture drawn turned: 1 a half turn, 2 a quarter counter-clockwise,
  // 3 a quarter clockwise (the y-up drawing of the platform, in y-down terms).
  switch (rotation) {
    case 1:
      canvas->translate(w, h);
      canvas->rotate(M_PI);
      break;
    case 2:
      canvas->translate(0, w);
      canvas->rotate(-M_PI / 2);
      break;
    case 3:
      canvas->translate(h, 0);
      canvas->rotate(M_PI / 2);
      break;
    default:
      break;
  }
  canvas->drawImage(*bitmap, ui::Rect(0, 0, w, h));
  auto drawn = canvas->makeImage();
  return drawn ? ui::render::imageFor(*drawn) : nullptr;
}

void JQFaceCheck::saveImageToPhotos(const std::shared_ptr<ui::Image>& picture) {
  media::PhotoLibrary::writeImageToSavedPhotosAlbum(
      picture, [weak = std::weak_ptr<JQFaceCheck>(self())](const std::shared_ptr<ui::Image>& saved,
                                                           std::optional<std::string> error) {
        if (auto check = weak.lock()) check->image(saved, error, nullptr);
      });
}

void JQFaceCheck::image(const std::shared_ptr<ui::Image>&, const std::optional<std::string>& error, void*) {
  auto alert = ui::AlertView::initWithTitle("保存图片结果提示", error ? "保存图片失败" : "保存图片成功",
                                            std::weak_ptr<ui::AlertViewDelegate>(self()), "确定");
  alert->setTag(kSaveResultAlertTag);
  alert->show();
}

void JQFaceCheck::captureOutput(media::CaptureOutput&, const media::SampleBuffer& sampleBuffer, media::CaptureConnection&) {
  if (starLiveness_ && livenessDetector_) livenessDetector_->analyse(sampleBuffer, platform::ui::ImageOrientation::Right);
}
