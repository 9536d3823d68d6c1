#pragma once
// The device and location page commands:
// - "getCurrentPosition": one location fix (KVInterface_GPS);
// - "getDeviceId": the device identifier (KVInterface_GetDeviceId);
// - "setScreenBrightness" {"action"}: 0 remembers the screen's brightness
//   (VmrGlobalVar screenBrightValue) and sets it to full, any other value
//   sets the remembered brightness back; "setScreenBrightness---Success".
//
// Deviation: restoring while nothing was remembered leaves the brightness as
// it is (the plain rule would set 0, a dark screen).
//
// addCommands registers them (VmrPageCommands registers every group). Main
// thread.
class VmrDeviceCommands {
 public:
  static constexpr const char* kBrightnessSuccess = "setScreenBrightness---Success";

  static void addCommands();
  // Whether a brightness is remembered for restoring.
  static bool hasRememberedBrightness();
};
