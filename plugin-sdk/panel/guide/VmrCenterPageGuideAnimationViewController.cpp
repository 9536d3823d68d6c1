/*
 * Extends the base class's guide queue with notifications, a backdrop and rules for which guides
 * may wait together. The state it works on is current_, the guide on show, and
 * guideAnimationViews(), the ones still waiting; queries and removals touch only the waiting ones.
 * Showing a guide raises the shared broadcasting flag and both ways of stopping lower it.
 */
#include "plugin-sdk/panel/guide/VmrCenterPageGuideAnimationViewController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/guide/VmrTipsNewMessageGuideAnimationView.h"

using platform::ui::Color;

namespace {
// The container's completion block lowers the same flag, which covers a queue that simply runs
// out.
void setBroadcasting(bool value) { VmrGlobalVar::sharedVmrGlobalVar()->setIsBroadcastingGuideAnimation(value); }

}  // namespace

std::shared_ptr<VmrCenterPageGuideAnimationViewController>
VmrCenterPageGuideAnimationViewController::initWithGuideAnimationItems(std::vector<VmrGuideAnimationItem> items) {
  return std::make_shared<VmrCenterPageGuideAnimationViewController>(std::move(items));
}

VmrCenterPageGuideAnimationViewController::VmrCenterPageGuideAnimationViewController(
    std::vector<VmrGuideAnimationItem> items)
    : VmrGuideAnimationViewController(std::move(items)) {
  guideAnimationGapTime_ = 0;
}

VmrCenterPageGuideAnimationViewController::~VmrCenterPageGuideAnimationViewController() {
  VMR_LOG("主屏引导动画视图控制器释放");
}

void VmrCenterPageGuideAnimationViewController::viewDidLoad() {
  VmrGuideAnimationViewController::viewDidLoad();
  addObserver();
}

void VmrCenterPageGuideAnimationViewController::viewDidDisappear(bool animated) {
  VmrGuideAnimationViewController::viewDidDisappear(animated);
  removeObserver();
}

void VmrCenterPageGuideAnimationViewController::addObserver() {
  // Drops earlier registrations first, so a second call does not make each notification run its
  // action twice.
  removeObserver();
  // The controller keeps the tokens, so the handlers hold it weakly and do not prolong its life.
  // shared_from_this also means the controller must already be owned by a shared_ptr here.
  std::weak_ptr<VmrCenterPageGuideAnimationViewController> weak =
      std::static_pointer_cast<VmrCenterPageGuideAnimationViewController>(shared_from_this());
  auto& center = platform::NotificationCenter::defaultCenter();
  auto on = [&](const char* name, void (VmrCenterPageGuideAnimationViewController::*action)()) {
    observers_.push_back(center.addObserverForName(name, nullptr, [weak, action](const platform::Notification&) {
      // The lock keeps the controller alive until the action returns. A call through a member
      // pointer is still virtual, so a subclass's override of showGuideAnimation is the one that
      // runs.
      if (auto self = weak.lock()) ((*self).*action)();
    }));
  };
  on("ShowGuideAnimationName", &VmrCenterPageGuideAnimationViewController::showGuideAnimation);
  on("StopCurrentGuideAnimationName", &VmrCenterPageGuideAnimationViewController::stopCurrentAnimation);
  on("BroadcastNextGuideAnimationName", &VmrCenterPageGuideAnimationViewController::stopAllAnimation);
  on("RemoveTipsNewMessageGuideAnimationAndLeftGuideAnimationName",
     &VmrCenterPageGuideAnimationViewController::removeTipsNewMessageGuideAnimationAndLeftGuideAnimation);
  on(platform::ui::kApplicationDidEnterBackgroundNotification,
     &VmrCenterPageGuideAnimationViewController::enterBackgroundAnimationStop);
  on(platform::ui::kApplicationWillEnterForegroundNotification,
     &VmrCenterPageGuideAnimationViewController::showGuideAnimation);
}

void VmrCenterPageGuideAnimationViewController::removeObserver() { observers_.clear(); }

void VmrCenterPageGuideAnimationViewController::showGuideAnimation() {
  VmrGuideAnimationViewController::showGuideAnimation();
  // The base call comes first because it settles current_. With nothing to show, neither the
  // backdrop nor the flag is changed.
  if (!current_) return;
  const bool tip = std::dynamic_pointer_cast<VmrTipsNewMessageGuideAnimationView>(current_) != nullptr;
  view()->setBackgroundColor(tip ? Color::clear() : Color::colorWithWhite(0, 0.7));
  setBroadcasting(true);
}

void VmrCenterPageGuideAnimationViewController::stopCurrentAnimation() {
  VmrGuideAnimationViewController::stopCurrentAnimation();
  setBroadcasting(false);
}

void VmrCenterPageGuideAnimationViewController::stopAllAnimation() {
  VmrGuideAnimationViewController::stopAllAnimation();
  setBroadcasting(false);
}

void VmrCenterPageGuideAnimationViewController::addGuideAnimationItem(const VmrGuideAnimationItem& item) {
  if (item.guideAnimationType == 1) addTipsNewMessageGuideAnimationItem(item);
}

void VmrCenterPageGuideAnimationViewController::addTipsNewMessageGuideAnimationItem(const VmrGuideAnimationItem& item) {
  // Runs before the duplicate check, so a waiting left guide is dropped even when a tip is already
  // queued.
  removeLeftGuideAnimation();
  if (queryGuideAnimationViewWithType(1)) return;
  // A null view means none could be made for the item, and the queue stays as it is.
  if (auto view = createGuideAnimationViewWithItem(item)) guideAnimationViews().push_back(std::move(view));
}

std::shared_ptr<VmrGuideAnimationView> VmrCenterPageGuideAnimationViewController::queryGuideAnimationViewWithType(
    int type) {
  auto& pending = guideAnimationViews();
  // Searches from the back: with types 1, 2, 1 waiting, asking for 1 returns the third view.
  auto found = std::find_if(pending.rbegin(), pending.rend(),
                            [type](const auto& view) { return view->guideAnimationType() == type; });
  return found == pending.rend() ? nullptr : *found;
}

void VmrCenterPageGuideAnimationViewController::removePending(int type) {
  auto& pending = guideAnimationViews();
  // Removes every waiting view of the type, not just the one the query would return.
  std::erase_if(pending, [type](const auto& view) { return view->guideAnimationType() == type; });
}

void VmrCenterPageGuideAnimationViewController::removeLeftGuideAnimation() {
  // Without this check a left guide that was never queued would be marked as shown.
  if (!queryGuideAnimationViewWithType(2)) return;
  removePending(2);
  VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(true, VmrGuideAnimationServer::kLeftKey);
}

// Unlike the removal of the left guide, this writes no broadcast status.
void VmrCenterPageGuideAnimationViewController::removeTipsNewMessageGuideAnimation() { removePending(1); }

void VmrCenterPageGuideAnimationViewController::removeTipsNewMessageGuideAnimationAndLeftGuideAnimation() {
  removeLeftGuideAnimation();
  removeTipsNewMessageGuideAnimation();
}

void VmrCenterPageGuideAnimationViewController::enterBackgroundAnimationStop() {
  if (!current_) return;
  auto& pending = guideAnimationViews();
  // Goes in at the front, so the interrupted guide is next again: with type 2 on show and 1
  // waiting, the queue becomes 2, 1.
  pending.insert(pending.begin(), current_);
  // A type without a status key gives null; its view is still put back, but no status is written.
  if (const char* key = VmrGuideAnimationServer::statusKeyOfCentrePageType(current_->guideAnimationType()))
    VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(false, key);
}
