#include "plugin-sdk/web-container/controller/VmrWebContainer.h"

#include <memory>

#include "plugin-sdk/web-container/controller/VmrPluginOpener.h"
#include "plugin-sdk/web-container/overlays/VmrLoadingPanelSeam.h"

void VmrWebContainer::installDefaults() {
  VmrPluginCenterSeam::install(std::make_shared<VmrPluginOpener>());
  VmrPanelSeam::install(std::make_shared<VmrLoadingPanelSeam>());
}
