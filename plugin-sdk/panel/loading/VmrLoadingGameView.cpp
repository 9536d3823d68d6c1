// The two kinds of loading view, their close actions and clearing.
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/panel/loading/VmrBlackBallView.h"
#include "plugin-sdk/panel/loading/VmrCircleRotationView.h"
#include "plugin-sdk/panel/loading/VmrLoadingAdapter.h"
#include "plugin-sdk/panel/loading/VmrLoadingLayout.h"
#include "plugin-sdk/panel/loading/VmrScoreCircleView.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/overlays/VmrCloseButton.h"

using namespace platform::ui;

namespace {

// Names the delayed call that starts the guide. The call is registered with this view as its
// target, which is how stopRunning finds it to cancel it.
constexpr const char* kGuideSelector = "changeIndicatorRadius";
// The spinner: the adapter's sizes times 5/3, which the background's 0.6 scale cancels.
constexpr double kSpinnerFactor = 5.0 / 3.0;
constexpr unsigned kSpinnerSteps = 10;
// On the iPhone 5 a spinner bar 11 high is built 18.3 high and shows as 11 again. Whatever else
// goes into the background view shrinks too, the score circle included; the tips label and the
// close button sit directly in the loading view and keep their size.
constexpr double kBackgroundScale = 0.6;

std::shared_ptr<VmrGlobalVar> state() { return VmrGlobalVar::sharedVmrGlobalVar(); }

}  // namespace

// No subviews are built here. The factories do that once make_shared has returned, because the
// building steps take shared and weak references to this view through self().
VmrLoadingGameView::VmrLoadingGameView(const Rect& frame) : View(frame) {
  setBackgroundColor(Color::rgb255(244, 245, 239, 0.9));
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kApplicationDidEnterBackgroundNotification, nullptr,
      [this](const platform::Notification&) { appEnterBackground(); });
}

VmrLoadingGameView::~VmrLoadingGameView() {
  // The observer's callback holds a bare this, so it has to be removed before the object goes.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  stopRunning();
  VMR_LOG("========loading游戏销毁==========");
}

std::shared_ptr<VmrLoadingGameView> VmrLoadingGameView::self() { return sharedAs<VmrLoadingGameView>(); }

std::weak_ptr<VmrLoadingGameView> VmrLoadingGameView::weakSelf() { return self(); }

void VmrLoadingGameView::track(const std::string& label) const {
  VmrTalkingData::trackEventPluginIdExtraDic(kEvent, label, pluginId_, platform::Json::object());
}

// ---- the shared view

void VmrLoadingGameView::showLoadingGameViewOnView(const std::shared_ptr<View>& view, bool haveCloseButton) {
  auto open = state()->webViewController();
  if (open && open->closeBTN()) open->closeBTN()->setHidden(true);
  // One shared view at a time: a second call leaves the open one as it is. The web controller's
  // close button has been hidden by then in either case.
  if (!view || state()->loadingGameView()) return;
  auto shared = std::make_shared<VmrLoadingGameView>(Rect(0, 0, view->frame().width(), view->frame().height()));
  shared->pluginId_ = open ? open->pluginUid() : "";
  shared->isNeedEnterGame_ = true;
  view->addSubview(shared);
  state()->setLoadingGameView(shared);
  shared->createSubViews();
  if (haveCloseButton) {
    // The button keeps this action and the view keeps the button, so a strong reference here would
    // form a cycle and the view would never be freed.
    std::weak_ptr<VmrLoadingGameView> weak = shared;
    shared->createCloseButton([weak] {
      if (auto strong = weak.lock()) strong->closeButtonClicked();
    });
  }
}

void VmrLoadingGameView::hideLoadingGameView() {
  auto shared = state()->loadingGameView();
  // The flag makes repeated calls do nothing, so a completion label already on show is neither
  // restarted nor cut short by a second hide.
  if (!shared || shared->isHiddenCalled_) return;
  shared->isHiddenCalled_ = true;
  if (shared->loadingState_ == VmrLoadingState::Game && shared->isLoadingComplete_)
    shared->showLoadingCompleteLabel();
  else
    clearLoadingGameObjects();
}

void VmrLoadingGameView::clearLoadingGameObjects() {
  // This local reference keeps the view alive to the end of the function, after its superview and
  // the global state have let go of it.
  auto shared = state()->loadingGameView();
  if (!shared) return;
  // Must come before the shared view is cleared from the state, because the event reads its times
  // and plugin id from there.
  trackGameDurationEvent();
  for (const auto& recognizer : shared->gestureRecognizers()) {
    recognizer->setDelegate({});
    recognizer->setEnabled(false);
    VMR_LOG("loading game:destroy guestures");
  }
  shared->destroySubviews();
  shared->removeFromSuperview();
  state()->setLoadingGameView(nullptr);
  // Undoes the hiding done when the view was shown, but goes by the controller's own setting, so a
  // button meant to stay hidden does not appear.
  if (auto open = state()->webViewController(); open && open->closeBTN())
    open->closeBTN()->setHidden(open->isHiddenWebCloseButton());
}

// ---- content views

std::shared_ptr<VmrLoadingGameView> VmrLoadingGameView::initWithFrame(const Rect& frame, const std::string& content,
                                                                      bool isNeedEnterGame) {
  auto view = std::make_shared<VmrLoadingGameView>(frame);
  // Both fields must be set before building: one decides whether the game parts are made, the
  // other is the text the tips label reads. This view is not stored in the global state, so the
  // static hide and clear calls do not reach it.
  view->isNeedEnterGame_ = isNeedEnterGame;
  view->tipsContent_ = content;
  view->createLoadingViewSubViews();
  return view;
}

// ---- building

void VmrLoadingGameView::createSubViews() {
  // The background comes first because the spinner and the score circle are added to it.
  createLeadBgView();
  createChrysanthemum();
  createScoreCircle();
  createGameStartRemindLabel();
  scheduleGuide();
}

void VmrLoadingGameView::createLoadingViewSubViews() {
  createLeadBgView();
  createChrysanthemum();
  std::weak_ptr<VmrLoadingGameView> weak = self();
  createCloseButton([weak] {
    if (auto strong = weak.lock()) strong->hiddenLoadingView();
  });
  // Needs the spinner to exist already, since the label is placed below its frame.
  createContentTipsLabel();
  // Without the game the view stays a plain spinner with text: no score circle, no start label and
  // no guide.
  if (!isNeedEnterGame_) return;
  createScoreCircle();
  createGameStartRemindLabel();
  scheduleGuide();
}

void VmrLoadingGameView::scheduleGuide() {
  const bool deviceClass = VmrLoadingAdapter::deviceIsIphone5Or5COr5S() || VmrLoadingAdapter::deviceIsIphone4Or4S() ||
                           VmrLoadingAdapter::deviceIsIphone6() || VmrLoadingAdapter::deviceIsIphone6Plus();
  // On other screens the metrics fall back to 1 and empty sizes, which cannot lay out the game, so
  // the spinner simply keeps turning.
  if (!deviceClass) return;
  auto weak = weakSelf();
  platform::RunLoop::main().performAfter(this, kGuideSelector, kGuideDelay, [weak] {
    if (auto strong = weak.lock()) strong->changeIndicatorRadius();
  });
}

void VmrLoadingGameView::createLeadBgView() {
  const double width = frame().width();
  const double height = frame().height();
  const double cy = VmrLoadingLayout::centerY(height);
  leadBgView_ = View::create();
  Layer& layer = leadBgView_->layer();
  layer.setBounds(Rect(0, 0, width, height));
  // The anchor is the point that scaling leaves in place, here the layout's centre line. With a
  // height of 500 and cy = 200 the anchor is 0.4: the spinner's centre stays at 200, while the top
  // edge moves from 0 to 80. A view without height keeps its default anchor, which avoids dividing
  // by zero.
  if (height > 0) layer.setAnchorPoint({0.5, cy / height});
  layer.setPosition({width * 0.5, cy});
  leadBgView_->setTransform(AffineTransform::makeScale(kBackgroundScale, kBackgroundScale));
  // Behind everything, the close button that outlives a return to the spinner included.
  insertSubview(leadBgView_, 0);
}

void VmrLoadingGameView::createChrysanthemum() {
  const double innerRadius = VmrLoadingAdapter::getLeadingInnerCircleRadius();
  const Size stepSize = VmrLoadingAdapter::getStepSize();
  // The ring's diameter, bars included: on the iPhone 5 it is 2 x (14 + 11) x 5 / 3 = 83.3, shown
  // as 50 after the scale.
  const double side = 2 * (innerRadius + stepSize.height) * kSpinnerFactor;
  activityIndicator_ = VmrCircleRotationView::initWithFrame(Rect(0, 0, side, side));
  // The order matters: the radius call lays out bars that must exist and have their size, and the
  // colour and corner calls reach the bars present at that moment.
  activityIndicator_->setSteps(kSpinnerSteps);
  activityIndicator_->setStepSize({stepSize.width * kSpinnerFactor, stepSize.height * kSpinnerFactor});
  activityIndicator_->setIndicatorRadius(innerRadius * kSpinnerFactor);
  // One degree per display link tick, so a full turn takes 360 ticks.
  activityIndicator_->setRotationSpeed(1.0);
  activityIndicator_->setStepColor(Color::black());
  activityIndicator_->setStepCornerRadii(VmrLoadingAdapter::getStepCorner() * kSpinnerFactor);
  activityIndicator_->setCenter({VmrLoadingLayout::centerX(), VmrLoadingLayout::centerY(frame().height())});
  auto delegate = self();
  for (const auto& step : activityIndicator_->stepViews()) step->setDelegate(delegate);
  leadBgView_->addSubview(activityIndicator_);
  // From here on the close button closes the view instead of leaving the game.
  loadingState_ = VmrLoadingState::Spinner;
  startAnimating();
}

void VmrLoadingGameView::createScoreCircle() {
  scoreCircleView_ = VmrScoreCircleView::create();
  scoreCircleView_->setCenter({VmrLoadingLayout::centerX(), VmrLoadingLayout::centerY(frame().height())});
  scoreCircleView_->setScoreCircleColor(Color::rgb255(76, 146, 223));
  leadBgView_->addSubview(scoreCircleView_);
}

void VmrLoadingGameView::createCloseButton(std::function<void()> action) {
  // An existing button stays with its first action; a new action passed in is dropped.
  if (closeButton_) return;
  const double side = VmrLoadingAdapter::getLoadingCloseBtnHeight();
  const double y = VmrLoadingLayout::isFullHeight(frame().height()) ? 23 : 3;
  // Five points from the right edge: with a width of 320 and a side of 44, x is 271.
  closeButton_ = VmrCloseButton::create(Rect(frame().width() - side - 5, y, side, side), false, std::move(action));
  closeButton_->setTag(kCloseButtonTag);
  addSubview(closeButton_);
}

void VmrLoadingGameView::createContentTipsLabel() {
  const double height = VmrLoadingAdapter::getContentTipsLabelHeight();
  // The spinner's frame is read in the background's unscaled coordinates. On the iPhone 5 it ends
  // 41.7 below the centre while the ring is seen to end at 25, so the visible distance to the text
  // is 16.7 more than the gap of about 62.5.
  const double top = activityIndicator_->frame().maxY() + VmrLoadingAdapter::getContentTipsLabelAndChrysanthemumGap();
  contentTipsLabel_ = Label::initWithFrame(Rect(0, top, Screen::mainScreen().bounds().width(), height + 2));
  contentTipsLabel_->setFont(Font::systemFontOfSize(height));
  contentTipsLabel_->setTextAlignment(TextAlignment::Center);
  contentTipsLabel_->setBackgroundColor(Color::clear());
  contentTipsLabel_->setTextColor(Color::black());
  contentTipsLabel_->setText(tipsContent_);
  addSubview(contentTipsLabel_);
}

void VmrLoadingGameView::startAnimating() {
  // A link left over from before would tick beside the new one and turn the spinner at double
  // speed.
  if (displayLink_) displayLink_->invalidate();
  auto weak = weakSelf();
  displayLink_ = platform::DisplayLink::create([weak](platform::DisplayLink&) {
    if (auto strong = weak.lock()) strong->displayLinkMove();
  });
  // The common modes keep the spinner turning while the user is scrolling.
  displayLink_->addToRunLoop(platform::RunLoop::Mode::Common);
}

// ---- closing

void VmrLoadingGameView::closeButtonClicked() {
  // Closing takes two presses during the game: the first returns to the spinner, the second
  // closes. With the network timeout button present, one press is enough.
  if (loadingState_ == VmrLoadingState::Spinner || exisitNetworkTimeoutButton_) {
    closeWebviewController();
    return;
  }
  track("游戏关闭按钮");
  enterChrysanthemumUI();
}

void VmrLoadingGameView::hiddenLoadingView() {
  if (loadingState_ != VmrLoadingState::Spinner && !exisitNetworkTimeoutButton_) {
    track("游戏关闭按钮");
    enterChrysanthemumUI();
    return;
  }
  // Removing the view from its superview may drop the last outside reference, and the block read
  // afterwards is a member of this object.
  auto keep = self();
  clearData();
  if (hiddenLoadingViewBlock_) hiddenLoadingViewBlock_();
}

void VmrLoadingGameView::closeWebviewController() {
  if (auto host = VelmoraLib::share()->uiChangeDelegate()) host->onLoadingGameViewCloseButtonClicked();
  // An open web controller takes over the closing; without one the loading view has to remove
  // itself.
  if (auto open = state()->webViewController())
    open->navigateCloseActionWithType(VmrCloseType::Close);
  else
    clearLoadingGameObjects();
}

void VmrLoadingGameView::enterChrysanthemumUI() {
  // Reported before the rebuild, which sets the state back to the spinner; after that the event
  // would send nothing.
  if (loadingState_ == VmrLoadingState::Game) trackGameDurationEvent();
  // Has to run while the state is still that of the game, as this is what spares the close button.
  // No score circle or guide is made afterwards, so the game does not start again by itself.
  destroySubviews();
  createLeadBgView();
  createChrysanthemum();
  createContentTipsLabel();
  // Loading finished during the game, so there is nothing left to wait for. The state is the
  // spinner by now, so the clearing does not report the game's duration a second time.
  if (isLoadingComplete_) {
    isLoadingComplete_ = false;
    clearLoadingGameObjects();
  }
}

// ---- clearing

void VmrLoadingGameView::stopRunning() {
  // Drops a guide that is still waiting, so it cannot start the game in a view being taken down.
  platform::RunLoop::main().cancelPerforms(this);
  for (auto* link : {&displayLink_, &moveBallDisplayLink_}) {
    if (!*link) continue;
    (*link)->setPaused(true);
    (*link)->invalidate();
    // Empty pointers make a repeated call harmless, which is needed because the destructor calls
    // this again after an earlier teardown.
    link->reset();
  }
  if (loadingCompleteTimer_ && loadingCompleteTimer_->isValid()) loadingCompleteTimer_->invalidate();
  loadingCompleteTimer_.reset();
}

void VmrLoadingGameView::destroySubviews() {
  ++generation_;
  stopRunning();
  balls_.clear();
  ballFrame_.clear();
  // Outside the spinner state the close button survives, so the user can still close the view
  // after returning from the game. If it is removed, its pointer is cleared below and
  // createCloseButton can make a new one.
  const bool keepCloseButton = loadingState_ != VmrLoadingState::Spinner;
  for (auto subview : std::vector<std::shared_ptr<View>>(subviews())) {
    // Tag and type must both match, so another kind of view that happens to carry the same tag is
    // still removed.
    if (keepCloseButton && subview->tag() == kCloseButtonTag && viewCast<Button>(subview)) continue;
    subview->removeFromSuperview();
  }
  // Forget what went, so nothing drives a removed view.
  if (closeButton_ && !closeButton_->superview()) closeButton_.reset();
  for (auto* label : {&contentTipsLabel_, &loadingLabel_, &startLabel_, &doubleHitStringLabel_, &hitScoreLabel_,
                      &maxDoubleHitLabel_, &loadingCompleteLabel_})
    label->reset();
  leadBgView_.reset();
  activityIndicator_.reset();
  scoreCircleView_.reset();
  horizonStickBgView_.reset();
  arcLayer_.reset();
  networkTimeoutButton_.reset();
}

// The lighter teardown for a content view: it stops everything that ticks and detaches the view,
// but leaves its subviews in place to go with it.
void VmrLoadingGameView::clearData() {
  ++generation_;
  stopRunning();
  removeFromSuperview();
}

// ---- analytics of the shared view

void VmrLoadingGameView::trackGameDurationEvent() {
  auto shared = state()->loadingGameView();
  // The figures come from the shared view whichever object makes the call, so with none open, or
  // one not in the game, nothing is sent.
  if (!shared || shared->loadingState_ != VmrLoadingState::Game) return;
  const double seconds = shared->endPlayTime_ - shared->startPlayTime_;
  VMR_LOG("====玩了" + std::to_string(seconds) + "秒===");
  char time[64];
  // Seconds with two decimals: 12.5 is sent as "12.50s".
  std::snprintf(time, sizeof time, "%.2fs", seconds);
  VmrTalkingData::trackEventPluginIdTimeScore(kEvent, "游戏时长", shared->pluginId_, time, platform::Json());
}
