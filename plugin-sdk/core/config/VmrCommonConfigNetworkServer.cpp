/*
 * Asks for the common configuration under its own action; without a readable request
 * configuration, or with no entry for the action, there is no URL to post to.
 */
#include "plugin-sdk/core/config/VmrCommonConfigNetworkServer.h"

#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/params/VmrParamTools.h"

std::optional<std::string> VmrCommonConfigNetworkServer::getURLString() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kGetGenericCfg);
}

std::optional<platform::Json> VmrCommonConfigNetworkServer::getPostData() {
  platform::Json params = VmrParamTools::getCommonParam();
  params["command"] = "initialConfig";
  return params;
}
