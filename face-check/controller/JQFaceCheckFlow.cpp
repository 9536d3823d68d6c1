// The face check's flow: the action list, the face search, the actions, the
// failure report and the close.
#include <cmath>

#include "face-check/controller/JQFaceCheck.h"
#include "face-check/model/JQFaceImageInfoConversion.h"
#include "face-check/tools/UIImageMGFixOrientation.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SecureRandom.h"
#include "platform/ui/NavigationController.h"

namespace media = platform::media;

bool JQFaceCheck::promptViewFinish() {
  if (closed_) return true;
  createNoFaceContorTimeView(kSearchSeconds);
  faceStartFinish();
  return true;
}

void JQFaceCheck::promptViewwillFinish() { playerStop(); }

void JQFaceCheck::faceStartFinish() {
  startSession();
  starLivenessWithBuff();
}

void JQFaceCheck::starLivenessWithBuff() {
  initHardCode(true);
  startAnimation();
}

void JQFaceCheck::initHardCode(bool start) {
  // A check that fails closed never analyses a frame.
  starLiveness_ = start && !failingClosed_;
  std::lock_guard<std::mutex> lock(flowMutex_);
  curStep_ = 0;
}

void JQFaceCheck::createFacecheck() {
  std::string model;
  if (auto bundle = platform::Bundle::mainBundle())
    if (auto path = bundle->pathForResource("myface.bundle/model", "")) model = *path;
  livenessDetector_ = media::LivenessDetector::detectorWithOptions({model, kStepTimeLimit});
  if (!livenessDetector_) {
    APP_LOG_WARNING(kLogTag, "the liveness detector cannot be made");
    failClosed(kNotVideo);
    return;
  }
  livenessDetector_->setDelegate(std::weak_ptr<media::LivenessDetectorDelegate>(self()));
  UIImageMGFixOrientation::registerWithLivenessKit();
}

void JQFaceCheck::restArray() {
  std::lock_guard<std::mutex> lock(flowMutex_);
  actionArray_ = simplificationContor_ ? std::vector<long>{2, 3} : std::vector<long>{1, 2, 3, 4};
}

long JQFaceCheck::randActionType() {
  std::lock_guard<std::mutex> lock(flowMutex_);
  return drawActionLocked();
}

long JQFaceCheck::drawActionLocked() {
  if (actionArray_.empty()) return 9;
  const auto i = platform::SecureRandom::uniform(static_cast<std::uint32_t>(actionArray_.size()));
  const long type = actionArray_[i];
  actionArray_.erase(actionArray_.begin() + i);
  return type;
}

bool JQFaceCheck::isGoodFrame(const JQFaceImageInfo& info) const {
  // Comparisons with NaN are false, so a value that does not compare fails.
  return info.quality >= thresholdValue_ && info.blurness_motion <= fuzzyValue_;
}

void JQFaceCheck::startcheckFace() {
  restArray();
  if (bottomView_) bottomView_->closePromtpView();
  const long type = randActionType();
  {
    std::lock_guard<std::mutex> lock(flowMutex_);
    types_ = type;
  }
  starAnimation(type);
}

void JQFaceCheck::stopcheckFace() {
  starLiveness_ = false;
  if (promptView_) promptView_->hidePrompt();
  if (bottomView_) bottomView_->stopRollAnimation();
  if (session_) {
    session_->stopRunning();
    session_->removeInput(videoInput_);
    session_->removeOutput(output_);
    session_ = nullptr;
    videoInput_ = nullptr;
    output_ = nullptr;
  }
  playerStop();
}

void JQFaceCheck::checkFail(unsigned type) {
  if (reported_ || closed_) return;
  reported_ = true;
  APP_LOG_WARNING(kLogTag, "check failed with type " + std::to_string(type));
  initHardCode(false);
  stopcheckFace();
  if (auto host = delegate()) {
    const std::string info = failedTypeInfo(type);
    platform::Json report = {{"failedType", std::to_string(type)}};
    if (type <= kCameraDenied) report["failedTypeInfo"] = info;
    const JQFaceError error{info, static_cast<long>(type), info, report};
    host->getSingleJQcheckReport(report, error, *this);
  }
  backToAppAnimated(true);
}

void JQFaceCheck::backToAppAnimated(bool animated) { backToAppAnimated(animated, nullptr); }

void JQFaceCheck::backToAppAnimated(bool animated, std::function<void()> completion) {
  if (closed_) {
    if (completion) completion();
    return;
  }
  closed_ = true;
  stopcheckFace();
  if (timerCoundDown_) stopAnimations();
  if (sendView_) sendView_->stopLoading();
  {
    std::lock_guard<std::mutex> lock(flowMutex_);
    actionArray_.clear();
  }
  if (livenessDetector_) {
    livenessDetector_->setDelegate({});
    livenessDetector_ = nullptr;
  }
  if (advertising_) {
    advertisingStr_.reset();
    advertising_->removeFromSuperview();
  }
  if (faceControl_) {
    if (promptView_) promptView_->removeFromSuperview();
    if (bottomView_) bottomView_->removeFromSuperview();
    promptView_ = nullptr;
    bottomView_ = nullptr;
  }
  url1004_ = nullptr;
  personImage_ = nullptr;
  personImageDetection_ = nullptr;
  imageId_.reset();
  // A screen still on its way in cannot leave yet (the platform refuses it).
  if (isInTransition()) {
    closeWhenShown_ = animated;
    closedCompletion_ = std::move(completion);
  } else {
    leave(animated, std::move(completion));
  }
}

void JQFaceCheck::leave(bool animated, std::function<void()> completion) {
  auto navigation = navigationController();
  if (navigation && navigation->viewControllers().size() > 1) {
    navigation->popViewControllerAnimated(animated);
    if (completion) platform::RunLoop::main().postAfter(animated ? kTransitionDuration : 0, std::move(completion));
  } else if (presentingViewController()) {
    dismissViewControllerAnimated(animated, [completion] {
      if (completion) completion();
    });
  } else if (completion) {
    completion();
  }
}

void JQFaceCheck::backToAppAnimatedWhenClickBlack(platform::ui::Control&) { checkFail(kInterrupt); }

void JQFaceCheck::failClosed(unsigned type) {
  failingClosed_ = true;
  starLiveness_ = false;
  // After the start-up pass, so the screen is on its way before it closes.
  onMainWhileOpen([type](JQFaceCheck& check) { check.checkFail(type); });
}

// ---- the detector's callbacks, on its queue

void JQFaceCheck::frameDetected(const std::shared_ptr<media::DetectionFrame>& frame, double) {
  if (!starLiveness_) return;
  const JQFaceImageInfo info = JQFaceImageInfoFrom(frame->attributes());
  if (faceControl_ && !isOk_) {
    onMainWhileOpen([frame, info](JQFaceCheck& check) {
      if (!check.starLiveness_ || check.isOk_) return;
      auto detector = check.livenessDetector_;
      if (!check.isGoodFrame(info) || !check.faceControl_) {
        if (detector) detector->reset();
        return;
      }
      if (check.bottomView_) check.bottomView_->closePromtpView();
      if (check.timerCoundDown_) check.stopAnimations();
      check.isOk_ = true;
      check.startcheckFace();
      check.initHardCode(true);
      long type;
      {
        std::lock_guard<std::mutex> lock(check.flowMutex_);
        check.curStep_ += 1;
        type = check.types_;
      }
      if (detector) {
        detector->reset();
        detector->setDetectionType(static_cast<media::LivenessDetectionType>(type));
      }
      check.personImageDetection_ = frame;
    });
  } else if (!faceControl_) {
    onMainWhileOpen([frame, info](JQFaceCheck& check) {
      if (!check.starLiveness_ || check.sending_) return;
      if (!check.isGoodFrame(info)) {
        if (check.livenessDetector_) check.livenessDetector_->reset();
        return;
      }
      check.stopcheckFace();
      if (check.timerCoundDown_) check.stopAnimations();
      check.sending_ = true;
      check.sendImage(frame);
    });
  }
}

media::LivenessDetectionType JQFaceCheck::detectionSuccess(const std::shared_ptr<media::DetectionFrame>&) {
  if (!faceControl_) return static_cast<media::LivenessDetectionType>(types());
  long step, type;
  {
    // The draw and the count in one step; the main queue gets this success's own values.
    std::lock_guard<std::mutex> lock(flowMutex_);
    type = drawActionLocked();
    types_ = type;
    step = ++curStep_;
  }
  onMainWhileOpen([step, type](JQFaceCheck& check) {
    if (check.sending_ || !check.starLiveness_) return;
    if (step != check.currentStep_) {
      check.starAnimation(type);
      return;
    }
    check.stopcheckFace();
    check.sending_ = true;
    check.showSendIngView();
    check.sendImage(nullptr);
  });
  return static_cast<media::LivenessDetectionType>(type);
}

void JQFaceCheck::detectionFailed(media::LivenessFailureType type) {
  if (!faceControl_) return;
  onMainWhileOpen([type](JQFaceCheck& check) {
    if (check.sending_) return;
    if (check.faceControl_ && check.starLiveness_ && check.isOk_) {
      check.stopcheckFace();
      check.checkFail(static_cast<unsigned>(type));
    } else if (check.livenessDetector_) {
      check.livenessDetector_->reset();
    }
  });
}
