/*
 * Passes each of the four panel calls, with its arguments unchanged, to the static method of the
 * same name on VmrLoadingGameView. The object holds no state of its own, so every instance acts on
 * the same loading view.
 */
#include "plugin-sdk/web-container/overlays/VmrLoadingPanelSeam.h"

#include "plugin-sdk/web-container/overlays/VmrLoadingGameView.h"

void VmrLoadingPanelSeam::showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view,
                                                    bool haveCloseButton) {
  VmrLoadingGameView::showLoadingGameViewOnView(view, haveCloseButton);
}

void VmrLoadingPanelSeam::hideLoadingGameView() { VmrLoadingGameView::hideLoadingGameView(); }

void VmrLoadingPanelSeam::clearLoadingGameObjects() { VmrLoadingGameView::clearLoadingGameObjects(); }

void VmrLoadingPanelSeam::showNetworkTimeoutFloatView() { VmrLoadingGameView::showNetworkTimeoutFloatView(); }
