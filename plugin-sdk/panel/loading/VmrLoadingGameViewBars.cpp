// The countdown bar of a page finished during the game, and the time-out retry bar.
#include <cstdio>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/panel/loading/VmrLoadingAdapter.h"
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"
#include "plugin-sdk/panel/loading/VmrLoadingLayout.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

using namespace platform::ui;

namespace {

// The countdown's tap goes to the class, not to a view.
constexpr char kClassTarget = 0;

// The starting text and the ticks both come through here, so the bar keeps one wording from 3 down
// to 0.
std::string completeText(int count) { return "Loading完成 " + std::to_string(count); }

}  // namespace

// Both bars are created just above the view's top edge and come in through here. The system
// version picks between a springing move and a plain ease-out, and both end at the same frame. The
// time-out bar passes no completion because nothing waits for its slide.
void VmrLoadingGameView::slideDown(const std::shared_ptr<View>& bar, double viewHeight,
                                   std::function<void(bool finished)> completion) {
  Rect shown = bar->frame();
  // Just the y changes; x and size stay as the bar was created. With a top gap of 20 and a status
  // gap of 20 the bar would come to rest at y = 0.
  shown.origin.y = VmrLoadingAdapter::getLoadingCompleteScreenTopGap() - VmrLoadingLayout::statusGap(viewHeight);
  auto move = [bar, shown] { bar->setFrame(shown); };
  if (VmrLoadingLayout::systemIsAtLeast7())
    ViewAnimation::animateWithDuration(0.5, 0, 0.5, 10, view_animation::kLayoutSubviews, move, std::move(completion));
  else
    ViewAnimation::animateWithDuration(0.2, 0, view_animation::kCurveEaseOut, move, std::move(completion));
}

// ---- the countdown

void VmrLoadingGameView::showLoadingCompleteLabel() {
  const double height = VmrLoadingAdapter::getLoadingCompleteHeight();
  auto bar = Label::initWithFrame(Rect(0, -height, VmrScreenAdaptation::panelWidth(), height));
  bar->setBackgroundColor(Color::rgb255(42, 188, 150, 0.9));
  bar->setTextColor(Color::white());
  bar->setTextAlignment(TextAlignment::Center);
  bar->setText(completeText(3));
  bar->setFont(Font::systemFontOfSize(VmrLoadingAdapter::getLoadingCompleteTextHeight()));
  bar->setUserInteractionEnabled(true);
  // The handler is a class operation and captures no view, so the recognizer does not hold the
  // view that owns the bar.
  bar->addGestureRecognizer(
      TapGestureRecognizer::initWithTarget(&kClassTarget, [](GestureRecognizer&) { clickLoadingCompleteLabel(); }));
  addSubview(bar);
  loadingCompleteLabel_ = bar;
  track("Loading倒计时展示");
  auto weak = weakSelf();
  // The countdown starts when the slide ends, and the finished flag is ignored so that a slide cut
  // short still leads to it. By then the view may be released or its bar gone, and then no timer
  // is made.
  slideDown(bar, frame().height(), [weak](bool) {
    auto self = weak.lock();
    if (!self || !self->loadingCompleteLabel_) return;
    // The bar already reads 3, so the first tick shows 2.
    self->countTime_ = 3;
    self->loadingCompleteTimer_ = platform::Timer::timer(1.0, true, [weak](platform::Timer&) {
      if (auto strong = weak.lock()) strong->changeLoadingCompleteLabelText();
    });
    self->loadingCompleteTimer_->addToRunLoop(platform::RunLoop::Mode::Common);
  });
}

// The ticks take the count through 2, 1, 0 and -1. The 0 thus stays for a full second, and the
// view goes on the fourth tick, about 4 s after the slide ended.
void VmrLoadingGameView::changeLoadingCompleteLabelText() {
  --countTime_;
  if (countTime_ <= -1) {
    // The timer stops before the clearing so that no further tick can follow. The clearing acts on
    // the shared view, so no member is touched after it.
    if (loadingCompleteTimer_) loadingCompleteTimer_->invalidate();
    loadingCompleteTimer_.reset();
    clearLoadingGameObjects();
    return;
  }
  if (loadingCompleteLabel_) loadingCompleteLabel_->setText(completeText(countTime_));
}

void VmrLoadingGameView::clickLoadingCompleteLabel() {
  // The event is sent through the view, so it has to go out before the clearing destroys that
  // view.
  if (auto shared = VmrGlobalVar::sharedVmrGlobalVar()->loadingGameView()) shared->track("Loading倒计时点击");
  clearLoadingGameObjects();
}

// ---- the time-out bar

void VmrLoadingGameView::showNetworkTimeoutFloatView() {
  auto shared = VmrGlobalVar::sharedVmrGlobalVar()->loadingGameView();
  // networkTimeoutBtnClicked takes the flag back, so a new bar can appear after a retry.
  if (!shared || shared->exisitNetworkTimeoutButton_) return;
  const double height = VmrLoadingAdapter::getLoadingCompleteHeight();
  auto bar = Button::initWithFrame(Rect(0, -height, VmrScreenAdaptation::panelWidth(), height));
  bar->setBackgroundColor(Color::black());
  bar->setAlpha(0.9);
  AttributedString title(kTimeoutTitle);
  title.addForegroundColor(Color::white(), 0, title.length());
  title.addFont(Font::systemFontOfSize(VmrLoadingAdapter::getLoadingCompleteTextHeight()), 0, title.length());
  bar->setAttributedTitle(title, control_state::kNormal);
  // The view owns the bar and the bar keeps this handler; a strong pointer here would close a
  // cycle and keep the view alive.
  std::weak_ptr<VmrLoadingGameView> weak = shared;
  bar->addTarget(
      shared.get(),
      [weak](Control&) {
        if (auto strong = weak.lock()) strong->networkTimeoutBtnClicked();
      },
      control_event::kTouchUpInside);
  shared->addSubview(bar);
  shared->networkTimeoutButton_ = bar;
  shared->exisitNetworkTimeoutButton_ = true;
  slideDown(bar, shared->frame().height(), nullptr);
}

void VmrLoadingGameView::networkTimeoutBtnClicked() {
  VMR_LOG("网络超时重试按钮被点击");
  // The bar and its flag go before the reload, so a time-out of the new load can put up another
  // bar. With no open page the tap just removes the bar.
  if (networkTimeoutButton_) networkTimeoutButton_->removeFromSuperview();
  networkTimeoutButton_.reset();
  exisitNetworkTimeoutButton_ = false;
  if (auto open = VmrGlobalVar::sharedVmrGlobalVar()->webViewController()) open->loadVmrWebView();
}
