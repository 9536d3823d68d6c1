#pragma once
// The stored switches: the state "kVelmoraSwitchKey" ("Y" or "N") and the
// date of the last accepted fault-tolerance answer
// ("MistakeSwitchConfigRequestDate"); each write is synchronised at once.
#include <optional>
#include <string>

#include "plugin-sdk/core/request/VmrUserDefaultsDateServer.h"

class VmrSwitchDatabaseServer : public VmrUserDefaultsDateServer {
 public:
  VmrSwitchDatabaseServer() : VmrUserDefaultsDateServer("MistakeSwitchConfigRequestDate") {}

  // The stored state when it is a text.
  static std::optional<std::string> getVelmoraSwitchState();
  static void updateVelmoraSwitchState(const std::string& state);
};
