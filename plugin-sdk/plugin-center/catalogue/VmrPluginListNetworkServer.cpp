#include "plugin-sdk/plugin-center/catalogue/VmrPluginListNetworkServer.h"

#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"

std::optional<std::string> VmrPluginListNetworkServer::getURLString() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kGetPluginList);
}

std::optional<platform::Json> VmrPluginListNetworkServer::getPostData() {
  platform::Json params = VmrParamTools::getCommonParam();
  params["dataVersion"] = VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer()->dataVersion().value_or("");
  return params;
}
