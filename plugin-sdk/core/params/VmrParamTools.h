#pragma once
// The parameters every server request of the SDK carries, and a few values of
// the host application's bundle. Stateless; safe from any thread.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class VmrParamTools {
 public:
  // A new dictionary of the six common fields (callers add their own):
  // "deviceId", "deviceType", "osVersion", "appVersion", "sdkVersion" and
  // "appId"; a field whose source is missing or empty holds "".
  static platform::Json getCommonParam();
  // "ios_" and the model name of the device's machine identifier ("unknow"
  // for identifiers the table does not know, simulators included).
  static std::string getDeviceName();
  // The host bundle's "CFBundleShortVersionString", else its "CFBundleVersion".
  static std::string getAppVersion();
  // The host bundle's "KDropAppID": the message center's application id.
  static std::optional<std::string> getMessageCenterAppId();
  // The host bundle's "CFBundleDisplayName".
  static std::optional<std::string> getAppName();
};
