/*
 * Builds the request's address and form afresh on each call.
 */
#include "plugin-sdk/core/switch/VmrMistakeSwitchNetworkServer.h"

#include "hybrid-framework/facades/KVInterface_Statistics.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/params/VmrParamTools.h"

std::optional<std::string> VmrMistakeSwitchNetworkServer::getURLString() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kIsOpen);
}

std::optional<platform::Json> VmrMistakeSwitchNetworkServer::getPostData() {
  platform::Json params = VmrParamTools::getCommonParam();
  // Set after the common parameters are fetched, so these two values replace entries of the same
  // name there.
  params["txtDeviceId"] = KVInterface_Statistics::getDeviceID();
  params["enable"] = "Y";
  return params;
}
