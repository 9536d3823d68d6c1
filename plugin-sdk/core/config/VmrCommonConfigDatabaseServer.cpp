#include "plugin-sdk/core/config/VmrCommonConfigDatabaseServer.h"

#include "platform/foundation/UserDefaults.h"

std::optional<double> VmrCommonConfigDatabaseServer::requestDataDate() {
  return platform::UserDefaults::standard()->dateForKey("VelmoraRequestConfigDate");
}

void VmrCommonConfigDatabaseServer::updateRequestDataDate(double secondsSince1970) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setDate(secondsSince1970, "VelmoraRequestConfigDate");
  defaults->synchronize();
}
