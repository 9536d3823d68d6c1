/*
 * Passes the throttle date straight to the shared user defaults, with no copy in memory, so
 * servers with the same key share it.
 */
#include "plugin-sdk/core/request/VmrUserDefaultsDateServer.h"

#include "platform/foundation/UserDefaults.h"

std::optional<double> VmrUserDefaultsDateServer::requestDataDate() {
  return platform::UserDefaults::standard()->dateForKey(dateKey_);
}

void VmrUserDefaultsDateServer::updateRequestDataDate(double secondsSince1970) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setDate(secondsSince1970, dateKey_);
  defaults->synchronize();
}
