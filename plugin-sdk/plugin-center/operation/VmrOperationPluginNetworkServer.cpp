#include "plugin-sdk/plugin-center/operation/VmrOperationPluginNetworkServer.h"

#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/params/VmrParamTools.h"

std::optional<std::string> VmrOperationPluginNetworkServer::getURLString() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kGetOperationMagnet);
}

std::optional<platform::Json> VmrOperationPluginNetworkServer::getPostData() {
  platform::Json params = VmrParamTools::getCommonParam();
  params["command"] = "magneticPostOperation";
  params["pluginId"] = pluginId_;
  return params;
}
