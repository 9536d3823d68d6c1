#pragma once
// Whether the SDK is switched on: the stored switch state "kVelmoraSwitchKey"
// is off only when it is "N" in any letter case; anything else, nothing
// included, is on.
class VmrSwitchManager {
 public:
  static bool isVelmoraOpen();
};
