#include "plugin-sdk/panel/main/VmrMainScrollView.h"

#include "platform/ui/Screen.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/main/VmrAnimationManager.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuView.h"

using namespace platform::ui;

class VmrMainScrollView::Delegate : public ScrollViewDelegate {
 public:
  void scrollViewDidScroll(ScrollView& scroll) override {
    VmrSubMenuView::menuViewExitAndDestory(true);
    VmrAnimationManager::sharedVmrAnimationManager()->mainScrollViewDidScroll(scroll.contentOffset());
  }
};

double VmrMainScrollView::visibleWidth() {
  const double width = Screen::mainScreen().bounds().width();
  return width > 735 ? 414 : width;
}

std::shared_ptr<VmrMainScrollView> VmrMainScrollView::initWithFrame(const Rect& frame) {
  auto main = std::make_shared<VmrMainScrollView>(frame);
  const double v = visibleWidth();
  main->setPagingEnabled(true);
  main->setBounces(false);
  main->setShowsHorizontalScrollIndicator(false);
  main->setContentSize(Size{2 * v, frame.height()});
  main->delegate_ = std::make_shared<Delegate>();
  main->setDelegate(main->delegate_);
  VmrGlobalVar::sharedVmrGlobalVar()->setMainScrollView(main);
  main->pluginListView_ = VmrPluginListView::initWithFrame(Rect(v, 0, v, frame.height()));
  main->addSubview(main->pluginListView_);
  main->setContentOffset(Point{v, 0});
  return main;
}

bool VmrMainScrollView::isShowLeftView() const { return contentOffset().x <= 0; }

bool VmrMainScrollView::isMainScrollOnMainScreen() const { return contentOffset().x >= visibleWidth(); }

void VmrMainScrollView::scrollToVelmoraHomePage() {
  pluginListView_->setBackgroundAlpha(0);
  pluginListView_->scrollToHomePage();
}
