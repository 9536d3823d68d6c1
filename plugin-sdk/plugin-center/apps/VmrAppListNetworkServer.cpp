/*
 * Supplies the address and the body of the app list request: the address is looked up by action,
 * the body extends the common parameters.
 */
#include "plugin-sdk/plugin-center/apps/VmrAppListNetworkServer.h"

#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/params/VmrParamTools.h"

std::optional<std::string> VmrAppListNetworkServer::getURLString() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kGetAppLoadingList);
}

std::optional<platform::Json> VmrAppListNetworkServer::getPostData() {
  platform::Json params = VmrParamTools::getCommonParam();
  params["bizSerNo"] = "";
  return params;
}
