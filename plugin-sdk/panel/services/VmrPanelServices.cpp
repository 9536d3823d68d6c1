/*
 * Connects the panel seam to the concrete scroll view and loading view. The scroll view is created
 * here but handed out as a plain view, so each later call that receives one converts it back
 * through panel() before using it. The loading calls take no such view: they go to the static
 * functions of VmrLoadingGameView or to the instance held in the global state.
 */
#include "plugin-sdk/panel/services/VmrPanelServices.h"

#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"

namespace {

// The panel's scroll view, when `view` is one (the core hands back what it was given).
VmrMainScrollView* panel(platform::ui::View& view) { return dynamic_cast<VmrMainScrollView*>(&view); }

}  // namespace

void VmrPanelServices::install() { VmrPanelSeam::install(std::make_shared<VmrPanelServices>()); }

std::shared_ptr<platform::ui::View> VmrPanelServices::createMainScrollView(const platform::ui::Rect& frame) {
  return VmrMainScrollView::initWithFrame(frame);
}

// A view of another class makes panel() return null: the questions then answer false and the
// commands do nothing, except for the click test, which has its own fallback.
bool VmrPanelServices::isScrolling(platform::ui::View& mainScrollView) {
  auto main = panel(mainScrollView);
  return main && main->isScrolling();
}

void VmrPanelServices::scrollToVelmoraHomePage(platform::ui::View& mainScrollView) {
  if (auto main = panel(mainScrollView)) main->scrollToVelmoraHomePage();
}

bool VmrPanelServices::hasBreathView(platform::ui::View& mainScrollView) {
  auto main = panel(mainScrollView);
  return main && main->breathView();
}

bool VmrPanelServices::isShowLeftView(platform::ui::View& mainScrollView) {
  auto main = panel(mainScrollView);
  return main && main->isShowLeftView();
}

bool VmrPanelServices::shouldLoseClickAtPointInside(platform::ui::View& mainScrollView, platform::ui::Point point) {
  auto main = panel(mainScrollView);
  // For a foreign view the seam's default decides. The class name in front is needed: without it
  // the virtual call would come back to this method and recurse without end.
  return main ? main->shouldLoseClickAtPointInside(point) : VmrPanelSeam::shouldLoseClickAtPointInside(mainScrollView, point);
}

void VmrPanelServices::animationUp(platform::ui::View& mainScrollView) {
  if (auto main = panel(mainScrollView)) main->animationUp();
}

void VmrPanelServices::animationDown(platform::ui::View& mainScrollView) {
  if (auto main = panel(mainScrollView)) main->animationDown();
}

void VmrPanelServices::showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view,
                                                 bool haveCloseButton) {
  VmrLoadingGameView::showLoadingGameViewOnView(view, haveCloseButton);
}

void VmrPanelServices::hideLoadingGameView() { VmrLoadingGameView::hideLoadingGameView(); }

void VmrPanelServices::clearLoadingGameObjects() { VmrLoadingGameView::clearLoadingGameObjects(); }

void VmrPanelServices::showNetworkTimeoutFloatView() { VmrLoadingGameView::showNetworkTimeoutFloatView(); }

std::shared_ptr<platform::ui::View> VmrPanelServices::sharedLoadingGameView() {
  return VmrGlobalVar::sharedVmrGlobalVar()->loadingGameView();
}

void VmrPanelServices::setLoadingGameViewComplete() {
  // Without a current loading view there is nothing to mark, and the call has no effect.
  if (auto loading = VmrGlobalVar::sharedVmrGlobalVar()->loadingGameView()) loading->setIsLoadingComplete(true);
}

std::shared_ptr<platform::ui::View> VmrPanelServices::contentLoadingView(const platform::ui::Rect& frame,
                                                                         const std::string& content,
                                                                         bool isNeedEnterGame,
                                                                         std::function<void()> closed) {
  // Unlike the shared loading view, each call builds a new one that the caller receives. The
  // closed callback is moved into it before it is returned, so it is in place before the caller
  // can show the view.
  auto view = VmrLoadingGameView::initWithFrame(frame, content, isNeedEnterGame);
  view->setHiddenLoadingViewBlock(std::move(closed));
  return view;
}
