// The collapse and expand of VmrMainScrollView, and its answers to the
// breathe bar and the red point.
#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Animation.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/OnVelmoraUIChangeDelegate.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/message-center/views/VmrMessageRedPointView.h"
#include "plugin-sdk/panel/breathe/VmrBreatheView.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/panel/main/VmrAnimationManager.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverFlowView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallView.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"

using namespace platform::ui;

namespace {

// Both tap handlers below record under this event name; the second argument of the tracking call
// tells the bar from the red point.
constexpr const char* kMainPageEvent = "主页面";

}  // namespace

// Collapses only from rest on the tile page, so the offset must be exactly W, or 0 when there is
// no left screen. Any refusal returns before something has changed. animationIsUP starts the
// list's frame change and the bar's carousel, then animationUpPerform moves list and bar to their
// collapsed places.
void VmrMainScrollView::animationUp() {
  if (isAnimationUp_ || isBannerShowing_) return;
  const double w = VmrScreenAdaptation::panelWidth();
  if (contentOffset().x != (leftView_ ? w : 0)) return;
  // In style 1 a wall scrolled by any amount refuses the collapse: at an inner offset of 50 the
  // call returns here.
  if (pluginListView_->coverStyle() == 1) {
    auto wall = innerScrollView();
    if (wall && wall->contentOffset().x != 0) return;
  }
  // A scrolled flow, unlike a scrolled wall, does not refuse. It is set to the offset it already
  // has, without animation.
  if (pluginListView_->coverStyle() == 0) {
    auto flow = innerScrollView();
    if (flow && flow->contentOffset().x > 0) flow->setContentOffset(flow->contentOffset(), false);
  }
  breathView_->startBreathe();
  animationIsUP(true);
  animationUpPerform();
  pluginListView_->exchangeButtonShow(false);
  // This flag makes a second animationUp return at once and lets animationDown through.
  isAnimationUp_ = true;
  VmrAnimationManager::sharedVmrAnimationManager()->hideLeftTailAndRedPointAnimation();
  platform::NotificationCenter::defaultCenter().post(kStopGuideNotification);
}

// Gives the list its base frame for either direction. Only a collapse on the fixed host shrinks
// it, to a strip along its own bottom edge: an original of y 0 and height 400 becomes y 370 and
// height 30. In the other cases the target is the original frame.
void VmrMainScrollView::animationIsUP(bool up) {
  Rect target = originalFrame_;
  if (up && isFixedHostFromTop())
    target = Rect(originalFrame_.x(), originalFrame_.y() + originalFrame_.height() - kBarHeight,
                  originalFrame_.width(), kBarHeight);
  auto list = pluginListView_;
  ViewAnimation::animateWithDuration(kAnimationDuration, [list, target] { list->setFrame(target); });
  if (up)
    breathView_->startCarouse();
  else
    breathView_->stopCarouse();
}

// Turns scrolling off, then moves the list out and the bar in together. With a height of 400 and
// the panel not shown from the top, the list goes to y = 400 and the bar to y = 370. Shown from
// the top on another host, the list goes to y = -400 and the bar to y = 0.
void VmrMainScrollView::animationUpPerform() {
  const double w = VmrScreenAdaptation::panelWidth();
  if (contentOffset().x != (leftView_ ? w : 0)) {
    setScrollEnabled(true);
    return;
  }
  setScrollEnabled(false);
  const double h = frame().height();
  const bool top = isShownFromTop();
  const bool fixed = isFixedHostFromTop();
  auto list = pluginListView_;
  auto bar = breathView_;
  ViewAnimation::animateWithDuration(
      kAnimationDuration,
      [list, bar, h, top, fixed] {
        Rect frame = list->frame();
        const double barWidth = bar->frame().width();
        if (!top || fixed) {
          frame.origin.y = frame.height();
          bar->setFrame(Rect(frame.x(), top ? 0 : h - kBarHeight, barWidth, kBarHeight));
        } else {
          frame.origin.y = -frame.height();
          bar->setFrame(Rect(frame.x(), 0, barWidth, kBarHeight));
        }
        list->setFrame(frame);
      },
      [bar](bool finished) {
        // The bar's button is enabled only after a collapse that ran to its end, so an interrupted
        // one leaves it as it was.
        if (finished) bar->setBreatheButtonEnabel(true);
      });
}

// Undoes animationUp under matching guards: it needs a finished or running collapse, no banner and
// the tile page at rest. The flag drops before the animation ends, which the completion in
// animationDownPerform relies on.
void VmrMainScrollView::animationDown() {
  if (!isAnimationUp_ || isBannerShowing_) return;
  if (contentOffset().x != (leftView_ ? VmrScreenAdaptation::panelWidth() : 0)) return;
  setScrollEnabled(true);
  breathView_->stopBreathe();
  animationIsUP(false);
  animationDownPerform();
  isAnimationUp_ = false;
  // The exchange button that the collapse hid comes back only over a flow that is scrolled away
  // from its start.
  if (pluginListView_->coverStyle() == 0) {
    auto flow = innerScrollView();
    if (flow && flow->contentOffset().x > 0) pluginListView_->exchangeButtonShow(true);
  }
}

void VmrMainScrollView::animationDownPerform() {
  const double w = VmrScreenAdaptation::panelWidth();
  // The bar folds to zero height at the edge it came from: y = 400 for a panel 400 high, or y =
  // -30 when shown from the top.
  const double y = (!isShownFromTop() || isFixedHostFromTop()) ? frame().height() : -kBarHeight;
  auto list = pluginListView_;
  auto bar = breathView_;
  const Rect original = originalFrame_;
  std::weak_ptr<VmrMainScrollView> weak = weakSelf();
  ViewAnimation::animateWithDuration(
      kAnimationDuration,
      [list, bar, original, w, y] {
        bar->setFrame(Rect(list->frame().x(), y, w, 0));
        list->setFrame(original);
      },
      [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        self->breathView_->setBreatheButtonEnabel(false);
        // A collapse started during the half second of expanding sets the flag again; the tail,
        // the red point and the guides must then stay away.
        if (self->isAnimationUp_) return;
        auto m = VmrAnimationManager::sharedVmrAnimationManager();
        if (m->hasMessage())
          m->bounceAnimation();
        else
          m->showLeftTailAndRedPointAnimation();
        // Guides are asked for only while the inner tiles are within 5 points of their start: an
        // offset of 5 posts, 6 does not. Without an inner view it posts too.
        auto inner = self->innerScrollView(true);
        if (!inner || inner->contentOffset().x <= 5) platform::NotificationCenter::defaultCenter().post(kShowGuideAnimationNotification);
      });
}

// Whatever the link, the tap is recorded, the expansion is requested and the host is told. The
// host call does not depend on animationDown having accepted the request.
void VmrMainScrollView::clickAnimationDown(const std::string& url, int withMessageType) {
  (void)withMessageType;
  if (url.empty()) {
    VmrTalkingData::trackEvent(kMainPageEvent, "蓝条");
  } else {
    // The link is server data: only a web address opens as a plug-in page.
    if (platform::text::hasPrefixIgnoreCase(url, "http://") || platform::text::hasPrefixIgnoreCase(url, "https://")) {
      auto item = std::make_shared<VmrPluginListItem>();
      item->url = url;
      VmrOpenPluginViewTool::sharedVmrOpenPluginViewTool()->openWebViewWithPluginModel(item, true);
    } else {
      VMR_LOG("蓝条链接不是网页地址，不打开");
    }
    VmrTalkingData::trackEventUrl(kMainPageEvent, "蓝条", url);
  }
  animationDown();
  if (auto host = VelmoraLib::share()->uiChangeDelegate()) host->onClickBreatheView();
}

// Slides to the left screen in 0.3 seconds. Guides stop and the flow is reset before the slide
// starts; the left screen's entrance and the folding of the middle view wait for its end.
void VmrMainScrollView::redPointClick() {
  VmrTalkingData::trackEvent(kMainPageEvent, "消息提醒点击");
  platform::NotificationCenter::defaultCenter().post(kStopGuideNotification);
  auto m = VmrAnimationManager::sharedVmrAnimationManager();
  m->resetCoverFlowViewWhenFoldAnimationStart();
  std::weak_ptr<VmrMainScrollView> weak = weakSelf();
  const double w = VmrScreenAdaptation::panelWidth();
  ViewAnimation::animateWithDuration(
      0.3,
      [weak, m, w] {
        auto self = weak.lock();
        if (!self) return;
        self->setContentOffset(Point{0, 0}, false);
        if (auto point = m->redPointView()) point->setRedPointTransform(0.5);
        // A waiting message leaves the tiles shifted sideways, so the list's x is put back to W
        // during the slide.
        Rect frame = self->pluginListView_->frame();
        frame.origin.x = w;
        self->pluginListView_->setFrame(frame);
      },
      [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        if (self->leftView_) self->leftView_->leftViewEnterAnimation();
        VmrAnimationManager::sharedVmrAnimationManager()->foldMiddleViewWhenLeftViewVisiable();
      });
}
