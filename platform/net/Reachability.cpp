/*
 * Translates the device profile's network state into the platform's status values and tells
 * monitors when it changes. A change goes from setStatus into the profile, then through
 * notifyChanged to a task on the main run loop for each live monitor, where check compares the
 * profile with what that monitor last saw. The mutex covers the list of monitors, not their
 * fields, which is why handlers and comparisons stay on the main thread.
 */
#include "platform/net/Reachability.h"

#include <mutex>
#include <vector>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"

namespace platform::net {
namespace {

// Holds weak references, so being listed does not keep a monitor alive; expired ones are removed
// during notifyChanged.
struct Monitors {
  std::mutex mutex;
  std::vector<std::weak_ptr<ReachabilityMonitor>> list;
};

Monitors& monitors() {
  static Monitors* m = [] {
    auto* created = new Monitors();
    // After a start-over the list is empty, and a monitor created earlier is no longer told of
    // changes, even if its owner still holds it.
    ProcessServices::add([created] {
      std::lock_guard<std::mutex> lock(created->mutex);
      created->list.clear();
    });
    return created;
  }();
  return *m;
}

NetworkStatus fromProfile(DeviceProfile::Reachability r) {
  switch (r) {
    case DeviceProfile::Reachability::WiFi: return NetworkStatus::ReachableViaWiFi;
    case DeviceProfile::Reachability::Cellular: return NetworkStatus::ReachableViaWWAN;
    case DeviceProfile::Reachability::None: break;
  }
  return NetworkStatus::NotReachable;
}

DeviceProfile::Reachability toProfile(NetworkStatus s) {
  switch (s) {
    case NetworkStatus::ReachableViaWiFi: return DeviceProfile::Reachability::WiFi;
    case NetworkStatus::ReachableViaWWAN: return DeviceProfile::Reachability::Cellular;
    case NetworkStatus::NotReachable: break;
  }
  return DeviceProfile::Reachability::None;
}

}  // namespace

NetworkStatus Reachability::currentStatus() { return fromProfile(DeviceProfile::current().reachability); }

std::string Reachability::currentRadioAccessTechnology() { return DeviceProfile::current().radioAccessTechnology; }

void Reachability::setStatus(NetworkStatus status, const std::string& radioAccessTechnology) {
  DeviceProfile profile = DeviceProfile::current();
  profile.reachability = toProfile(status);
  // An empty name keeps the radio the profile already has, so this call cannot clear it.
  if (!radioAccessTechnology.empty()) profile.radioAccessTechnology = radioAccessTechnology;
  DeviceProfile::setCurrent(profile);
  notifyChanged();
}

void Reachability::notifyChanged() {
  // Strong references gathered under the lock keep these monitors alive until their tasks are
  // posted, which happens after the unlock.
  std::vector<std::shared_ptr<ReachabilityMonitor>> live;
  {
    auto& m = monitors();
    std::lock_guard<std::mutex> lock(m.mutex);
    for (auto it = m.list.begin(); it != m.list.end();) {
      if (auto monitor = it->lock()) {
        live.push_back(monitor);
        ++it;
      } else {
        it = m.list.erase(it);
      }
    }
  }
  for (auto& monitor : live) {
    // The task holds the monitor weakly: one released before the main loop gets to it is skipped,
    // not kept alive by the queue.
    std::weak_ptr<ReachabilityMonitor> weak = monitor;
    RunLoop::main().post([weak] {
      if (auto m = weak.lock()) m->check();
    });
  }
}

std::string Reachability::statusName(NetworkStatus status) {
  switch (status) {
    case NetworkStatus::ReachableViaWiFi: return "WiFi";
    case NetworkStatus::ReachableViaWWAN: return "WWAN";
    case NetworkStatus::NotReachable: break;
  }
  return "NotReachable";
}

std::shared_ptr<ReachabilityMonitor> ReachabilityMonitor::create() {
  // The constructor is private, so make_shared could not call it.
  auto monitor = std::shared_ptr<ReachabilityMonitor>(new ReachabilityMonitor());
  auto& m = monitors();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.list.push_back(monitor);
  return monitor;
}

ReachabilityMonitor::~ReachabilityMonitor() = default;

void ReachabilityMonitor::setChangeHandler(Handler handler) { handler_ = std::move(handler); }

void ReachabilityMonitor::startMonitoring() {
  if (monitoring_) return;
  monitoring_ = true;
  // The state is recorded now, not when the first report runs. A setStatus call made in between
  // posts its own check behind that report, so the handler hears the starting state first and then
  // the change.
  lastStatus_ = Reachability::currentStatus();
  lastRadio_ = Reachability::currentRadioAccessTechnology();
  std::weak_ptr<ReachabilityMonitor> weak = shared_from_this();
  RunLoop::main().post([weak] {
    auto self = weak.lock();
    // Stopping before the main loop reaches this task suppresses the first report.
    if (!self || !self->monitoring_) return;
    auto handler = self->handler_;
    if (handler) handler(self->lastStatus_, self->lastRadio_);
  });
}

void ReachabilityMonitor::stopMonitoring() { monitoring_ = false; }

bool ReachabilityMonitor::isMonitoring() const { return monitoring_; }

void ReachabilityMonitor::check() {
  if (!monitoring_) return;
  NetworkStatus status = Reachability::currentStatus();
  std::string radio = Reachability::currentRadioAccessTechnology();
  // Compares with the last state seen, not with each step between. WiFi to none and back to WiFi
  // before the main loop runs gives no call; two different changes in a row give one, with the
  // latest values.
  if (status == lastStatus_ && radio == lastRadio_) return;
  // Stored before the handler runs, so a further check compares with the state being reported now.
  lastStatus_ = status;
  lastRadio_ = radio;
  // Calls a copy, so a handler that replaces or clears itself through setChangeHandler does not
  // destroy the function being executed.
  auto handler = handler_;
  if (handler) handler(status, radio);
}

}  // namespace platform::net
