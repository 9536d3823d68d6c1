/*
 * Keeps the context of the page's latest picture request and sends the answer back through the
 * bridge. keep() stores the context, while the function names are read from VmrGlobalVar when an
 * answer is sent, so clearing those names takes effect even after keep().
 */
#include "plugin-sdk/web-container/picture/VmrPictureCallbacks.h"

#include "platform/foundation/ProcessServices.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"

namespace {

VmrRequestContext& kept() {
  // Made on first use and never deleted; the registered reset overwrites the object in place, so
  // references to it stay valid.
  static VmrRequestContext* context = [] {
    auto* made = new VmrRequestContext();
    platform::ProcessServices::add([made] { *made = VmrRequestContext(); });
    return made;
  }();
  return *context;
}

}  // namespace

void VmrPictureCallbacks::keep(const VmrRequestContext& context) { kept() = context; }

VmrRequestContext VmrPictureCallbacks::context() {
  // A copy, so filling in the names leaves the kept context unchanged.
  VmrRequestContext context = kept();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  context.successFunction = state->takePictureSuccess();
  context.failureFunction = state->takePictureError();
  return context;
}

void VmrPictureCallbacks::succeed(const std::string& answer) {
  const auto target = context();
  VmrWebViewBridge::sharedVmrWebViewBridge()->sendResponseToHTMLWithResult(answer, target.successFunction, target);
}

void VmrPictureCallbacks::fail(const std::string& answer) {
  const auto target = context();
  VmrWebViewBridge::sharedVmrWebViewBridge()->sendResponseToHTMLWithResult(answer, target.failureFunction, target);
}
