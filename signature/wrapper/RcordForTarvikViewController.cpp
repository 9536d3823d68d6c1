/*
 * Runs the recording step behind two buttons, start and stop. Start asks the facade for a recorder
 * and places its screen under the buttons; stop only ends the recording, and the bytes arrive in
 * the "record" notice, which hands them to the delegate and closes the step. Failures and the
 * cancel go through fail(). recording_ tells stop whether it ends a recording or cancels the step,
 * and done_ lets a single outcome through.
 */
#include "signature/wrapper/RcordForTarvikViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Screen.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/wrapper/SignStatus.h"

namespace ui = platform::ui;

RcordForTarvikViewController::~RcordForTarvikViewController() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void RcordForTarvikViewController::viewDidLoad() {
  screenWidth_ = ui::Screen::mainScreen().bounds().width();
  view()->setBackgroundColor(ui::Color::rgb255(128, 128, 128));
  std::weak_ptr<RcordForTarvikViewController> weak = std::static_pointer_cast<RcordForTarvikViewController>(shared_from_this());
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(
      this, "record", nullptr,
      [weak](const platform::Notification& n) {
        auto self = weak.lock();
        if (!self || self->done_ || !self->ownNotice(n)) return;
        self->done_ = true;
        self->recording_ = false;
        auto objects = sign_notice::objects(n);
        const platform::Data* bytes = nullptr;
        // A notice without objects or without bytes still counts as an outcome: the delegate then
        // gets empty data.
        ConfigValue value = objects ? objects->get("myrecord") : ConfigValue();
        bytes = value.data();
        if (auto d = self->delegate.lock()) d->recordViewCallBackWithRcordData(bytes ? *bytes : platform::Data{});
        self->finish();
      },
      weak);
  center.addObserver(
      this, "removeView", nullptr,
      [weak](const platform::Notification& n) {
        auto self = weak.lock();
        // done_ needs no test here, since fail() returns when the step has already reported.
        if (!self || !self->ownNotice(n) || platform::value::getText(n.userInfo, "viewType") != "Viewrecord") return;
        if (platform::value::getText(n.userInfo, "recordFailed") == "true")
          self->fail(sign_status::kRecordFailed, sign_status::kRecordFailedMessage);
      },
      weak);
  center.addObserver(
      this, ui::kDeviceOrientationDidChangeNotification, nullptr,
      [weak](const platform::Notification&) {
        auto self = weak.lock();
        if (!self) return;
        self->screenWidth_ = ui::Screen::mainScreen().bounds().width();
        // Only the stop button hangs on the right edge: at a width of 375 it starts at 255, at 667
        // it starts at 547, and so keeps a margin of 20.
        self->stopButton_->setFrame(ui::Rect(self->screenWidth_ - 120, 20, 100, 44));
      },
      weak);
  auto button = [&](const char* title, const ui::Rect& frame, void (RcordForTarvikViewController::*action)()) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::System);
    b->setFrame(frame);
    b->setTitle(title, ui::control_state::kNormal);
    b->addTarget(this, [weak, action](ui::Control&) {
      if (auto s = weak.lock()) ((*s).*action)();
    }, ui::control_event::kTouchUpInside);
    view()->addSubview(b);
    return b;
  };
  startButton_ = button("开始录音", ui::Rect(20, 20, 100, 44), &RcordForTarvikViewController::startRecording);
  stopButton_ = button("结束录音", ui::Rect(screenWidth_ - 120, 20, 100, 44), &RcordForTarvikViewController::stopRecording);
}

bool RcordForTarvikViewController::ownNotice(const platform::Notification& n) const {
  return mypackage && mypackage->madeScreen(n.object);
}

void RcordForTarvikViewController::startRecording() {
  // A second start during a recording, or after the outcome, would open another recorder.
  if (recording_ || done_) return;
  if (!mypackage) mypackage = WexoInterfaceView::create();
  startButton_->setEnabled(false);
  startButton_->setAlpha(0.3);
  recordInformation info;
  info.showScreen = true;
  info.duration = recordDurTime;
  bool started;
  if (IsEvidence) {
    CameraInformationEvidence evidence{0, 20, 1, false, false};
    started = mypackage->startMediaRecordingEvidence(kEvidenceRecordId, "myPicture", info, evidence);
  } else {
    started = mypackage->startMediaRecording(kRecordId, "myPicture", info);
  }
  if (!started) {
    fail(sign_status::kRecordFailed, sign_status::kRecordFailedMessage);
    return;
  }
  // Set only once the recorder has started, so that a stop before this point cancels the step
  // instead of stopping a recorder.
  recording_ = true;
  auto screen = mypackage->getRecordView();
  // Starts where the buttons end (20 + 44 = 64); without touches of its own, the recorder's screen
  // leaves the stopping to this step's button.
  screen->setFrame(ui::Rect(0, 64, screenWidth_, ui::Screen::mainScreen().bounds().height()));
  screen->setUserInteractionEnabled(false);
  view()->addSubview(screen);
}

void RcordForTarvikViewController::stopRecording() {
  if (recording_ && mypackage) {
    mypackage->stopRecord();
    return;
  }
  // Reached when nothing is being recorded; after an outcome fail() makes this a no-op.
  fail(sign_status::kUserCancelled, sign_status::kUserCancelledMessage);
}

void RcordForTarvikViewController::fail(const std::string& code, const std::string& message) {
  if (done_) return;
  done_ = true;
  recording_ = false;
  // The delegate may release the step, so a local owner keeps it alive until finish() is done.
  auto keep = shared_from_this();
  if (auto d = delegate.lock()) d->recordViewFaileCallBackWithCode(code, message);
  finish();
}

void RcordForTarvikViewController::finish() {
  auto keep = shared_from_this();
  if (presentingViewController()) dismissViewControllerAnimated(false);
}
