/*
 * Reads and writes the switch state in the standard user defaults under a single key.
 */
#include "plugin-sdk/core/switch/VmrSwitchDatabaseServer.h"

#include "platform/foundation/UserDefaults.h"

namespace {
constexpr const char* kStateKey = "kVelmoraSwitchKey";
}  // namespace

std::optional<std::string> VmrSwitchDatabaseServer::getVelmoraSwitchState() {
  auto value = platform::UserDefaults::standard()->objectForKey(kStateKey);
  // A stored value of another kind reads as nothing, which isVelmoraOpen takes as on.
  if (!value || !value->json() || !value->json()->is_string()) return std::nullopt;
  return value->json()->get<std::string>();
}

void VmrSwitchDatabaseServer::updateVelmoraSwitchState(const std::string& state) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setString(state, kStateKey);
  defaults->synchronize();
}
