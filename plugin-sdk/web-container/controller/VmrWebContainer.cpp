/*
 * Keeps one replaceable, process-wide function that turns a plug-in item into its controller;
 * installDefaults() sets the standard one and installs the page commands, and
 * makePluginController() runs whichever was set last.
 */
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"

#include <mutex>

#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/commands/VmrPageCommands.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

namespace {

struct Maker {
  std::mutex mutex;
  VmrWebContainer::ControllerMaker maker;
};

// Never destroyed: it is a setting of the process.
Maker& maker() {
  static auto* held = new Maker();
  return *held;
}

}  // namespace

void VmrWebContainer::installDefaults() {
  setPluginControllerMaker([](const Item& item) -> Controller {
    VmrPanelSeam::shared()->clearLoadingGameObjects();
    auto container = VmrWebViewController::initWithAppModel(item, false);
    VmrGlobalVar::sharedVmrGlobalVar()->setWebViewController(container);
    return container;
  });
  VmrPageCommands::install();
}

void VmrWebContainer::setPluginControllerMaker(ControllerMaker controllerMaker) {
  std::lock_guard<std::mutex> lock(maker().mutex);
  maker().maker = std::move(controllerMaker);
}

VmrWebContainer::Controller VmrWebContainer::makePluginController(const Item& item) {
  ControllerMaker make;
  {
    std::lock_guard<std::mutex> lock(maker().mutex);
    make = maker().maker;
  }
  // Runs on the copy after the lock is released, so a maker may itself call
  // setPluginControllerMaker() without deadlocking on the non-recursive mutex. Before a maker is
  // set the result is null.
  return make ? make(item) : nullptr;
}
