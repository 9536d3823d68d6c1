#pragma once
// Reachability and the radio access technology, as the device profile states
// them. With the status NotReachable every load fails with
// errc::kNotConnectedToInternet without touching the network.
//
// A monitor reports the status once on the main queue after startMonitoring,
// then again on the main queue each time the status or the radio changes
// through setStatus (or after notifyChanged when the device profile was
// replaced directly).
#include <functional>
#include <memory>
#include <string>

namespace platform::net {

// Numbered as the platform's reachability status.
enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

class Reachability {
 public:
  static NetworkStatus currentStatus();
  static bool isReachable() { return currentStatus() != NetworkStatus::NotReachable; }
  // The radio access technology name ("CTRadioAccessTechnologyLTE", ...);
  // empty when the device has no cellular service.
  static std::string currentRadioAccessTechnology();

  // Changes the device profile's reachability (and radio, when not empty) and
  // tells every monitor. Tests and the application's settings use it.
  static void setStatus(NetworkStatus status, const std::string& radioAccessTechnology = "");
  // Tells monitors to compare with the device profile again.
  static void notifyChanged();

  // "WiFi", "WWAN" or "NotReachable".
  static std::string statusName(NetworkStatus status);
};

// Use a monitor from the main thread.
class ReachabilityMonitor : public std::enable_shared_from_this<ReachabilityMonitor> {
 public:
  using Handler = std::function<void(NetworkStatus status, const std::string& radioAccessTechnology)>;

  static std::shared_ptr<ReachabilityMonitor> create();
  ~ReachabilityMonitor();

  // Runs on the main queue after each change while monitoring.
  void setChangeHandler(Handler handler);
  void startMonitoring();
  void stopMonitoring();
  bool isMonitoring() const;
  NetworkStatus status() const { return Reachability::currentStatus(); }

 private:
  ReachabilityMonitor() = default;
  friend class Reachability;
  void check();

  Handler handler_;
  bool monitoring_ = false;
  NetworkStatus lastStatus_ = NetworkStatus::NotReachable;
  std::string lastRadio_;
};

}  // namespace platform::net
