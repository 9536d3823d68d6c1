#include "plugin-sdk/panel/main/VmrAnimationManager.h"

#include "platform/foundation/TestReset.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverFlowView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallView.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"

using namespace platform::ui;

namespace {

std::shared_ptr<VmrMainScrollView> mainScroll() { return VmrGlobalVar::sharedVmrGlobalVar()->mainScrollView(); }
std::shared_ptr<VmrPluginListView> tileList() {
  auto main = mainScroll();
  return main ? main->pluginListView() : nullptr;
}

}  // namespace

std::shared_ptr<VmrAnimationManager> VmrAnimationManager::sharedVmrAnimationManager() {
  static platform::ResettableInstance<VmrAnimationManager> instance;
  return instance.get([] { return std::shared_ptr<VmrAnimationManager>(new VmrAnimationManager()); });
}

void VmrAnimationManager::resetCoverFlowViewWhenFoldAnimationStart() {
  auto list = tileList();
  if (!list || list->coverStyle() != 0 || !list->coverFlowView()) return;
  auto strip = list->coverFlowView()->mainScrollView();
  if (!strip || strip->contentOffset().x == 0) list->coverFlowView()->startFoldAnimationForMsgCenter();
}

void VmrAnimationManager::mainScrollViewDidScroll(Point offset) {
  (void)offset;
  foldMiddleViewWhenLeftViewVisiable();
}

void VmrAnimationManager::foldMiddleViewWhenLeftViewVisiable() {
  auto main = mainScroll();
  auto list = tileList();
  if (!main || !list) return;
  const double x = main->contentOffset().x;
  const double f = main->frame().width();
  const double w = list->frame().width();
  std::shared_ptr<View> moving;
  if (list->coverStyle() == 1 && list->coverWallView())
    moving = list->coverWallView()->coverWallViewLeft();
  else
    moving = list->coverFlowView();
  if (moving && x >= 0 && x <= f) {
    const double u = VmrScreenAdaptation::sharedVmrScreenAdaptation()->userCenterWidth();
    const double p = x < u ? u - w : x - f;
    const double width = x < u ? w - u + x : f;
    const bool colour = platform::UserDefaults::standard()->objectForKey("VelmoraMaskColor").has_value();
    const double alpha = (colour ? list->ratio() : 0.7) * x / w;
    Rect frame = moving->frame();
    moving->setFrame(Rect(p, frame.y(), width, frame.height()));
    moving->setBackgroundColor(list->bgColor().value_or(Color::white()).withAlpha(alpha));
  } else if (list->coverStyle() == 0 && list->coverFlowView() && main->isTracking() &&
             list->coverFlowView()->frame().x() != 0) {
    Rect frame = list->coverFlowView()->frame();
    frame.origin.x = 0;
    list->coverFlowView()->setFrame(frame);
  }
  if (list->coverStyle() == 0 && list->coverFlowView() && x == f && list->coverFlowView()->frame().width() == w)
    list->coverFlowView()->endFoldAnimationForMsgCenter();
}

void VmrAnimationManager::rightViewDidScroll(Point offset) {
  (void)offset;
  doFoldAnimationForRightViewExchange();
  showOrHiddenExchangButtonAtCoverFolowStyle();
}

void VmrAnimationManager::doFoldAnimationForRightViewExchange() {
  auto list = tileList();
  if (!list || list->coverStyle() != 1 || !list->coverWallView()) return;
  auto wall = list->coverWallView();
  const double o = wall->mainScrollView()->contentOffset().x;
  const double f = wall->frame().width();
  const double w = list->frame().width();
  if (o >= 0 && o <= f) {
    const double u = VmrScreenAdaptation::sharedVmrScreenAdaptation()->userCenterWidth();
    auto left = wall->coverWallViewLeft();
    const Rect frame = left->frame();
    left->setFrame(u <= o ? Rect(u, frame.y(), w - u, frame.height()) : Rect(o, frame.y(), f - o, frame.height()));
  }
  if (o <= f) wall->setBackgroundAlpha(o * 0.7 / w, Color::black());
}

void VmrAnimationManager::showOrHiddenExchangButtonAtCoverFolowStyle() {
  auto list = tileList();
  if (!list || list->coverStyle() != 0 || !list->coverFlowView()) return;
  list->exchangeButtonShow(list->coverFlowView()->mainScrollView()->contentOffset().x > 0);
}
