// The binding, the tail and its strip, and the new messages of VmrAnimationManager.
#include "plugin-sdk/panel/main/VmrAnimationManager.h"

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Animation.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/LoginInfo.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/message-center/views/VmrMessageRedPointView.h"
#include "plugin-sdk/message-center/views/VmrSemicircular.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterInformationView.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"

using namespace platform::ui;

namespace {

double pluginLength() { return VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginLength(); }

// A stored text that is not empty.
std::optional<std::string> storedText(const char* key) {
  // A missing key and an empty text both give nullopt, so one value_or at the caller covers both.
  auto text = platform::UserDefaults::standard()->stringForKey(key);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

void moveOrigin(View& view, Point origin) {
  Rect frame = view.frame();
  frame.origin = origin;
  view.setFrame(frame);
}

void moveX(View& view, double x) { moveOrigin(view, Point{x, view.frame().y()}); }

}  // namespace

std::shared_ptr<VmrAnimationManager> VmrAnimationManager::sharedVmrAnimationManager() {
  static platform::ProcessInstance<VmrAnimationManager> instance;
  return instance.get([] { return std::shared_ptr<VmrAnimationManager>(new VmrAnimationManager()); });
}

// The observer blocks hold a bare this, so they must be gone before the object is.
VmrAnimationManager::~VmrAnimationManager() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void VmrAnimationManager::setPluginListView(const std::shared_ptr<VmrPluginListView>& view) {
  // The resting origin is taken when a different list arrives. Setting the same list again while a
  // message has pushed it aside must not record the shifted place as its rest. A null view leaves
  // the old origin as it was.
  if (view && view != pluginListView_.lock()) rightViewDefaultPoint_ = view->frame().origin;
  pluginListView_ = view;
}

double VmrAnimationManager::headerWidth() const {
  auto left = leftView();
  return left && left->msgCenterInfoBGView() ? left->msgCenterInfoBGView()->frame().width() : 0;
}

// Binds the manager to the current panel and can be called again. The order matters: defaultConfig
// reads the frame of the tail made just before it, and the cover comes last.
void VmrAnimationManager::addTailToMainScrollView() {
  auto main = mainScrollView();
  auto left = leftView();
  // The two init helpers use the main view and the header without checking them, so this test must
  // stay ahead of them. Returning here leaves an earlier binding untouched.
  if (!main || !left || !left->msgCenterInfoBGView()) return;
  // A new binding starts from a clean panel: the old pieces go.
  if (leftViewTail_) leftViewTail_->removeFromSuperview();
  if (leftTailCoverView_) leftTailCoverView_->removeFromSuperview();
  // The red point goes here and defaultConfig clears hasMessage_, which keeps the two in
  // agreement.
  resetRedPoint();
  initLeftViewTail();
  defaultConfig();
  auto& center = platform::NotificationCenter::defaultCenter();
  // The observers outlive a rebinding. Without this flag a second call would register them again
  // and each notification would be handled twice.
  if (!observing_) {
    observing_ = true;
    center.addObserver(this, kRenewMessageListNotification, nullptr,
                       [this](const platform::Notification&) { receiveMessage(); });
    center.addObserver(this, kRenewMaskNotification, nullptr,
                       [this](const platform::Notification&) { setLeftTailCoverBgColor(); });
  }
  initLeftTailCoverView();
}

void VmrAnimationManager::initLeftViewTail() {
  auto main = mainScrollView();
  const Rect header = leftView()->msgCenterInfoBGView()->frame();
  leftViewTail_ = VmrSemicircular::initWithOrigin(Point{header.x() + header.width(), header.y()});
  leftViewTail_->setClipsToBounds(true);
  // The list can serve as a sibling to insert above when it is a direct child of the main view;
  // otherwise the tail goes on top.
  if (auto list = pluginListView(); list && list->superview() == main)
    main->insertSubviewAbove(leftViewTail_, list);
  else
    main->addSubview(leftViewTail_);
}

void VmrAnimationManager::defaultConfig() {
  hasMessage_ = false;
  isShowClientCenter_ = false;
  isShowLeftViewTail_ = true;
  adaptRatio_ = VmrScreenAdaptation::sharedVmrScreenAdaptation()->adaptRatio();
  const Rect tail = leftViewTail_->frame();
  // The red point rests 10 points past the tail's right edge, halfway down. A tail at x 300, 20
  // wide and 400 high from y 0 gives (330, 200). bounceAnimation later replaces this with the
  // point's real centre.
  redPointOffsetStartCenterPoint_ = Point{tail.x() + tail.width() + 10, tail.y() + tail.height() * 0.5};
}

// The cover fills the gap between the header and the list: a header 300 wide and a list at 320
// give a strip of 20. Without a list the strip has no width. It lies below the list, so the list
// can slide over it.
void VmrAnimationManager::initLeftTailCoverView() {
  auto main = mainScrollView();
  auto list = pluginListView();
  const Rect header = leftView()->msgCenterInfoBGView()->frame();
  const double listX = list ? list->frame().x() : header.width();
  leftTailCoverView_ = View::initWithFrame(Rect(header.width(), header.y(), listX - header.width(), pluginLength()));
  setLeftTailCoverBgColor();
  if (list && list->superview() == main)
    main->insertSubviewBelow(leftTailCoverView_, list);
  else
    main->addSubview(leftTailCoverView_);
}

void VmrAnimationManager::setLeftTailCoverBgColor() {
  // The stored alpha is a percentage: "70", also the default, becomes 0.7. It applies to the
  // stored colour and to the white used when no colour is stored.
  const double a = platform::value::doubleValue(storedText("VelmoraMaskAlpha").value_or("70")) / 100;
  const auto colour = storedText("VelmoraMaskColor");
  leftTailCoverColor_ = colour ? VmrTools::colorWithColorString(*colour, a) : Color::white().withAlpha(a);
  if (leftTailCoverView_) leftTailCoverView_->setBackgroundColor(leftTailCoverColor_);
}

// The argument is extra width on top of the present gap, not the total. With the header 300 wide
// and the list at 330, 10 gives 40 and 0 gives exactly 30. Move the list first, since its frame is
// read here.
void VmrAnimationManager::changeTailCoverViewWidth(double width) {
  auto list = pluginListView();
  if (!leftTailCoverView_ || !list) return;
  Rect frame = leftTailCoverView_->frame();
  frame.size.width = width + (list->frame().x() - headerWidth());
  leftTailCoverView_->setFrame(frame);
}

// New messages may show when the state is neither N nor H in either case, a login with a ticket
// exists and no banner is up. A missing main view counts as having no banner.
bool VmrAnimationManager::bounceAnimationCondition() const {
  const std::string& state = VmrGlobalVar::sharedVmrGlobalVar()->isOpenMsgCenter();
  if (platform::text::equalsIgnoreCase(state, "N") || platform::text::equalsIgnoreCase(state, "H")) return false;
  auto login = VelmoraLib::share()->loginInfo();
  if (!login || login->ssoTicket.empty()) return false;
  auto main = mainScrollView();
  return !(main && main->isBannerShowing());
}

// Runs at each renewal of the message list. It either clears all signs of new messages or brings
// the red point up to date and, if the panel is in the right place, bounces it in.
void VmrAnimationManager::receiveMessage() {
  if (!leftViewTail_) return;
  if (!bounceAnimationCondition()) {
    removeUnreadMessageCount();
    return;
  }
  // This comes after the clearing above, so a failed condition still removes the red point while
  // isShowClientCenter_ is set.
  if (isShowClientCenter_) return;
  // The red point flies to the badge point of the personal-centre header,
  // lifted by the header strip's place on the left screen.
  if (auto left = leftView(); left && left->msgCenterInfoBGView() && left->msgCenterInfoView()) {
    const Point badge = left->msgCenterInfoView()->msgRedPoint();
    redPointTargetCenterPoint_ = Point{badge.x, badge.y + left->msgCenterInfoBGView()->frame().y()};
  }
  const int n = static_cast<int>(VmrMessageCenterManager::getAllLeftViewUnreadAndUndisplayMessageListsCount());
  if (n == 0) {
    removeUnreadMessageCount();
    return;
  }
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  // The comparison must come before the new count is stored. Going from 3 to 3 tracks nothing, but
  // removeUnreadMessageCount sets 0, so a later 3 is tracked again.
  if (n != state->msgCount()) VmrTalkingData::trackEvent("通知", "消息提醒");
  state->setMsgCount(n);
  hasMessage_ = true;
  // The red point takes the place of the tail's semicircle; removeUnreadMessageCount sets the
  // alpha back to 1.
  leftViewTail_->setSemicircularAlpha(0);
  auto main = mainScrollView();
  if (!redPointView_) {
    redPointView_ = VmrMessageRedPointView::create();
    redPointView_->setCenter(leftViewTail_->frame().center());
    if (main) redPointView_->setDelegate(std::static_pointer_cast<VmrMessageRedPointViewDelegate>(main));
  }
  if (main) main->insertSubviewAbove(redPointView_, leftViewTail_);
  redPointView_->setNumStr(n);
  // This is where the bounce leaves the list, 30 points times the ratio right of its rest;
  // moveRightView measures from it.
  rightViewOffsetStartPoint_ = Point{rightViewDefaultPoint_.x + 30 * adaptRatio_, rightViewDefaultPoint_.y};
  if (!main || main->isAnimationUp()) return;
  // The flag goes up before the bounce is tried. If the bounce can't run now,
  // showLeftTailAndRedPointAnimation finds the flag and sends the tip later.
  state->setNeedSendNewMessageGuideAnimation(true);
  if (main->isMainScrollOnMainScreen()) bounceAnimation();
}

void VmrAnimationManager::bounceAnimation() {
  auto main = mainScrollView();
  if (!main || !main->isRightScrollOnMainScreen() || !leftViewTail_ || !redPointView_) return;
  resetLocation();
  doBounceAnimationHigher(true);
  // The list has its new origin by now, so the cover spans the widened gap plus 10 points that the
  // spring may uncover.
  changeTailCoverViewWidth(10);
  if (leftTailCoverView_) leftTailCoverView_->setHidden(false);
  // The animation blocks have already set the model values, so this centre is the place where the
  // spring ends, not where it starts.
  redPointOffsetStartCenterPoint_ = redPointView_->center();
  isShowLeftViewTail_ = true;
  sendTipsNewMessageGuideAnimation();
}

void VmrAnimationManager::resetLocation() {
  // The step back equals the spring's step forward. At ratio 1 a tail at 200 goes to 185 and
  // springs to 200, so repeated bounces do not make it creep.
  moveX(*leftViewTail_, leftViewTail_->frame().x() - 15 * adaptRatio_);
  redPointView_->setCenter(leftViewTail_->frame().center());
  leftViewTail_->recoverTransform();
}

void VmrAnimationManager::doBounceAnimationHigher(bool move) {
  const unsigned options = view_animation::kLayoutSubviews | view_animation::kAllowUserInteraction;
  auto tail = leftViewTail_;
  auto point = redPointView_;
  const double r = adaptRatio_;
  ViewAnimation::animateWithDuration(0.5, 0, 0.6, 15, options, [tail, r] { moveX(*tail, tail->frame().x() + 15 * r); });
  // This block must follow the tail's: it reads the tail's frame after the move and so places the
  // point beside the tail's final position.
  ViewAnimation::animateWithDuration(0.5, 0, 0.6, 20, options, [tail, point] {
    const Rect frame = tail->frame();
    point->setCenter(Point{frame.x() + frame.width() + 10, frame.y() + frame.height() * 0.5});
  });
  auto list = pluginListView();
  if (!move || !list) return;
  // The list gets an absolute target, unlike the tail, so a second message does not push it
  // another 30 points.
  const Point origin{rightViewDefaultPoint_.x + 30 * r, rightViewDefaultPoint_.y};
  ViewAnimation::animateWithDuration(0.5, 0, 0.6, 25, options, [list, origin] { moveOrigin(*list, origin); });
}

void VmrAnimationManager::doBounceAnimation(bool move) {
  // The wiggle of systems without springs: +5, -10, +5 times r, one after another.
  auto tail = leftViewTail_;
  auto point = redPointView_;
  // A null list leaves the list out of all three stages.
  auto list = move ? pluginListView() : nullptr;
  const double r = adaptRatio_;
  const Point origin{rightViewDefaultPoint_.x + 30 * r, rightViewDefaultPoint_.y};
  ViewAnimation::animateWithDuration(
      0.1,
      [tail, point, list, r, origin] {
        // Each stage starts in the completion of the one before, because its steps are relative to
        // where that one ended. At ratio 1 a tail at 200 goes to 205, 195 and 200, and the list
        // ends on the origin it was given first.
        moveX(*tail, tail->frame().x() + 5 * r);
        const Rect frame = tail->frame();
        point->setCenter(Point{frame.x() + frame.width() + 10, frame.y() + frame.height() * 0.5});
        if (list) moveOrigin(*list, origin);
      },
      [tail, point, list, r](bool) {
        ViewAnimation::animateWithDuration(
            0.1,
            [tail, point, list, r] {
              moveX(*tail, tail->frame().x() - 10 * r);
              point->setCenter(Point{point->center().x - 5 * r, point->center().y});
              if (list) moveX(*list, list->frame().x() - 10 * r);
            },
            [tail, point, list, r](bool) {
              ViewAnimation::animateWithDuration(0.1, [tail, point, list, r] {
                moveX(*tail, tail->frame().x() + 5 * r);
                point->setCenter(Point{point->center().x + 5 * r, point->center().y});
                if (list) moveX(*list, list->frame().x() + 10 * r);
              });
            });
      });
}

void VmrAnimationManager::sendTipsNewMessageGuideAnimation() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  // Returning before the flag is lowered keeps the tip pending while the plugin view is open. Past
  // this line the flag is used up, even if the checks below stop the notification.
  if (state->isOpenPluginView()) return;
  state->setNeedSendNewMessageGuideAnimation(false);
  auto info = state->viewInfo();
  if ((info && info->isFromTop) ||
      VmrGuideAnimationServer::queryGuideAnimationBroadcastStatusForKey(VmrGuideAnimationServer::kTipsNewMessageKey))
    return;
  platform::NotificationCenter::defaultCenter().post(kShowTipsNotification);
}

void VmrAnimationManager::resetRedPoint() {
  if (redPointView_) redPointView_->removeFromSuperview();
  redPointView_.reset();
}

void VmrAnimationManager::removeUnreadMessageCount() {
  resetRedPoint();
  auto list = pluginListView();
  // The list is put back when a message had moved it; otherwise its position is left alone. That
  // is why hasMessage_ is cleared at the end.
  if (hasMessage_ && list) moveOrigin(*list, rightViewDefaultPoint_);
  auto main = mainScrollView();
  if (leftViewTail_) {
    if (main && !main->isMainScrollOnMainScreen()) leftViewTail_->setSemicircularTransform(0);
    leftViewTail_->setSemicircularAlpha(1);
  }
  // With the list back in place, an extra width of 0 shrinks the cover to the plain gap.
  changeTailCoverViewWidth(0);
  VmrGlobalVar::sharedVmrGlobalVar()->setMsgCount(0);
  hasMessage_ = false;
}

void VmrAnimationManager::showLeftTailAndRedPointAnimation() {
  auto main = mainScrollView();
  if (!main || !main->isRightScrollOnMainScreen() || isShowClientCenter_ || !leftViewTail_) return;
  auto tail = leftViewTail_;
  // Without a message the pointer is null and the animation skips the red point.
  auto point = hasMessage_ ? redPointView_ : nullptr;
  auto cover = leftTailCoverView_;
  const Point start = redPointOffsetStartCenterPoint_;
  ViewAnimation::animateWithDuration(0.1, [tail, point, cover, start] {
    tail->setSemicircularTransform(1);
    if (point) point->setCenter(start);
    if (cover) cover->setHidden(false);
  });
  isShowLeftViewTail_ = true;
  // Sends the tip that receiveMessage left pending when it could not bounce.
  if (VmrGlobalVar::sharedVmrGlobalVar()->needSendNewMessageGuideAnimation()) sendTipsNewMessageGuideAnimation();
}

void VmrAnimationManager::hideLeftTailAndRedPointAnimation() {
  if (!leftViewTail_) return;
  auto tail = leftViewTail_;
  auto point = hasMessage_ ? redPointView_ : nullptr;
  auto cover = leftTailCoverView_;
  // The red point leaves by one plugin length to the left at the same height, and the saved start
  // centre stays unchanged for the way back.
  const Point away{redPointOffsetStartCenterPoint_.x - pluginLength(), redPointOffsetStartCenterPoint_.y};
  ViewAnimation::animateWithDuration(0.1, [tail, point, cover, away] {
    tail->setSemicircularTransform(0.000001);
    if (point) point->setCenter(away);
    if (cover) cover->setHidden(true);
  });
  isShowLeftViewTail_ = false;
}

void VmrAnimationManager::showMainViewLeftDistance(Point offset) {
  auto list = pluginListView();
  if (!hasMessage_ || offset.x > 0 || !list) return;
  // With a list 375 wide, ratio 1 and a plugin length of 300, x is 375 + 50 - 75 = 350.
  // hiddenMainViewLeftDistance puts the list at 375, so 25 points more of it show here.
  const double x = list->frame().width() + 50 * adaptRatio_ - 0.25 * pluginLength();
  ViewAnimation::animateWithDuration(0.1, [list, x] { moveX(*list, x); });
}

void VmrAnimationManager::hiddenMainViewLeftDistance(Point offset) {
  auto list = pluginListView();
  if (!hasMessage_ || offset.x > 0 || !list) return;
  ViewAnimation::animateWithDuration(0.1, [list] { moveX(*list, list->frame().width()); });
}

void VmrAnimationManager::moveRedPointView(Point offset) {
  const double w = VmrScreenAdaptation::panelWidth();
  if (offset.x > w + 1 || !redPointView_) return;
  // Progress along the straight path from start to target. With a panel 375 wide and a length of
  // 300, offset 375 gives 0, 225 gives 0.5 and 75 or less gives 1. An offset up to one point past
  // the panel gives a slightly negative value, which the test for t <= 0 below includes.
  const double t = std::min(1.0, (w - offset.x) / pluginLength());
  const Point start = redPointOffsetStartCenterPoint_;
  const Point target = redPointTargetCenterPoint_;
  redPointView_->setCenter(Point{start.x + t * (target.x - start.x), start.y + t * (target.y - start.y)});
  if (t <= 0)
    redPointView_->showWriteLine();
  else
    redPointView_->hideWriteLine();
  // The point shrinks over the first half of the way and then keeps the last size it was given.
  if (t < 0.5) redPointView_->setRedPointTransform(1 - t);
}

void VmrAnimationManager::moveRightView(Point offset) {
  auto list = pluginListView();
  const double w = VmrScreenAdaptation::panelWidth();
  const double span = w - 50 * adaptRatio_;
  // Both ends are excluded, so the list stays where it is at offset 0 and from span onwards.
  if (!list || !(offset.x > 0 && offset.x < span)) return;
  // At ratio 1 and width 375 the span is 325. Halfway, at 162.5, the list lies 15 points left of
  // its pushed place; near 0 it approaches its rest, and near the span the full 30 point push.
  moveX(*list, rightViewOffsetStartPoint_.x - 30 * adaptRatio_ * (1 - offset.x / span));
}
