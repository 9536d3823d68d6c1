#pragma once
// The stand-in of the outside analytics client: it records what it is told
// (sessions, events with labels and parameters, page timing, switches) so a
// host or a test can read it back. Nothing leaves the device.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform {

class AnalyticsClient {
 public:
  struct Session {
    std::string appKey;
    std::optional<std::string> channelId;
  };
  struct Event {
    std::string name;
    std::optional<std::string> label;
    Json parameters;  // null when none were given
    Json globals;     // the global key-value pairs attached at the time
  };
  struct PageMark {
    std::string page;
    bool begin;
    double wallTime;
  };
  struct Switches {
    bool debugLog = false;
    bool exceptionReport = false;
    bool signalReport = false;
    bool log = false;
  };

  static AnalyticsClient& shared();

  void setDebugLog(bool on);
  void setExceptionReportEnabled(bool on);
  void setSignalReportEnabled(bool on);
  void setLogEnabled(bool on);
  void setLocation(double latitude, double longitude);
  void sessionStarted(const std::string& appKey, const std::optional<std::string>& channelId);
  void trackEvent(const std::string& name, const std::optional<std::string>& label, const Json& parameters);
  void trackPage(const std::string& page, bool begin);
  void setGlobalKV(const std::string& key, const Json& value);
  void removeGlobalKV(const std::string& key);
  // The client's device identifier: the device's persistent identifier.
  std::string deviceID() const;

  // What was recorded.
  std::vector<Session> sessions() const;
  std::vector<Event> events() const;
  std::vector<PageMark> pages() const;
  Switches switches() const;
  std::optional<std::pair<double, double>> location() const;
  Json globals() const;

  void reset();

 private:
  AnalyticsClient() = default;
  mutable std::mutex mutex_;
  std::vector<Session> sessions_;
  std::vector<Event> events_;
  std::vector<PageMark> pages_;
  Switches switches_;
  std::optional<std::pair<double, double>> location_;
  Json globals_ = Json::object();
};

}  // namespace platform
