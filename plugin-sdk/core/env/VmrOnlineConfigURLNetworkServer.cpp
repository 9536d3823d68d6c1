/*
 * Asks for the configuration at an address built from the settings, not from the stored copy, so a
 * download is possible before any copy exists.
 */
#include "plugin-sdk/core/env/VmrOnlineConfigURLNetworkServer.h"

#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/params/VmrParamTools.h"

std::optional<std::string> VmrOnlineConfigURLNetworkServer::getURLString() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestURLConfigPath();
}

std::optional<platform::Json> VmrOnlineConfigURLNetworkServer::getPostData() { return VmrParamTools::getCommonParam(); }
