/*
 * Asks the shared environment tools for the address on each call, keeping no copy.
 */
#include "plugin-sdk/core/switch/VmrDisasterSwitchNetworkServer.h"

#include "plugin-sdk/core/env/VmrEnvTools.h"

std::optional<std::string> VmrDisasterSwitchNetworkServer::getURLString() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kVelmoraConfigIos);
}
