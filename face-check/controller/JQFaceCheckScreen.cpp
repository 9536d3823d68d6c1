// The face check's screen: its views, the start-up banner, the face-search
// countdown, the action prompts and the sending panel.
//
// For now the views are placeholders: the banner's end still comes 2 s after
// it shows, the countdown still counts (and ends the search with a time-out),
// and the back button works; what would be drawn is recorded instead.
#include "face-check/controller/JQFaceCheck.h"
#include "platform/foundation/Log.h"

namespace ui = platform::ui;

namespace {
constexpr double kPromptSeconds = 2.0;
}  // namespace

void JQFaceCheck::initBar() { record("initBar"); }

void JQFaceCheck::initFaceActionView() { record("initFaceActionView"); }

void JQFaceCheck::createTheBackButton() {
  backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
  backButton_->setFrame(ui::Rect(20, ui::Screen::mainScreen().bounds().size.height - 70, 50, 50));
  backButton_->addTarget(
      this,
      [weak = std::weak_ptr<JQFaceCheck>(self())](ui::Control& sender) {
        if (auto check = weak.lock()) check->backToAppAnimatedWhenClickBlack(sender);
      },
      ui::control_event::kTouchDown);
  view()->addSubview(backButton_);
}

void JQFaceCheck::createJQPromptView() {
  record("createJQPromptView");
  if (promptWork_) return;
  promptWork_ = platform::RunLoop::main().postAfter(kPromptSeconds, [weak = std::weak_ptr<JQFaceCheck>(self())] {
    auto check = weak.lock();
    if (check && !check->closed_) check->promptViewFinish();
  });
}

void JQFaceCheck::createNoFaceContorTimeView(int seconds) {
  count_ = 0;
  maxTime_ = seconds;
  record("createNoFaceContorTimeView(" + std::to_string(seconds) + ")");
}

void JQFaceCheck::startAnimation() {
  if (!timerCoundDown_) {
    timerCoundDown_ = platform::Timer::timer(1.0, true, [weak = std::weak_ptr<JQFaceCheck>(self())](platform::Timer&) {
      if (auto check = weak.lock()) check->timeChanges();
    });
    timerCoundDown_->addToRunLoop(platform::RunLoop::Mode::Default);
  }
  timerCoundDown_->fire();
  if (maxTime_ == 0) {
    stopAnimations();
    onMainWhileOpen([](JQFaceCheck& check) {
      if (!check.sending_) check.checkFail(kTimeout);
    });
  }
}

void JQFaceCheck::timeChanges() {
  ++count_;
  if (count_ != maxTime_) return;
  stopcheckFace();
  stopAnimations();
  onMainWhileOpen([](JQFaceCheck& check) {
    if (!check.sending_) check.checkFail(kTimeout);
  });
}

void JQFaceCheck::stopAnimations() {
  if (!timerCoundDown_) return;
  timerCoundDown_->invalidate();
  timerCoundDown_ = nullptr;
}

void JQFaceCheck::starAnimation(long type) {
  if (!faceControl_) return;
  playerWith(type);
  record("starAnimation(" + std::to_string(type) + ")");
}

void JQFaceCheck::showSendIngView() {
  record("showSendIngView");
  // One panel, shown again when the sending path asks twice.
  if (!sendView_) {
    sendView_ = SendFailView::create();
    sendView_->setDelegate(std::weak_ptr<SendViewDelegate>(self()));
  }
  view()->addSubview(sendView_);
  sendView_->startLoading();
}

void JQFaceCheck::orientation() const {
  if (previewLayer_) previewLayer_->setFrame(ui::Screen::mainScreen().bounds());
}
