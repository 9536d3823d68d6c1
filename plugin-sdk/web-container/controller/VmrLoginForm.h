#pragma once
// The login form that the first request of a plug-in page carries when the
// plug-in needs a login: the host's ticket, a signature with its time stamp
// and the common device and application values, each percent-encoded, in
// the fixed order "SSOTicket", "SHA1Value", "timestamp", "deviceId",
// "deviceType", "osVersion", "velMoraSdkVersion", "appId", "appVersion"
// (a missing or empty value gives an empty one). The body is a secret: it is
// never logged. Main thread.
#include <string>

#include "platform/net/URLRequest.h"

class VmrLoginForm {
 public:
  // The form body, with a new signature.
  static std::string body();
  // Makes the request a POST of the body as UTF-8, with "Content-Length" (its
  // byte count in decimal) and "Content-Type" "application/x-www-form-urlencoded".
  static void apply(platform::net::URLRequest& request);
};
