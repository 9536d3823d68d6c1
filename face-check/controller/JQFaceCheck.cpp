// The face check's options, class methods and life cycle.
#include "face-check/controller/JQFaceCheck.h"

#include "face-check/settings/JQFaceSetting.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Color.h"

namespace ui = platform::ui;

// Takes a plain number, not the enum, so a value outside 0 to 4 can arrive and gets an empty text.
std::string JQFaceCheck::failedTypeInfo(unsigned type) {
  switch (type) {
    case kActionBlend: return "DETECTION_FAILED_TYPE_ACTIONBLEND";
    case kNotVideo: return "DETECTION_FAILED_TYPE_NOTVIDEO";
    case kTimeout: return "DETECTION_FAILED_TYPE_TIMEOUT";
    case kInterrupt: return "DETECTION_FAILED_TYPE_Interrupt";
    case kCameraDenied: return "DETECTION_FAILED_TYPE_CAMERADENIED";
    default: return "";
  }
}

std::shared_ptr<JQFaceCheck> JQFaceCheck::initWithJQcheck(long, const std::string& cardId,
                                                          const std::optional<std::string>& interfaceType,
                                                          bool soundContor, bool faceControls, bool qualitySwitch,
                                                          bool countdown, bool simplificationContor, bool glassesSwitch,
                                                          const std::optional<std::string>& advertising,
                                                          std::weak_ptr<JQCheckDelegate> delegate) {
  auto check = std::make_shared<JQFaceCheck>();
  check->cardId_ = cardId;
  check->interfaceType_ = interfaceType;
  check->soundContor_ = soundContor;
  check->faceControl_ = faceControls;
  check->simplificationContor_ = simplificationContor;
  check->countDown_ = countdown;
  (void)glassesSwitch;  // stays off: it has no effect
  check->delegate_ = std::move(delegate);
  check->currentStep_ = simplificationContor ? 3 : 5;
  // The switch tightens both limits that a frame must meet: a frame of quality 35 and blur 0.18
  // passes with it off (at least 30, at most 0.2) and fails with it on (at least 40, at most
  // 0.15).
  check->thresholdValue_ = qualitySwitch ? 40.0f : 30.0f;
  check->fuzzyValue_ = qualitySwitch ? 0.15f : 0.2f;
  // The pointer test comes first because the text may be absent. When nothing is to be shown,
  // advertisingStr_ stays unset, so "(nil)" is not kept as a text.
  const bool shown = advertising && !advertising->empty() && *advertising != "(nil)";
  check->advertisingSwitch_ = shown;
  if (shown) check->advertisingStr_ = advertising;
  return check;
}

void JQFaceCheck::setFaceEnvironmentWithDict(const platform::Json& dict) { JQFaceSetting::share()->setEnvironmentWithDict(dict); }

void JQFaceCheck::setFaceEnvironment(long environment, const std::string& uuid, const std::string& appKey,
                                     const std::string& systemId) {
  JQFaceSetting::share()->setEnvironment(environment, uuid, appKey, systemId);
}

JQFaceCheck::JQFaceCheck() = default;

// Each member is tested because a check destroyed before its view loaded has none of them. The
// detector loses its delegate here because its callbacks come on another queue.
JQFaceCheck::~JQFaceCheck() {
  if (timerCoundDown_) timerCoundDown_->invalidate();
  if (playerTimer_) playerTimer_->invalidate();
  if (livenessDetector_) livenessDetector_->setDelegate({});
  if (session_) session_->stopRunning();
}

void JQFaceCheck::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::black());
  initBar();
  initFaceActionView();
  restArray();
  initialSession();
  createFacecheck();
  setUpCameraLayer();
  startSession();
  createTheBackButton();
  initHardCode(false);
}

void JQFaceCheck::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (bottomView_) bottomView_->showPromtpView();
}

// Carries out a close that was asked for while the screen was still being presented; without one
// pending it does nothing more.
void JQFaceCheck::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  if (!closeWhenShown_) return;
  // The transition ends right after this call.
  platform::RunLoop::main().post(
      [weak = std::weak_ptr<JQFaceCheck>(self()), leaving = *closeWhenShown_, done = std::move(closedCompletion_)] {
        // Calls leave directly, since onMainWhileOpen drops its work once closed_ is set.
        if (auto check = weak.lock()) check->leave(leaving, done);
      });
  // The posted block already has its own copy of the flag and the completion, so clearing both
  // lets a later appearance pass without leaving twice.
  closeWhenShown_.reset();
  closedCompletion_ = nullptr;
}

void JQFaceCheck::viewWillDisappear(bool animated) { ViewController::viewWillDisappear(animated); }

bool JQFaceCheck::shouldAutorotate() const {
  orientation();
  return false;
}

bool JQFaceCheck::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  orientation();
  return false;
}

ui::InterfaceOrientation JQFaceCheck::preferredInterfaceOrientationForPresentation() const {
  orientation();
  return ui::InterfaceOrientation::Portrait;
}

long JQFaceCheck::types() const {
  std::lock_guard<std::mutex> lock(flowMutex_);
  return types_;
}

long JQFaceCheck::curStep() const {
  std::lock_guard<std::mutex> lock(flowMutex_);
  return curStep_;
}

// Returns a copy made while the lock is held, so the caller can walk it while the detector's queue
// draws further actions.
std::vector<long> JQFaceCheck::actionArray() const {
  std::lock_guard<std::mutex> lock(flowMutex_);
  return actionArray_;
}

// Whether the check is closed is tested when the work runs, not when it is posted, so work queued
// before a close is dropped. The weak pointer keeps a waiting block from prolonging the
// controller's life; the locked one keeps it alive until the work returns.
void JQFaceCheck::onMainWhileOpen(std::function<void(JQFaceCheck&)> work) {
  platform::RunLoop::main().post([weak = std::weak_ptr<JQFaceCheck>(self()), work = std::move(work)] {
    auto check = weak.lock();
    if (check && !check->closed_) work(*check);
  });
}
