#include "plugin-sdk/panel/services/VmrPanelServices.h"

#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"

void VmrPanelServices::showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view,
                                                 bool haveCloseButton) {
  VmrLoadingGameView::showLoadingGameViewOnView(view, haveCloseButton);
}

void VmrPanelServices::hideLoadingGameView() { VmrLoadingGameView::hideLoadingGameView(); }

void VmrPanelServices::clearLoadingGameObjects() { VmrLoadingGameView::clearLoadingGameObjects(); }

void VmrPanelServices::showNetworkTimeoutFloatView() { VmrLoadingGameView::showNetworkTimeoutFloatView(); }
