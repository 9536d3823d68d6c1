/*
 * Runs the panel's left screen: a user strip at one edge, the download centre beneath it and, when
 * there are unread messages, a list that pops up beside the strip. Entering with messages fetches
 * them, fills the list, works out its target frame, reveals it through a growing circle and then
 * marks the messages as displayed; entering without them only prepares the download centre.
 * Leaving undoes this. messageListTargetFrame_ is the shared resting place of the list, used by
 * the reveal, the guides, expanding and folding. The layout is mirrored when isFromTop() puts the
 * strip at the top.
 */
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayerAnimation.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/message-center/views/VmrMessageListView.h"
#include "plugin-sdk/message-center/views/VmrMessageRedPointView.h"
#include "plugin-sdk/panel/guide/VmrLeftViewGuideAnimationManager.h"
#include "plugin-sdk/panel/main/VmrAnimationManager.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterInformationView.h"
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterView.h"
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterViewManager.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListManager.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

using namespace platform::ui;

namespace {

const VmrScreenAdaptation& metrics() { return *VmrScreenAdaptation::sharedVmrScreenAdaptation(); }

// Falls back to the default frame as long as no view info is set, so callers always get a usable
// rectangle.
Rect panelFrame() {
  const auto& info = VmrGlobalVar::sharedVmrGlobalVar()->viewInfo();
  return info ? info->viewframe : VmrViewInfo::defaultViewFrame();
}

// The arrow image (pointing down) faces away from the strip while the list
// is collapsed and towards it while expanded.
AffineTransform arrowTransform(bool full) {
  // With the strip at the bottom, collapsed gives false == false, so the image is turned by 180
  // degrees and points up; expanded gives identity and points down. With the strip at the top both
  // results swap.
  return full == VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? AffineTransform::makeRotation(M_PI) : AffineTransform::identity();
}

// The reveal's mask: a circle of diameter d centred on a w x h list.
BezierPath circleWithDiameter(double d, double w, double h) {
  // The origin goes negative once the circle outgrows the list. For a 300 x 100 list and d = 316
  // it is (-8, -108), which keeps the centre at (150, 50).
  return BezierPath::withOvalInRect(Rect((w - d) * 0.5, (h - d) * 0.5, d, d));
}

// Carries the work to do after the reveal. It holds the left view strongly, so the view lives as
// long as the animation keeps this delegate, while done_ itself captures it weakly.
class RevealDelegate : public AnimationDelegate {
 public:
  explicit RevealDelegate(std::shared_ptr<VmrLeftView> left) : left_(std::move(left)) {}
  // The finished flag is ignored: the closing work also runs when the animation is cut short.
  void animationDidStop(Animation&, bool) override {
    if (done_) done_();
  }
  std::function<void()> done_;

 private:
  std::shared_ptr<VmrLeftView> left_;
};

}  // namespace

// Set-up happens here and not in the constructor, because several steps call shared_from_this(),
// which needs an owning shared_ptr to exist. createMessageUserView() must come first of the view
// steps: the download centre and the information view both take their geometry from the strip it
// makes.
std::shared_ptr<VmrLeftView> VmrLeftView::initWithFrame(const Rect& frame) {
  auto left = std::make_shared<VmrLeftView>(frame);
  VmrTools::readMsgCenterSwitchState();
  left->createMessageUserView();
  left->registeNotification();
  left->initDownloadCenter();
  left->drawMsgCenterInfoView();
  return left;
}

double VmrLeftView::getMessageUserViewHeight() { return VmrPluginView::getConfigDataWithKey(1); }

double VmrLeftView::getMessageListViewWidth() {
  // The gap is left on both sides: a panel 414 wide with a gap of 10 gives a list 394 wide.
  return VmrScreenAdaptation::panelWidth() - 2 * metrics().messageListGap();
}

void VmrLeftView::createMessageUserView() {
  const double u = getMessageUserViewHeight();
  const double y = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? 0 : frame().height() - u;
  msgCenterInfoBGView_ = View::initWithFrame(Rect(0, y, metrics().userCenterWidth(), u));
  msgCenterInfoBGView_->setBackgroundColor(Color::rgb255(38, 155, 224));
  addSubview(msgCenterInfoBGView_);
}

void VmrLeftView::initDownloadCenter() {
  // A second call keeps the existing download centre.
  if (downloadCenterView_) return;
  downloadCenterView_ = VmrDownloadCenterView::initWithFrame(bounds(), msgCenterInfoBGView_->frame());
  auto self = std::static_pointer_cast<VmrLeftView>(shared_from_this());
  downloadCenterView_->setDelegate(std::weak_ptr<platform::ui::ScrollViewDelegate>(self));
  // Below the strip in z-order, so the strip stays visible over the download centre, which is
  // given the full bounds.
  insertSubviewBelow(downloadCenterView_, msgCenterInfoBGView_);
  // The download centre belongs to this view, so strong captures in its callbacks would form a
  // cycle.
  std::weak_ptr<VmrLeftView> weak = self;
  downloadCenterView_->setLeftView({self,
                                    [weak] {
                                      if (auto left = weak.lock()) left->foldMessageListAnimation();
                                    },
                                    [weak] {
                                      if (auto left = weak.lock()) left->createAppGuideAnimation();
                                    }});
}

void VmrLeftView::drawMsgCenterInfoView() {
  msgCenterInfoView_ = VmrMsgCenterInformationView::initWithFrame(msgCenterInfoBGView_->bounds());
  msgCenterInfoBGView_->addSubview(msgCenterInfoView_);
  // Published in the global state so that other code can reach the information view without going
  // through this class.
  VmrGlobalVar::sharedVmrGlobalVar()->setMsgCenterInformationView(msgCenterInfoView_);
}

void VmrLeftView::registeNotification() {
  // The notification centre keeps the block, so a strong capture would keep the view alive for as
  // long as it is registered.
  std::weak_ptr<VmrLeftView> weak = std::static_pointer_cast<VmrLeftView>(shared_from_this());
  maskObserver_ = platform::NotificationCenter::defaultCenter().addObserverForName(
      kRenewMaskNotification, nullptr, [weak](const platform::Notification&) {
        if (auto left = weak.lock()) left->upDateMsgCenterState();
      });
}

void VmrLeftView::upDateMsgCenterState() {
  // Upper-casing makes "n" and "h" count too. Any other state leaves an open list alone.
  const std::string state = platform::text::toUpperAscii(VmrTools::readMsgCenterSwitchState());
  if (state == "N" || state == "H") leftviewBackAnimation();
}

void VmrLeftView::registeRenewVelmoraDataObserver() {
  activeObserver_ = platform::NotificationCenter::defaultCenter().addObserverForName(
      kApplicationDidBecomeActiveNotification, nullptr, [](const platform::Notification&) { renewAppList(); });
}

// Static in use: the observer calls it without a view. It posts the request only when the manager
// says that the app list is due for renewal.
void VmrLeftView::renewAppList() {
  VmrDownloadCenterViewManager manager;
  if (manager.isAppListRenew()) {
    platform::NotificationCenter::defaultCenter().post(VmrAppListManager::kGetAppListNotification);
  }
}

void VmrLeftView::scrollViewDidEndScrollingAnimation(ScrollView&) {
  if (!scrollAnimationDone_) return;
  // Moved out and cleared before the call, so the callback runs once and may itself arm a new one
  // without it being wiped afterwards. The explicit null is needed because a moved-from
  // std::function has no defined content.
  auto done = std::move(scrollAnimationDone_);
  scrollAnimationDone_ = nullptr;
  done();
}

// ---- geometry

double VmrLeftView::getMessageListViewHeight(bool full) const {
  const double t = metrics().messageListTableListTopGap();
  const double b = metrics().messageListTableListBottomGap();
  // Zero without a list view, so the functions can be called before the list exists.
  const double newest = messageListView_ ? messageListView_->getNewestUnreadAndUndisplayCellHeight() : 0;
  if (!full) return t + b + newest;
  const double shown = messageListView_ ? static_cast<double>(messageListView_->displayModelArray().size()) : 0;
  const double room = panelFrame().height() - getMessageUserViewHeight() - metrics().messageListUserCenterGap();
  // Every shown row is counted at the newest row's height. With gaps 20 and 10 and five rows of 60
  // the wish is 330; a maximum of 300 or a room of 280 would cut it to that. Only
  // displayModelArray counts, not the rows still pending.
  return std::min({static_cast<double>(metrics().messageListDefaultMaxHeight()), room, t + b + shown * newest});
}

Rect VmrLeftView::getMessageTableListFrame(bool full) const {
  const double t = metrics().messageListTableListTopGap();
  const double b = metrics().messageListTableListBottomGap();
  const double gap = metrics().messageListTableListGap();
  const double height = full ? getMessageListViewHeight(true) - t - b
                             : (messageListView_ ? messageListView_->getNewestUnreadAndUndisplayCellHeight() : 0);
  // The gap t always lies on the arrow button's side. From the top the button is at the lower
  // edge, so the table starts at b and ends at the list height minus t; otherwise it starts at t,
  // under the button.
  return Rect(gap, VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? b : t, getMessageListViewWidth() - 2 * gap, height);
}

Rect VmrLeftView::getMessageListDirectionBtnFrame(bool full) const {
  const double t = metrics().messageListTableListTopGap();
  const double width = messageListView_ ? messageListView_->frame().width() : getMessageListViewWidth();
  // The button fills the t-high band at the list's edge away from the strip: the lower edge when
  // the strip is on top, otherwise the upper one.
  return Rect(0, VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? getMessageListViewHeight(full) - t : 0, width, t);
}

// The state does not matter, because the rectangle is in the button's coordinates and moves with
// it. A list 394 wide and an arrow 20 wide give x = 187.
Rect VmrLeftView::getMessageListDirectionImageFrame(bool) const {
  const double t = metrics().messageListTableListTopGap();
  const double aw = metrics().messageListBtnWidth();
  const double ah = metrics().messageListBtnHeight();
  const double width = messageListView_ ? messageListView_->frame().width() : getMessageListViewWidth();
  return Rect(width * 0.5 - aw * 0.5, VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? (t - ah) * 0.5 : metrics().messageListBtnTopEdge(), aw, ah);
}

// ---- entering and leaving

void VmrLeftView::leftViewEnterAnimation() {
  if (downloadCenterView_->isUnderCover()) downloadCenterView_->resetDownloadCenterView();
  // Registered on the first entry only; doing it on each entry would add another observer and post
  // the renewal several times for one activation.
  if (isFirstShowLeftView_) {
    registeRenewVelmoraDataObserver();
    isFirstShowLeftView_ = false;
  }
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  const int count = state->msgCount();
  // Zero and negative counts both go without a list, but only zero refreshes the apps and resets
  // the offset; a negative count leaves the download centre as it stands.
  if (count <= 0) {
    if (count == 0) {
      downloadCenterView_->updateAppView();
      downloadCenterView_->resetDownloadCenterOffset();
    }
    VmrTalkingData::trackEvent("主页面", "显示左屏");
    std::weak_ptr<VmrLeftView> weak = std::static_pointer_cast<VmrLeftView>(shared_from_this());
    // The guide has to wait until the scroll to this screen has ended, which
    // scrollViewDidEndScrollingAnimation() reports. The closure is stored in this object, so a
    // strong capture would make it own itself.
    scrollAnimationDone_ = [weak] {
      auto left = weak.lock();
      if (!left) return;
      left->createAppGuideAnimation();
      VMR_LOG("滚动结束，尝试播放下载中心引导动画");
    };
    return;
  }
  msgModelArray_.clear();
  // A fetch that yields nothing, or something other than an array, leaves msgModelArray_ empty,
  // and the paging below then moves zero rows.
  if (auto fetched = VmrMessageCenterManager::getAllLeftViewUnreadAndUndisplayMessageLists(count);
      fetched && fetched->is_array()) {
    for (const auto& message : *fetched) msgModelArray_.push_back(message);
  }
  VmrTalkingData::trackEventStatus("主页面", "显示左屏", "notice");
  downloadCenterView_->onRecvNewMsg(true);
  drawMessageListView();
  // References into the list view's own arrays, so they can only be taken after
  // drawMessageListView() has made sure that the view exists.
  auto& pending = messageListView_->msgModelArray();
  auto& shown = messageListView_->displayModelArray();
  // Copied and not moved: msgModelArray_ must stay complete until the reveal ends, when all its
  // messages are marked as displayed.
  pending = msgModelArray_;
  shown.clear();
  // The first page goes to the shown rows and the rest stays pending. With 25 messages and a page
  // of 10, for example, 10 are shown and 15 wait.
  const std::size_t first = std::min(VmrMessageListView::kPageSize, pending.size());
  shown.assign(pending.begin(), pending.begin() + static_cast<long>(first));
  pending.erase(pending.begin(), pending.begin() + static_cast<long>(first));
  auto table = messageListView_->messageListTableView();
  table->reloadData();
  table->setContentOffset(Point{0, 0});
  // The collapsed list does not scroll; fullMsgAction() switches scrolling on when it expands.
  table->setScrollEnabled(false);
  if (auto main = VmrGlobalVar::sharedVmrGlobalVar()->mainScrollView(); main && main->tapGestureRecognizer()) {
    main->tapGestureRecognizer()->setEnabled(false);  // taps reach the list
  }
  drawUpOrDownView();
  // Needs the rows loaded above, as the height comes from the newest cell. It must run before the
  // two calls below, which both read messageListTargetFrame_.
  calculateMessageListTargetFrame();
  createMessageListGuideAnimation();
  messageListPopAnimation();
  // Lets leftviewBackAnimation() know that there is a list to take down and a tap recognizer to
  // switch on again.
  isShowList_ = true;
}

void VmrLeftView::drawMessageListView() {
  const double u = getMessageUserViewHeight();
  const double g = metrics().messageListUserCenterGap();
  const double e = metrics().messageListGap();
  const double width = getMessageListViewWidth();
  // Zero height at the edge next to the strip; the real size follows in
  // calculateMessageListTargetFrame().
  const Rect initial = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? Rect(e, u + g, width, 0) : Rect(e, panelFrame().height() - u - g, width, 0);
  if (!messageListView_) {
    const double gap = metrics().messageListTableListGap();
    messageListView_ = VmrMessageListView::initWithFrame(initial, Rect(gap, 0, width - 2 * gap, 0));
    messageListView_->setTag(kMessageListTag);
    addSubview(messageListView_);
  }
  // Hidden until doPopAnimation() has put the mask on. A view kept from an earlier entry is
  // reused, so this is set each time.
  messageListView_->setHidden(true);
  messageListView_->setClipsToBounds(true);
  // Read as an integer: a negative count or a text that is no number gives no bar.
  const std::int64_t protectedCount =
      platform::value::integerValue(VmrGlobalVar::sharedVmrGlobalVar()->selfProtectedMsgSize());
  // Has to be set before the target frame is worked out, since resetMessageListViewFrame() uses it
  // to decide whether to add the bar's height.
  isShowLockedBar_ = VmrTools::isLoginTimeout() && protectedCount > 0;
  if (isShowLockedBar_) messageListView_->showMessageListLockedBarWithItem(static_cast<long>(protectedCount));
}

// The list view may be a reused one, so old buttons are removed first; otherwise they would pile
// up and the tag lookups could find a stale one. The arrow image is a child of the button and goes
// with it.
void VmrLeftView::drawUpOrDownView() {
  while (auto old = messageListView_->viewWithTag(kArrowButtonTag)) old->removeFromSuperview();
  auto button = Button::buttonWithType(ButtonType::Custom);
  button->setFrame(getMessageListDirectionBtnFrame(false));
  button->setBackgroundColor(Color::clear());
  button->setSelected(false);
  button->setTag(kArrowButtonTag);
  std::weak_ptr<VmrLeftView> weak = std::static_pointer_cast<VmrLeftView>(shared_from_this());
  button->addTarget(this, [weak](Control& sender) {
    if (auto left = weak.lock()) left->fullMsgAction(&sender);
  }, control_event::kTouchUpInside);
  messageListView_->addSubview(button);

  auto image = ImageView::initWithFrame(getMessageListDirectionImageFrame(false));
  image->setTag(kArrowImageTag);
  image->setTransform(arrowTransform(false));
  button->addSubview(image);
  // The picture is handed over through a callback, by which time the image view may be gone. A
  // null picture leaves the arrow blank while the button still works.
  std::weak_ptr<ImageView> weakImage = image;
  VmrTools::imageFromBundle(kArrowImage, [weakImage](std::shared_ptr<Image> picture) {
    if (auto view = weakImage.lock(); view && picture) view->setImage(std::move(picture));
  });
}

void VmrLeftView::fullMsgAction(Control* sender) {
  if (!messageListView_ || messageListView_->displayModelArray().empty()) return;
  bool full = false;
  // The button's selected state is the expanded state. A sender that is null or no button leaves
  // full at false and so collapses the list.
  if (auto* button = dynamic_cast<Button*>(sender)) {
    button->setSelected(!button->isSelected());
    full = button->isSelected();
  }
  // A single row has nothing to scroll to, even when expanded.
  messageListView_->messageListTableView()->setScrollEnabled(full && messageListView_->displayModelArray().size() > 1);
  const double u = getMessageUserViewHeight();
  const double g = metrics().messageListUserCenterGap();
  const double e = metrics().messageListGap();
  const double expanded = getMessageListViewHeight(true);
  const double collapsed = getMessageListViewHeight(false);
  const double h = frame().height();
  const Rect current = messageListView_->frame();
  if (full) {
    // With the strip at the bottom, a view 800 high, an expanded list of 300, a strip of 60 and a
    // gap of 10 give y = 430. The list then ends at 730, one gap above the strip at 740.
    const Rect x(e, VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? u + g : h - expanded - u - g, getMessageListViewWidth(), expanded);
    if (current == x) return;
    // This is the frame without the locked bar; resetMessageListViewFrame() adds the bar and
    // stores the result back here.
    messageListTargetFrame_ = x;
  } else {
    const Rect c = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? Rect(e, u + g, getMessageListViewWidth(), collapsed)
                               : Rect(e, h - g - u - collapsed, current.width(), collapsed);
    if (current == c) return;
    messageListTargetFrame_ = c;
  }
  changeMsgListStateAnimation(full);
}

// The caller sets messageListTargetFrame_ first. The list may be removed before the block runs,
// hence the check inside it.
void VmrLeftView::changeMsgListStateAnimation(bool full) {
  auto self = std::static_pointer_cast<VmrLeftView>(shared_from_this());
  ViewAnimation::animateWithDuration(0.3, [self, full] {
    if (!self->messageListView_) return;
    self->resetMessageListViewFrame(self->messageListTargetFrame_);
    self->messageListView_->messageListTableView()->setFrame(self->getMessageTableListFrame(full));
    if (auto button = self->messageListView_->viewWithTag(kArrowButtonTag))
      button->setFrame(self->getMessageListDirectionBtnFrame(full));
  });
  // Set outside the animation block, so the arrow turns without taking part in the 0.3 s change of
  // frames.
  if (auto image = messageListView_->viewWithTag(kArrowImageTag)) image->setTransform(arrowTransform(full));
}

void VmrLeftView::calculateMessageListTargetFrame() {
  const double h = getMessageListViewHeight(false);
  const double u = getMessageUserViewHeight();
  const double g = metrics().messageListUserCenterGap();
  // From the bottom the list ends one gap above the strip: 800 - 10 - 60 - 100 gives y = 630 for a
  // collapsed height of 100.
  const double y = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? u + g : frame().height() - g - u - h;
  const Rect target(metrics().messageListGap(), y, messageListView_->frame().width(), h);
  messageListView_->messageListTableView()->setFrame(getMessageTableListFrame(false));
  resetMessageListViewFrame(target);
}

// Expects a frame without the bar, because each call adds the bar's height; passing in a stored
// target frame would add it twice.
void VmrLeftView::resetMessageListViewFrame(Rect frame) {
  if (isShowLockedBar_) {
    const double bar = metrics().messageListLockedBarHeight();
    // The bar goes at the lower end. For y 600, height 100 and a bar of 30 the height becomes 130
    // and the bar starts at 100 inside the list. With the strip at the bottom y moves up to 570,
    // so the lower edge stays at 700.
    frame.size.height += bar;
    messageListView_->resetMessageListLockedBarOriginY(frame.height() - bar);
    if (!VmrGlobalVar::sharedVmrGlobalVar()->isFromTop()) frame.origin.y -= bar;
  } else if (messageListView_->isShowLockedBar()) {
    messageListView_->removeLockedBar();
  }
  messageListView_->setFrame(frame);
  messageListTargetFrame_ = frame;
}

void VmrLeftView::messageListPopAnimation() {
  auto manager = VmrAnimationManager::sharedVmrAnimationManager();
  auto badge = manager->redPointView();
  // Without a badge there is nothing to fly in, so the reveal starts at once.
  if (!badge) {
    doPopAnimation();
    return;
  }
  // The badge flies into the list, takes its colour and goes; then the reveal.
  const Rect target = messageListTargetFrame_;
  auto self = std::static_pointer_cast<VmrLeftView>(shared_from_this());
  ViewAnimation::animateWithDuration(0.3, [badge, target] {
    badge->setCenter(Point{target.x() + target.width() * 0.5, target.y() + target.height() * 0.5});
    badge->setRedPointTransform(1.0);
    badge->redPointView()->setBackgroundColor(Color::rgb255(118, 100, 208));
  }, [self, manager](bool) {
    manager->resetRedPoint();
    // The user may leave during the 0.3 s flight, which drops the list. The badge is reset in
    // either case, but the reveal needs the list.
    if (self->messageListView_) self->doPopAnimation();
  });
}

void VmrLeftView::doPopAnimation() {
  const double w = messageListTargetFrame_.width();
  const double h = messageListTargetFrame_.height();
  if (!circleLayer_) {
    circleLayer_ = ShapeLayer::layer();
    // The starting path is a circle of diameter zero, so nothing of the list shows at first.
    circleLayer_->setPath(circleWithDiameter(0, w, h));
  }
  // The mask goes on before the list is unhidden; the other way round the whole list could appear
  // before the circle starts to grow.
  messageListView_->layer().setMask(circleLayer_);
  messageListView_->setHidden(false);
  // The diagonal is the smallest centred circle that covers all four corners: a 300 x 400 list
  // needs a diameter of 500.
  const double d = std::sqrt(w * w + h * h);
  auto reveal = BasicAnimation::animationWithKeyPath("path");
  reveal->setToValue(std::optional<BezierPath>(circleWithDiameter(d, w, h)));
  reveal->setDuration(0.35);
  // The layer's own path still has diameter zero. Holding the end state keeps the list from
  // vanishing between the end of the animation and the moment done_ takes the mask off.
  reveal->setRemovedOnCompletion(false);
  reveal->setFillMode("forwards");
  auto self = std::static_pointer_cast<VmrLeftView>(shared_from_this());
  auto delegate = std::make_shared<RevealDelegate>(self);
  std::weak_ptr<VmrLeftView> weak = self;
  delegate->done_ = [weak] {
    auto left = weak.lock();
    if (!left) return;
    left->messageListViewShowCompleate();
    if (left->messageListView_) left->messageListView_->layer().setMask(nullptr);
    // Dropped so that the next reveal starts from a new layer with an empty circle and no
    // animation left on it.
    left->circleLayer_.reset();
  };
  reveal->setDelegate(delegate);
  circleLayer_->addAnimation(reveal, "revealAnimation");
}

void VmrLeftView::messageListViewShowCompleate() {
  isShowMessageList_ = false;
  // Receives a copy, so the clearing below does not touch what the background work is writing.
  if (!msgModelArray_.empty()) changleMsgListsStatus(msgModelArray_);
  VmrAnimationManager::sharedVmrAnimationManager()->removeUnreadMessageCount();
  msgModelArray_.clear();
}

void VmrLeftView::changleMsgListsStatus(std::vector<platform::Json> messages) {
  // The database work runs off the calling thread. The block owns the messages and captures no
  // view, so the screen may close meanwhile.
  platform::DispatchQueue::global()->async([messages = std::move(messages)]() mutable {
    for (auto& message : messages) {
      // Only an object that already has the field is changed, but every message is written back. A
      // failed write is logged and not tried again.
      if (message.is_object() && message.contains("isDisplayed")) message["isDisplayed"] = "2";
      VmrMessageCenterManager::refreshDisplayedMsgListToDB(message, [](bool success) {
        if (!success) VMR_LOG_WARNING("refreshDisplayedMsgListToDB failed");
      });
    }
  });
}

void VmrLeftView::leftviewBackAnimation() {
  // The fold button and the guides go before the check on isShowList_, because the app guide can
  // also be on screen when no list was opened.
  removeFoldButton();
  if (guideAnimationManager_) {
    guideAnimationManager_->removeAllGuideAnimationView();
    guideAnimationManager_.reset();
  }
  if (!isShowList_) return;
  // Undoes the switch-off in leftViewEnterAnimation(); without it the main view would stay deaf to
  // taps.
  if (auto main = VmrGlobalVar::sharedVmrGlobalVar()->mainScrollView(); main && main->tapGestureRecognizer()) {
    main->tapGestureRecognizer()->setEnabled(true);
  }
  isShowList_ = false;
  downloadCenterView_->resetDownloadCenterView();
  removeMessageList();
}

// Dropping the pointer as well makes the next entry build a new list, and tells animations still
// under way that the list is gone.
void VmrLeftView::removeMessageList() {
  if (!messageListView_) return;
  messageListView_->removeFromSuperview();
  messageListView_.reset();
}

Rect VmrLeftView::leftViewVisibleViewFrame() const {
  const auto& info = VmrGlobalVar::sharedVmrGlobalVar()->viewInfo();
  // Under a full-screen mask the whole panel counts as visible, whatever is laid out on it.
  if (info && info->isFullScreenMask) return Rect(0, 0, info->viewframe.width(), info->viewframe.height());
  const double list = messageListView_ ? messageListView_->frame().height() : 0;
  // Adds up the stacked parts. From the bottom the area is anchored at the lower edge: a frame at
  // y 0, 800 high, with 500 of content gives y = 300.
  const double h = list + getMessageUserViewHeight() + metrics().messageListUserCenterGap() +
                   downloadCenterView_->getDownloadCenterHeight();
  const double width = VmrScreenAdaptation::panelWidth();
  if (VmrGlobalVar::sharedVmrGlobalVar()->isFromTop()) return Rect(0, 0, width, h);
  return Rect(0, frame().y() + frame().height() - h, width, h);
}

// ---- folding behind the strip

void VmrLeftView::foldMessageListAnimation() {
  if (!messageListView_) return;
  VmrTalkingData::trackEvent("下载中心", "消息切换下载");
  // Moved right below the strip in z-order, so the list slides behind the strip but stays above
  // the download centre.
  insertSubviewBelow(messageListView_, msgCenterInfoBGView_);
  const double s = metrics().messageListSwitchBtnHeight();
  const double u = getMessageUserViewHeight();
  const double height = messageListTargetFrame_.height();
  // Leaves a sliver of height s in view. From the top, with s = 30, u = 60 and a list of 200, y is
  // -110, so the list ends at 90, 30 below the strip. From the bottom its upper edge lies s above
  // the strip.
  const double y = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? s + u - height : frame().height() - u - s;
  const double e = metrics().messageListGap();
  const double width = getMessageListViewWidth();
  auto self = std::static_pointer_cast<VmrLeftView>(shared_from_this());
  ViewAnimation::animateWithDuration(0.5, [self, e, y, width, height] {
    // Only the view moves; messageListTargetFrame_ keeps the open position for
    // unfoldMessageListAnimation() to return to.
    if (self->messageListView_) self->messageListView_->setFrame(Rect(e, y, width, height));
  }, [self, e, y, width, s, u](bool) {
    self->removeFoldButton();
    auto button = Button::buttonWithType(ButtonType::Custom);
    // The clear button covers just the visible sliver and is added after the slide, so a tap there
    // unfolds the list. An older one is removed first to keep a single button.
    button->setFrame(VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? Rect(e, u, width, s) : Rect(e, y, width, s));
    button->setBackgroundColor(Color::clear());
    button->setTag(kFoldButtonTag);
    std::weak_ptr<VmrLeftView> weak = self;
    button->addTarget(self.get(), [weak](Control&) {
      if (auto left = weak.lock()) left->unfoldMessageListAnimation();
    }, control_event::kTouchUpInside);
    self->addSubview(button);
  });
}

void VmrLeftView::unfoldMessageListAnimation() {
  if (!messageListView_) return;
  VmrTalkingData::trackEvent("下载中心", "下载切换消息");
  downloadCenterView_->onUnfoldMessageListAnimation();
  // Gone before the list slides back, since it would otherwise lie over the list and take its
  // taps.
  removeFoldButton();
  insertSubviewBelow(messageListView_, msgCenterInfoBGView_);
  auto self = std::static_pointer_cast<VmrLeftView>(shared_from_this());
  ViewAnimation::animateWithDuration(0.5, [self] {
    if (self->messageListView_) self->messageListView_->setFrame(self->messageListTargetFrame_);
  });
}

// Loops until no view with the tag is left, so calling it without a button does nothing.
void VmrLeftView::removeFoldButton() {
  while (auto button = viewWithTag(kFoldButtonTag)) button->removeFromSuperview();
}

// The guides point at the app centre's first card (tag 20150827) and at the
// message list's target frame.
std::shared_ptr<VmrLeftViewGuideAnimationManager> VmrLeftView::guideAnimationManager() {
  // Built on first use and only with the strip at the bottom; otherwise the result is null and
  // both callers skip their guide. leftviewBackAnimation() drops it, so the next entry starts with
  // a fresh one.
  if (!guideAnimationManager_ && !VmrGlobalVar::sharedVmrGlobalVar()->isFromTop())
    guideAnimationManager_ =
        VmrLeftViewGuideAnimationManager::initWithDependView(std::static_pointer_cast<VmrLeftView>(shared_from_this()));
  return guideAnimationManager_;
}

// Reached after the scroll to this screen has ended or through the download centre's callback. The
// guide is added first and the container started after it.
void VmrLeftView::createAppGuideAnimation() {
  auto manager = guideAnimationManager();
  if (!manager) return;
  manager->addAppCenterGuideAnimationWithAppViewTag(VmrLeftViewGuideAnimationManager::kFirstAppViewTag,
                                                    downloadCenterView_);
  manager->createViewContainerAndStartAnimation();
}

void VmrLeftView::createMessageListGuideAnimation() {
  auto manager = guideAnimationManager();
  if (!manager) return;
  // Uses the target frame and not the view's current one, because the list is still hidden at this
  // point; the frame must therefore have been calculated already.
  manager->addMessageListGuideAnimationWithMessageListTargetFrame(messageListTargetFrame_);
  manager->createViewContainerAndStartAnimation();
}
