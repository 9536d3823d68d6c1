#pragma once
// Whether the SDK is switched on: the stored switch state "kVelmoraSwitchKey"
// is off only when it is "N" in any letter case; anything else, nothing
// included, is on.
class VmrSwitchManager {
 public:
  static constexpr const char* kSwitchNotification = "VelmoraSwitchConfigNotification";

  static bool isVelmoraOpen();
  // Posts "VelmoraSwitchConfigNotification" (no object) later on the main queue.
  static void postSwitchNotification();
};
