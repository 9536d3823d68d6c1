#pragma once
// The host's token delegate: told the device token (lower-case hex) once the
// platform gave it.
#include <string>

class DeviceTokenDelegate {
 public:
  virtual ~DeviceTokenDelegate() = default;
  virtual void didReciveDeviceToken(const std::string& deviceToken) = 0;
};
