#include "plugin-sdk/web-container/commands/host/VmrWebPluginInvokeHostAppContent.h"

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Types.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/bridge/VmrPageCall.h"

using platform::Json;

namespace {

std::optional<VmrPageCall>& waiting() {
  static auto* call = [] {
    auto* made = new std::optional<VmrPageCall>();
    platform::ProcessServices::add([made] { made->reset(); });
    return made;
  }();
  return *call;
}

}  // namespace

std::shared_ptr<VmrWebPluginInvokeHostAppContent> VmrWebPluginInvokeHostAppContent::create() {
  return std::make_shared<VmrWebPluginInvokeHostAppContent>();
}

void VmrWebPluginInvokeHostAppContent::setWaitingRequest(const VmrPageCall& call) {
  waiting() = call;
  VmrGlobalVar::sharedVmrGlobalVar()->setWebviewArgs(call.arguments());
}

bool VmrWebPluginInvokeHostAppContent::hasWaitingRequest() { return waiting().has_value(); }

std::string VmrWebPluginInvokeHostAppContent::successAnswer(const Json& backPargram) {
  const std::string text = backPargram.is_null() ? std::string("success") : platform::value::stringValue(backPargram);
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void VmrWebPluginInvokeHostAppContent::hostAppBackToH5(std::int32_t type, const Json& backPargram) {
  std::optional<VmrPageCall> call = std::move(waiting());
  waiting().reset();
  VmrGlobalVar::sharedVmrGlobalVar()->setWebviewArgs(nullptr);
  if (!call) return;
  if (type == 0) return call->succeed(successAnswer(backPargram));
  if (type == 1 || type == 2)
    call->failWithObject({{"code", kFailureCode}, {"message", backPargram.is_string() ? backPargram : Json("")}});
}
