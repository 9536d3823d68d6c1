/*
 * Opening runs from item to container to presenter, and each step that yields nothing ends it
 * before any shared state changes. Only then are the item and container recorded in VmrGlobalVar,
 * the container pushed on the stack that closePluginView() pops, and the page presented.
 */
#include "plugin-sdk/web-container/controller/VmrPluginOpener.h"

#include "platform/ui/Window.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/plugin-center/models/VmrPluginListItem.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

void VmrPluginOpener::openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool isNeedBackLogin) {
  openWebViewWithPluginModel(item, VmrGlobalVar::sharedVmrGlobalVar()->superController(), isNeedBackLogin);
}

void VmrPluginOpener::openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item,
                                                 const std::shared_ptr<platform::ui::ViewController>& controller,
                                                 bool) {
  auto container = std::dynamic_pointer_cast<VmrWebViewController>(getPluginControllerWithVmrPluginModel(item));
  // Also ends here for a null item or an empty url, as casting a null pointer gives null.
  if (!container) return;
  auto presenter = controller;
  if (!presenter) {
    auto window = platform::ui::Application::shared().keyWindow();
    presenter = window ? window->rootViewController() : nullptr;
  }
  if (!presenter) {
    VMR_LOG("no controller to present the plug-in page on");
    return;
  }
  // Recorded before presenting, so code that runs during the presentation already finds this
  // plug-in as the open one.
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setPluginListItem(item);
  state->setWebViewController(container);
  presentedViewControllers().push_back(container);
  presenter->presentViewController(container, false);
}

void VmrPluginOpener::closePluginView() {
  auto& presented = presentedViewControllers();
  // The check is needed because pop_back on an empty vector is undefined; closing with nothing
  // open does nothing.
  if (!presented.empty()) presented.pop_back();
}

std::shared_ptr<platform::ui::ViewController> VmrPluginOpener::getPluginControllerWithVmrPluginModel(
    const std::shared_ptr<VmrPluginListItem>& item) {
  if (!item || item->url.empty()) {
    VMR_LOG("a plug-in without address does not open");
    return nullptr;
  }
  return VmrWebViewController::initWithAppModel(item, false);
}
