#pragma once
// The signature component's questions about the device: the model name from
// the kernel's "hw.machine" value (the device profile's machine text), phone
// or not and which phone generation, the system version, and the screen
// rectangle a full-screen view is laid out in for the current orientation.
//
// Without state; callers make one for each question. The rectangle rules
// follow the system's history: below major version 8 the screen's bounds do
// not turn with the interface, so the rectangle is turned by the status-bar
// orientation; from version 9 on a tablet the rectangle used during a
// rotation is exchanged. Orientations are the platform's numbers (1 and 2
// portrait, 3 and 4 landscape). Main thread.
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

class DeviceInfo {
 public:
  static std::shared_ptr<DeviceInfo> create() { return std::make_shared<DeviceInfo>(); }

  // "iPhone7" for "iPhone7,2": the machine text (at most 255 bytes) up to its first ",".
  std::string getDeviceName() const;
  // The main screen's bounds, as they are.
  platform::ui::Rect getDeviceScreen() const;
  // The system version text, e.g. "8.1.2".
  std::string getIosVersion() const;
  // 1 for a phone, 0 otherwise.
  int getDeviceType() const;
  // The digit right after "iPhone" (so "iPhone10" gives 1); 0 when not a phone.
  int getDeviceVersion() const;

  // The full-screen rectangle by system version and status-bar orientation;
  // the arguments have no effect.
  platform::ui::Rect getXssScreenOri(long value, long orientation) const;
  platform::ui::Rect getXssScreen(long value) const;
  // That rectangle during a rotation: exchanged on tablets from version 9 on.
  platform::ui::Rect getXssScreenOri2(long value, long orientation) const;
  platform::ui::Rect getXssScreen2(long value) const;
  // The screen's bounds turned to an orientation: portrait for 1 and 2,
  // landscape for any other value.
  platform::ui::Rect getXssScreenChange(long orientation) const;

  // The interface idiom the component tests: 1 for a tablet, 0 for a phone.
  static int interfaceIdiom();
  // The system's numeric comparison of version texts (runs of digits compared
  // as numbers): below zero, zero or above zero.
  static int compareNumerically(const std::string& a, const std::string& b);
};
