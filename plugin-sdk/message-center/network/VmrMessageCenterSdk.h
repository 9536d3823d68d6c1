#pragma once
// The pull URL of the message center (request action 3). A setting until the
// SDK's environments resolve request URLs from the downloaded request
// configuration; then pullUrl answers that resolution. Safe from any thread.
#include <string>

class VmrMessageCenterSdk {
 public:
  // The pull URL ("" when none is known).
  static std::string pullUrl();
  static void setPullUrl(const std::string& url);
};
