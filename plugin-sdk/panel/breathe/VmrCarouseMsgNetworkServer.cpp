/*
 * Supplies the request's two specifics, address and post body, both asked from shared helpers at
 * call time, so the class adds no state.
 */
#include "plugin-sdk/panel/breathe/VmrCarouseMsgNetworkServer.h"

#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/params/VmrParamTools.h"

std::optional<std::string> VmrCarouseMsgNetworkServer::getURLString() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kGetBlueOperationMsg);
}

std::optional<platform::Json> VmrCarouseMsgNetworkServer::getPostData() { return VmrParamTools::getCommonParam(); }
