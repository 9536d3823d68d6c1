// The panel's services for the plug-in center's views: the root scroll view,
// its animation manager and left screen, the guides.
#include "plugin-sdk/panel/services/VmrPanelServices.h"

#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/guide/VmrNewPluginGuideAnimationManager.h"
#include "plugin-sdk/panel/guide/VmrNewPluginGuideAnimationView.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/panel/main/VmrAnimationManager.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

namespace {

// Asks for the shared manager at each call and stores nothing here. The methods below dereference
// the result directly, so they rely on the shared manager existing.
std::shared_ptr<VmrAnimationManager> manager() { return VmrAnimationManager::sharedVmrAnimationManager(); }

}  // namespace

std::shared_ptr<platform::ui::ScrollView> VmrPanelServices::mainScrollView() {
  return VmrGlobalVar::sharedVmrGlobalVar()->mainScrollView();
}

// Reaches the list through the root scroll view held in the global state. Returns nullptr while
// there is no root scroll view, so callers must check the result; it is typed as a plain View to
// keep the concrete class out of the caller's sight.
std::shared_ptr<platform::ui::View> VmrPanelServices::pluginListView() {
  auto main = VmrGlobalVar::sharedVmrGlobalVar()->mainScrollView();
  return main ? main->pluginListView() : nullptr;
}

// Does nothing unless both the root scroll view and its left view exist, so it may be called
// before the plug-in center is built.
void VmrPanelServices::leftViewBackAnimation() {
  auto main = VmrGlobalVar::sharedVmrGlobalVar()->mainScrollView();
  if (main && main->leftView()) main->leftView()->leftviewBackAnimation();
}

// This and the following scroll methods hand the offset on as it came. The animation manager does
// the work, and no scroll state is kept in the services.
void VmrPanelServices::rightViewWillBeginDragging(platform::ui::Point offset) {
  manager()->rightViewWillBeginDragging(offset);
}

void VmrPanelServices::rightViewDidScroll(platform::ui::Point offset) { manager()->rightViewDidScroll(offset); }

void VmrPanelServices::rightViewBeginOrEndDecelerating(platform::ui::Point offset) {
  manager()->rightViewBeginOrEndDecelerating(offset);
}

void VmrPanelServices::showMainViewLeftDistance(platform::ui::Point offset) {
  manager()->showMainViewLeftDistance(offset);
}

void VmrPanelServices::showLeftTailAndRedPointAnimation() { manager()->showLeftTailAndRedPointAnimation(); }

void VmrPanelServices::resetCoverFlowViewWhenFoldAnimationStart() {
  manager()->resetCoverFlowViewWhenFoldAnimationStart();
}

void VmrPanelServices::foldMiddleViewWhenLeftViewVisiable() { manager()->foldMiddleViewWhenLeftViewVisiable(); }

void VmrPanelServices::bounceAnimation() { manager()->bounceAnimation(); }

bool VmrPanelServices::hasMessage() { return manager()->hasMessage(); }

// The optional is passed through untouched, so a caller has to tell an absent list from an empty
// one.
std::optional<std::vector<int>> VmrPanelServices::centerPageGuideAnimationTypes() {
  return VmrGuideAnimationServer::getCenterPageyGuideAnimationTypes();
}

bool VmrPanelServices::pluginGuideAnimationCondition() {
  return VmrNewPluginGuideAnimationManager::pluginGuideAnimationCondition();
}

// Goes to the shared guide manager, while the condition above is a static question that needs no
// instance.
void VmrPanelServices::queryCurrentAnimationView(const platform::Json& tilesInSight) {
  VmrNewPluginGuideAnimationManager::sharedVmrNewPluginGuideAnimationManager()->queryCurrentAnimationView(tilesInSight);
}

// The interface takes a plain View, so the tile type is recovered by a checked cast. A null
// pointer or a view of another class fails the cast and starts no guide animation.
void VmrPanelServices::doGuideAnimationWithPluginView(const std::shared_ptr<platform::ui::View>& pluginView) {
  if (auto tile = std::dynamic_pointer_cast<VmrPluginView>(pluginView))
    VmrNewPluginGuideAnimationView::doGuideAnimationWithPluginView(tile);
}
