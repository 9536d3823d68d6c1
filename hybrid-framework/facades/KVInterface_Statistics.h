#pragma once
// Analytics through the outside analytics client, one operation each.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class KVInterface_Statistics {
 public:
  static void openDebugLog(bool on);
  static std::string getDeviceID();
  static void setExceptionReportEnabled(bool on);
  static void setSignalReportEnabled(bool on);
  static void setLogEnabled(bool on);
  static void setLatitude(double latitude, double longitude);
  static void sessionStarted(const std::string& appKey);
  static void sessionStarted(const std::string& appKey, const std::string& channelId);
  static void trackEvent(const std::string& event);
  static void trackEvent(const std::string& event, const std::string& label);
  static void trackEvent(const std::string& event, const std::string& label, const platform::Json& parameters);
  static void trackPageBegin(const std::string& page);
  static void trackPageEnd(const std::string& page);
  static void setGlobalKV(const std::string& key, const platform::Json& value);
  static void removeGlobalKV(const std::string& key);
};
