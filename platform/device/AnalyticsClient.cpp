/*
 * Keeps an in-memory record of analytics calls behind one mutex. The setters and track calls
 * change or append to the record, and the getters hand back copies, so a reader can go through a
 * result while other threads keep recording. Global key-value pairs are shared state: trackEvent
 * attaches the current set to the event it appends, so they must be set before the events that
 * should carry them.
 */
#include "platform/device/AnalyticsClient.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/ProcessServices.h"

namespace platform {

AnalyticsClient& AnalyticsClient::shared() {
  // The object is never deleted, so the raw pointer held by the registered reset stays valid and
  // references from shared() survive a reset. The static initialiser runs once, which also
  // registers the reset only once.
  static AnalyticsClient* client = [] {
    auto* made = new AnalyticsClient();
    ProcessServices::add([made] { made->reset(); });
    return made;
  }();
  return *client;
}

void AnalyticsClient::setDebugLog(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  switches_.debugLog = on;
}

void AnalyticsClient::setExceptionReportEnabled(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  switches_.exceptionReport = on;
}

void AnalyticsClient::setSignalReportEnabled(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  switches_.signalReport = on;
}

void AnalyticsClient::setLogEnabled(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  switches_.log = on;
}

void AnalyticsClient::setLocation(double latitude, double longitude) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Stored as a pair under one lock, so a reader cannot see a new latitude with an old longitude.
  location_ = std::make_pair(latitude, longitude);
}

void AnalyticsClient::sessionStarted(const std::string& appKey, const std::optional<std::string>& channelId) {
  std::lock_guard<std::mutex> lock(mutex_);
  sessions_.push_back({appKey, channelId});
}

void AnalyticsClient::trackEvent(const std::string& name, const std::optional<std::string>& label,
                                 const Json& parameters) {
  std::lock_guard<std::mutex> lock(mutex_);
  // If global "a" is 1 now and becomes 2 later, this event still shows 1.
  events_.push_back({name, label, parameters, globals_});
}

void AnalyticsClient::trackPage(const std::string& page, bool begin) {
  // The time is taken before waiting for the lock, so contention does not shift it; marks from
  // different threads may therefore be stored slightly out of time order.
  double now = clock::wallNow();
  std::lock_guard<std::mutex> lock(mutex_);
  pages_.push_back({page, begin, now});
}

void AnalyticsClient::setGlobalKV(const std::string& key, const Json& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  globals_[key] = value;
}

void AnalyticsClient::removeGlobalKV(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  globals_.erase(key);
}

std::string AnalyticsClient::deviceID() const { return DeviceProfile::deviceIdentifier(); }

std::vector<AnalyticsClient::Session> AnalyticsClient::sessions() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sessions_;
}

std::vector<AnalyticsClient::Event> AnalyticsClient::events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

std::vector<AnalyticsClient::PageMark> AnalyticsClient::pages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pages_;
}

AnalyticsClient::Switches AnalyticsClient::switches() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return switches_;
}

std::optional<std::pair<double, double>> AnalyticsClient::location() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return location_;
}

Json AnalyticsClient::globals() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return globals_;
}

void AnalyticsClient::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  sessions_.clear();
  events_.clear();
  pages_.clear();
  switches_ = Switches{};
  location_.reset();
  // An empty object rather than null, the same state a new client starts with.
  globals_ = Json::object();
}

}  // namespace platform
