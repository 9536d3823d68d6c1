#pragma once
// What the panel offers the SDK core and the web container behind the
// panel's seam: its root scroll view (VmrMainScrollView, with the host's
// operations on it) and the shared loading view with its tap game
// (VmrLoadingGameView's class operations). The parts the panel does not
// bring yet keep the seam's empty defaults (a stand-in may add them). Main
// thread.
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"

class VmrPanelServices : public VmrPanelSeam {
 public:
  std::shared_ptr<platform::ui::View> createMainScrollView(const platform::ui::Rect& frame) override;
  bool isScrolling(platform::ui::View& mainScrollView) override;
  void scrollToVelmoraHomePage(platform::ui::View& mainScrollView) override;
  bool hasBreathView(platform::ui::View& mainScrollView) override;
  bool isShowLeftView(platform::ui::View& mainScrollView) override;
  bool shouldLoseClickAtPointInside(platform::ui::View& mainScrollView, platform::ui::Point point) override;
  void animationUp(platform::ui::View& mainScrollView) override;
  void animationDown(platform::ui::View& mainScrollView) override;

  void showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view, bool haveCloseButton) override;
  void hideLoadingGameView() override;
  void clearLoadingGameObjects() override;
  void showNetworkTimeoutFloatView() override;
};
