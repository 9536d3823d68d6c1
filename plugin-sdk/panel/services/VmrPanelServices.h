#pragma once
// What the panel offers the SDK core and the web container behind the
// panel's seam: the shared loading view with its tap game
// (VmrLoadingGameView's class operations). The parts the panel does not
// bring yet keep the seam's empty defaults (a stand-in may add them). Main
// thread.
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"

class VmrPanelServices : public VmrPanelSeam {
 public:
  void showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view, bool haveCloseButton) override;
  void hideLoadingGameView() override;
  void clearLoadingGameObjects() override;
  void showNetworkTimeoutFloatView() override;
};
