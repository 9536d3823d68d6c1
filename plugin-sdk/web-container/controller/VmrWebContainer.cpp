#include "plugin-sdk/web-container/controller/VmrWebContainer.h"

#include <memory>

#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"
#include "plugin-sdk/web-container/commands/VmrPageCommands.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/panelstandin/VmrPanelStandIn.h"

void VmrWebContainer::installDefaults() {
  VmrPanelSeam::install(std::make_shared<VmrPanelStandIn>());
  VmrOpenPluginViewTool::setPluginControllerMaker(
      [](const VmrOpenPluginViewTool::Item& item) -> VmrOpenPluginViewTool::Controller {
        VmrPanelSeam::shared()->clearLoadingGameObjects();
        auto container = VmrWebViewController::initWithAppModel(item, false);
        VmrGlobalVar::sharedVmrGlobalVar()->setWebViewController(container);
        return container;
      });
  VmrPageCommands::install();
}
