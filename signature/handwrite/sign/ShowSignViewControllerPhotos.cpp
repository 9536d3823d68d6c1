// The signature dialog's photos of the signer: the schedule (one photo when
// the dialog opens, periodic photos while the signer writes, one at
// confirm), each still read when it arrives (at the earliest half a second
// after it was asked for), the face check, the fit and the JPEG appended to
// the context's photo list.
#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/public/SignBundle.h"
#include "signature/handwrite/public/SignPictures.h"
#include "signature/handwrite/sign/ShowSignViewController.h"
#include "signature/handwrite/sign/sign-camera/SaveSignCamera.h"

namespace ui = platform::ui;

void ShowSignViewController::onStartTakePicture() {
  isStart_ = true;
  onTakePicture();
  std::weak_ptr<ShowSignViewController> weak = std::static_pointer_cast<ShowSignViewController>(shared_from_this());
  if (myDuringTimer_) myDuringTimer_->invalidate();
  myDuringTimer_ = platform::Timer::scheduledTimer(timeInterval_ + 0.5, true, [weak](platform::Timer&) {
    if (auto self = weak.lock()) self->onTakePicture();
  });
}

void ShowSignViewController::onTakePicture() {
  if (!camera_) return;
  const double asked = platform::RunLoop::main().now();
  const unsigned round = photoRound_;
  std::weak_ptr<ShowSignViewController> weak = std::static_pointer_cast<ShowSignViewController>(shared_from_this());
  camera_->CaptureStillImage([weak, asked, round](std::shared_ptr<ui::Image> still) {
    auto self = weak.lock();
    if (!self || self->photoRound_ != round) return;  // gone, or cancelled since
    if (!still) {
      // Nothing is stored or counted; a waiting confirm goes on waiting.
      APP_LOG_WARNING(kLogComponent, "a photo could not be taken");
      return;
    }
    const double wait = asked + kStillDelay - platform::RunLoop::main().now();
    if (wait <= 0) {
      self->getImage(still);
      return;
    }
    platform::RunLoop::main().postAfter(wait, [weak, still, round] {
      auto later = weak.lock();
      if (later && later->photoRound_ == round) later->getImage(still);
    });
  });
}

void ShowSignViewController::getImage(const std::shared_ptr<ui::Image>& still) {
  if (!myConfig_ || !still) return;
  if (checkFace_ && !judgeface(still)) {
    if (faceMessage_.empty()) faceMessage_ = kDefaultFaceMessage;
    sign_bundle::alert(faceMessage_, "确认");
    return;
  }
  std::shared_ptr<ui::Image> fitted;
  if (cameraImageSize_.height == 0) {
    APP_LOG(kLogComponent, "cameraImageSize is nil");
    fitted = normalizedImage(still);
  } else {
    fitted = scaleImage(still, cameraImageSize_);
  }
  platform::Data jpeg = sign_pictures::jpeg(fitted, cameraQuality_);
  if (jpeg.empty()) return;
  myConfig_->setSignCameraInfo(contextKey(), jpeg);
  ++numberFlag_;
  if (numberFlag_ >= maxPictureNumber_ && takePicDuringSig_ && myDuringTimer_) {
    myDuringTimer_->invalidate();
    myDuringTimer_.reset();
  }
  if (isConfirm_) {
    isConfirm_ = false;
    auto hold = std::static_pointer_cast<ShowSignViewController>(shared_from_this());
    saveSign();
    keepAlive(false);
  }
}

bool ShowSignViewController::judgeface(const std::shared_ptr<ui::Image>& image) const {
  return sign_pictures::hasFace(image);
}

std::shared_ptr<ui::Image> ShowSignViewController::normalizedImage(const std::shared_ptr<ui::Image>& image) {
  return sign_pictures::upright(image);
}

void ShowSignViewController::verifySignID(const std::string& contextKey) { SaveSignCamera::releaseIds(contextKey); }
