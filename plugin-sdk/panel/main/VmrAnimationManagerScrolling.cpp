// VmrAnimationManager's answers to the scrolling of the main scroll view and
// of the tile layouts: the tail and red point following the page, and the
// fold of the tile area.
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/message-center/views/VmrSemicircular.h"
#include "plugin-sdk/panel/main/VmrAnimationManager.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverFlowView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallViewLeft.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallViewRight.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"

using namespace platform::ui;

namespace {

double userCenterWidth() { return VmrScreenAdaptation::sharedVmrScreenAdaptation()->userCenterWidth(); }
// Decides the strength of the shade in the fold and on the tail's cover strip: with a stored
// colour both take the tile list's ratio(), without one a fixed 0.7.
bool maskColourStored() { return platform::UserDefaults::standard()->objectForKey("VelmoraMaskColor").has_value(); }

}  // namespace

void VmrAnimationManager::mainScrollViewWillBeginDragging(Point offset) {
  (void)offset;
  resetCoverFlowViewWhenFoldAnimationStart();
}

// isShowClientCenter_ is updated before the early return, so it stays current even while the tile
// layout is scrolled away from its start and the tail and the fold are left alone.
void VmrAnimationManager::mainScrollViewDidScroll(Point offset) {
  const double x = offset.x;
  isShowClientCenter_ = x <= 1;
  auto main = mainScrollView();
  if (!main || !main->isRightScrollOnMainScreen()) return;
  foldMiddleViewWhenLeftViewVisiable();
  if (hasMessage_ && isShowLeftViewTail_) {
    moveRedPointView(offset);
    moveRightView(offset);
  }
  const double w = VmrScreenAdaptation::panelWidth();
  // Beyond the tile page, during a drag inside the tiles, or before a tail is built, the tail and
  // its strip keep their last look.
  if (!(x <= w) || isRightViewDragging() || !leftViewTail_) return;
  leftViewTail_->setSemicircularTransform(x / w);
  // Without messages the tail fades within a quarter of pluginLength: at a length of 400 the alpha
  // is 1 at x = w, 0.5 at w - 50 and 0 at w - 100. With a message the alpha is left as it is.
  if (!hasMessage_)
    leftViewTail_->setSemicircularAlpha(1 - (w - x) / (0.25 * VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginLength()));
  changeTailCoverViewAlpha();
  const double u = userCenterWidth();
  const double mainX = main->contentOffset().x;
  // At exactly w neither branch applies and the strip keeps its width.
  if (mainX <= u)
    changeTailCoverViewWidth(u - w);
  else if (mainX < w)
    changeTailCoverViewWidth(0);
}

// Once the main view rests at offset 0, this puts the tile layout back to its start.
// isRightScrollOnMainScreen needs that zero offset; otherwise mainScrollViewDidScroll would skip
// the fold and the tail on the way back.
void VmrAnimationManager::mainScrollViewEndDecelerating(Point offset) {
  (void)offset;
  auto main = mainScrollView();
  auto list = pluginListView();
  if (!main || !list || main->contentOffset().x != 0) return;
  if (list->coverStyle() == 1) {
    auto wall = list->coverWallView();
    if (!wall) return;
    auto right = wall->coverWallViewRight() ? wall->coverWallViewRight()->rightScrollView() : nullptr;
    if (right && (right->contentOffset().x != 0 || right->contentOffset().y != 0)) {
      right->setContentOffset(Point{0, 0});
      list->exchangeButtonShow(false);
    }
    wall->setBackgroundAlpha(0, Color::black());
    wall->mainScrollView()->setContentOffset(Point{0, 0});
  } else {
    auto flow = list->coverFlowView();
    auto strip = flow ? flow->mainScrollView() : nullptr;
    if (!strip || strip->contentOffset().x == 0) return;
    strip->setContentOffset(Point{0, 0});
    flow->startFoldAnimationForMsgCenter();
  }
  foldMiddleViewWhenLeftViewVisiable();
}

void VmrAnimationManager::resetCoverFlowViewWhenFoldAnimationStart() {
  auto list = pluginListView();
  if (!list || list->coverStyle() != 0 || !list->coverFlowView()) return;
  auto strip = list->coverFlowView()->mainScrollView();
  if (!strip || strip->contentOffset().x == 0) list->coverFlowView()->startFoldAnimationForMsgCenter();
}

// Resizes the tile area so that its right edge (p + width) equals x, which keeps it at the panel's
// right edge while the list lies at w. Down to x = u the area is a full page wide; below that its
// left edge stays put and it narrows. With w = f = 400 and u = 300, x = 350 gives p = -50 and
// width 400, x = 100 gives p = -100 and width 200, and x = 0 leaves a width of 100.
void VmrAnimationManager::foldMiddleViewWhenLeftViewVisiable() {
  auto main = mainScrollView();
  auto list = pluginListView();
  if (!main || !list) return;
  const double x = main->contentOffset().x;
  const double f = main->frame().width();
  const double w = VmrScreenAdaptation::panelWidth();
  std::shared_ptr<View> moving;
  if (list->coverStyle() == 1 && list->coverWallView())
    moving = list->coverWallView()->coverWallViewLeft();
  else
    moving = list->coverFlowView();
  if (x >= 0 && x <= f) {
    if (moving) {
      const double u = userCenterWidth();
      const double p = x < u ? u - w : x - f;
      const double width = x < u ? w - u + x : f;
      // The shade grows with the offset: with the factor 0.7 it is 0.35 halfway and 0.7 on the
      // tile page.
      const double alpha = (maskColourStored() ? list->ratio() : 0.7) * x / w;
      Rect frame = moving->frame();
      moving->setFrame(Rect(p, frame.y(), width, frame.height()));
      moving->setBackgroundColor(list->bgColor().value_or(Color::white()).withAlpha(alpha));
    }
  } else if (!isShowClientCenter_ && list->coverStyle() == 0 && list->coverFlowView() && main->isTracking() &&
             list->coverFlowView()->frame().x() != 0) {
    Rect frame = list->coverFlowView()->frame();
    frame.origin.x = 0;
    list->coverFlowView()->setFrame(frame);
  }
  // Back on the tile page the flow's fold ends. When the page is as wide as the panel, the frame
  // set above already has the width tested here.
  if (list->coverStyle() == 0 && list->coverFlowView() && x == f && list->coverFlowView()->frame().width() == w)
    list->coverFlowView()->endFoldAnimationForMsgCenter();
}

// Uses the same factor and the same x / w as the fold, so the strip and the tile area change
// strength together.
void VmrAnimationManager::changeTailCoverViewAlpha() {
  auto main = mainScrollView();
  auto list = pluginListView();
  if (!leftTailCoverView_ || !main || !list) return;
  const double k = maskColourStored() ? list->ratio() : 0.7;
  const Color base = leftTailCoverColor_.value_or(Color::white());
  leftTailCoverView_->setBackgroundColor(base.withAlpha(k * main->contentOffset().x / VmrScreenAdaptation::panelWidth()));
}

// Any style but 0 asks the wall first; when there is no wall, the flow is asked instead.
bool VmrAnimationManager::isRightViewDragging() const {
  auto list = pluginListView();
  if (!list) return false;
  std::shared_ptr<ScrollView> inner;
  if (list->coverStyle() != 0 && list->coverWallView())
    inner = list->coverWallView()->mainScrollView();
  else if (list->coverFlowView())
    inner = list->coverFlowView()->mainScrollView();
  return inner && inner->isDragging();
}

void VmrAnimationManager::rightViewWillBeginDragging(Point offset) {
  if (offset.x <= 0) hideLeftTailAndRedPointAnimation();
  hiddenMainViewLeftDistance(offset);
}

void VmrAnimationManager::rightViewDidScroll(Point offset) {
  (void)offset;
  doFoldAnimationForRightViewExchange();
  showOrHiddenExchangButtonAtCoverFolowStyle();
  // The zero point makes rightViewWillBeginDragging take its hiding branch whatever the real
  // offset is, so a tail still showing goes away as soon as the tiles move.
  if (isShowLeftViewTail_) rightViewWillBeginDragging(Point{0, 0});
}

void VmrAnimationManager::rightViewBeginOrEndDecelerating(Point offset) {
  auto main = mainScrollView();
  // A missing main view counts as not collapsed. The call below runs in either case.
  if (offset.x <= 0 && !(main && main->isAnimationUp())) showLeftTailAndRedPointAnimation();
  showMainViewLeftDistance(offset);
}

// The left part shrinks from its left side as the wall scrolls, until u is reached, then stays
// there. With w = f = 400 and u = 300, o = 100 gives x 100 and width 300, and o = 350 gives x 300
// and width 100.
void VmrAnimationManager::doFoldAnimationForRightViewExchange() {
  auto list = pluginListView();
  if (!list || list->coverStyle() != 1 || !list->coverWallView()) return;
  auto wall = list->coverWallView();
  const double o = wall->mainScrollView()->contentOffset().x;
  const double f = wall->frame().width();
  const double w = VmrScreenAdaptation::panelWidth();
  if (o >= 0 && o <= f) {
    const double u = userCenterWidth();
    auto left = wall->coverWallViewLeft();
    const Rect frame = left->frame();
    left->setFrame(u <= o ? Rect(u, frame.y(), w - u, frame.height()) : Rect(o, frame.y(), f - o, frame.height()));
  }
  if (o <= f) wall->setBackgroundAlpha(o * 0.7 / w, Color::black());
}

void VmrAnimationManager::showOrHiddenExchangButtonAtCoverFolowStyle() {
  auto list = pluginListView();
  if (!list || list->coverStyle() == 1 || !list->coverFlowView()) return;
  auto main = mainScrollView();
  const bool collapsed = main && main->isAnimationUp();
  list->exchangeButtonShow(list->coverFlowView()->mainScrollView()->contentOffset().x > 0 && !collapsed);
}
