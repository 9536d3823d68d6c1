#pragma once
// The panel's services in the least form the web container needs: the
// shared loading view (VmrLoadingGameView); the rest of the panel stays the
// empty default. Installed by VmrWebContainer::installDefaults until the
// panel brings its own. Main thread.
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"

class VmrLoadingPanelSeam : public VmrPanelSeam {
 public:
  void showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view, bool haveCloseButton) override;
  void hideLoadingGameView() override;
  void clearLoadingGameObjects() override;
  void showNetworkTimeoutFloatView() override;
};
