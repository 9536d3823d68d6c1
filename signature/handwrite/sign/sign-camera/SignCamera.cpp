#include "signature/handwrite/sign/sign-camera/SignCamera.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/media/MediaHardware.h"
#include "platform/ui/render/GraphicsInstall.h"

namespace media = platform::media;
namespace ui = platform::ui;

std::shared_ptr<SignCamera> SignCamera::create() {
  std::shared_ptr<SignCamera> camera(new SignCamera());
  camera->initialize();
  return camera;
}

SignCamera::~SignCamera() {
  focusObservation_.reset();
  if (preview_) preview_->removeFromSuperlayer();
  if (session_) session_->stopRunning();
}

std::shared_ptr<media::CaptureDevice> SignCamera::getFrontCamera() {
  for (auto& device : media::CaptureDevice::devicesWithMediaType(media::MediaType::Video))
    if (device->position() == media::DevicePosition::Front) return device;
  return media::CaptureDevice::defaultDeviceWithMediaType(media::MediaType::Video);
}

void SignCamera::initialize() {
  if (!session_) session_ = media::CaptureSession::create();
  session_->setSessionPreset("AVCaptureSessionPresetPhoto");
  auto device = getFrontCamera();
  std::weak_ptr<SignCamera> weak = weak_from_this();
  focusObservation_ = media::MediaHardware::observeFocus([weak, device](media::DevicePosition position, bool adjusting) {
    if (!device || device->position() != position) return;
    APP_LOG(kLogComponent, std::string("Is adjusting focus? ") + (adjusting ? "YES" : "NO"));
    platform::DispatchQueue::main()->async([weak, adjusting] {
      if (auto self = weak.lock())
        if (auto d = self->delegate_.lock()) d->foucusStatus(adjusting);
    });
  });
  std::string error;
  input_ = media::CaptureDeviceInput::deviceInputWithDevice(device, &error);
  if (!input_) {
    APP_LOG_WARNING(kLogComponent, "Error: " + error);
    return;
  }
  session_->addInput(input_);
  if (!captureOutput_) {
    captureOutput_ = media::CaptureStillImageOutput::create();
    captureOutput_->setOutputSettings(platform::Json{{"AVVideoCodecKey", "jpeg"}});
  }
  session_->addOutput(captureOutput_);
}

void SignCamera::startRunning() {
  if (session_) session_->startRunning();
}

void SignCamera::stopRunning() {
  if (session_) session_->stopRunning();
}

void SignCamera::embedPreviewInView(const std::shared_ptr<ui::View>& view) {
  if (!session_ || !view) return;
  preview_ = media::CaptureVideoPreviewLayer::layerWithSession(session_);
  preview_->setFrame(view->bounds());
  preview_->setVideoGravity(media::CaptureVideoPreviewLayer::VideoGravity::ResizeAspectFill);
  view->layer().addSublayer(preview_);
}

void SignCamera::changeCameraView(const std::shared_ptr<ui::View>& view) {
  if (preview_ && view) preview_->setFrame(view->bounds());
}

void SignCamera::updateCameraView(const std::shared_ptr<ui::View>& view) {
  if (!session_ || !view) return;
  nextview_ = media::CaptureVideoPreviewLayer::layerWithSession(session_);
  nextview_->setFrame(view->bounds());
  nextview_->setVideoGravity(media::CaptureVideoPreviewLayer::VideoGravity::ResizeAspectFill);
  if (preview_ && preview_->superlayer().get() == &view->layer()) view->layer().replaceSublayer(preview_, nextview_);
  else view->layer().addSublayer(nextview_);
  preview_ = nextview_;
}

void SignCamera::changePreviewOrientation(int orientation) {
  static constexpr int kStill[5] = {0, 3, 2, 1, 0};
  if (orientation < 1 || orientation > 4) return;
  if (preview_) preview_->connection()->setVideoOrientation(static_cast<media::VideoOrientation>(orientation));
  gOrientation_ = kStill[orientation];
}

void SignCamera::CaptureStillImage(StillCompletion completion) { Captureimage(std::move(completion)); }

void SignCamera::Captureimage(StillCompletion completion) {
  auto finish = [completion](std::shared_ptr<ui::Image> still) {
    platform::DispatchQueue::main()->async([completion, still] {
      if (completion) completion(still);
    });
  };
  auto connection = captureOutput_ ? captureOutput_->connectionWithMediaType(media::MediaType::Video) : nullptr;
  if (!connection) {
    finish(nullptr);
    return;
  }
  std::weak_ptr<SignCamera> weak = weak_from_this();
  const int orientation = gOrientation_;
  auto pending = pending_;
  ++*pending;
  captureOutput_->captureStillImageAsynchronouslyFromConnection(
      connection, [weak, orientation, completion, pending](std::optional<platform::Data> jpeg, std::optional<std::string>) {
        std::shared_ptr<ui::Image> still;
        if (jpeg) {
          if (auto decoded = ui::BitmapImage::imageWithEncodedData(*jpeg, 1))
            if (auto rebuilt = ui::BitmapImage::imageWithData(decoded->data(), 1, static_cast<ui::ImageOrientation>(orientation)))
              still = ui::render::imageFor(*rebuilt);
        }
        platform::DispatchQueue::main()->async([weak, still, completion, pending] {
          --*pending;
          auto self = weak.lock();
          if (self && still) {
            {
              std::lock_guard<std::mutex> lock(self->mutex_);
              self->image_ = still;
            }
            self->giveImg2Delegate(still);
          }
          if (completion) completion(self ? still : nullptr);
        });
      });
}

std::shared_ptr<ui::Image> SignCamera::image() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return image_;
}

void SignCamera::giveImg2Delegate(const std::shared_ptr<ui::Image>& image) {
  if (auto d = delegate_.lock()) d->didFinishedCapture(image);
}

std::shared_ptr<ui::Image> SignCamera::imageOrientation(const std::shared_ptr<ui::Image>& image, int orientation) {
  if (!image) return nullptr;
  auto bitmap = ui::render::bitmapFor(*image);
  if (!bitmap) return nullptr;
  std::shared_ptr<ui::BitmapImage> turned;
  switch (orientation) {
    case 1: turned = bitmap->rotatedByQuarterTurns(2); break;
    case 2: turned = bitmap->rotatedByQuarterTurns(1); break;
    case 3: turned = bitmap->rotatedByQuarterTurns(3); break;
    default: return image;
  }
  return turned ? ui::render::imageFor(*turned) : nullptr;
}
