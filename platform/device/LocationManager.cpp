/*
 * Simulates location services: one mutex-guarded set of answers, shared by the managers, decides
 * whether an updating manager gets a fix, a failure or silence. Starting, or an authorisation
 * answer, queues a block on the main run loop; the block reads the answers when it runs, calls the
 * delegate and may queue the next. A manager's queued block holds it weakly and does nothing once
 * the generation has moved on. The lock is released before a delegate is called, because a
 * delegate may call back into functions that take it.
 */
#include "platform/device/LocationManager.h"

#include <algorithm>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ProcessServices.h"

namespace platform::device {
namespace {

Location defaultFix() {
  Location l;
  l.coordinate = {31.230416, 121.473701};
  l.altitude = 4;
  return l;
}

struct World {
  std::mutex mutex;
  bool servicesEnabled = true;
  AuthorizationStatus status = AuthorizationStatus::AuthorizedWhenInUse;
  AuthorizationStatus answer = AuthorizationStatus::AuthorizedWhenInUse;
  double answerDelay = 0.5;
  std::optional<Location> fix = defaultFix();
  double fixDelay = 0.2;
  // Takes precedence over the fix while set.
  std::optional<LocationError> failure;
  double interval = 0;
  // Weak, so being listed here does not keep a manager alive; liveManagers() drops the expired
  // entries.
  std::vector<std::weak_ptr<LocationManager>> managers;

  void reset() {
    std::lock_guard<std::mutex> lock(mutex);
    servicesEnabled = true;
    status = answer = AuthorizationStatus::AuthorizedWhenInUse;
    answerDelay = 0.5;
    fix = defaultFix();
    fixDelay = 0.2;
    failure.reset();
    interval = 0;
    // A manager that outlives the reset is no longer told of authorisation changes or pushed
    // fixes, though blocks it already queued can still run.
    managers.clear();
  }
};

World& world() {
  // Never deleted, so the raw pointer held by the reset callback stays valid; the callback is
  // added once, on first use.
  static World* w = [] {
    auto* made = new World();
    ProcessServices::add([made] { made->reset(); });
    return made;
  }();
  return *w;
}

bool authorised(AuthorizationStatus s) {
  return s == AuthorizationStatus::AuthorizedAlways || s == AuthorizationStatus::AuthorizedWhenInUse;
}

// The strong references let callers loop without the lock, and a delegate may create or release
// managers during that loop without disturbing it.
std::vector<std::shared_ptr<LocationManager>> liveManagers() {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  std::vector<std::shared_ptr<LocationManager>> out;
  std::erase_if(w.managers, [](const auto& m) { return m.expired(); });
  for (auto& m : w.managers)
    if (auto s = m.lock()) out.push_back(s);
  return out;
}

}  // namespace

std::shared_ptr<LocationManager> LocationManager::create() {
  std::shared_ptr<LocationManager> manager(new LocationManager());
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.managers.push_back(manager);
  return manager;
}

LocationManager::~LocationManager() = default;

bool LocationManager::locationServicesEnabled() {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.servicesEnabled;
}

AuthorizationStatus LocationManager::authorizationStatus() {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.status;
}

void LocationManager::requestWhenInUseAuthorization() { requestAuthorization(AuthorizationStatus::AuthorizedWhenInUse); }
void LocationManager::requestAlwaysAuthorization() { requestAuthorization(AuthorizationStatus::AuthorizedAlways); }

// The wanted level is not consulted: asking for Always under the default answer still yields
// AuthorizedWhenInUse.
void LocationManager::requestAuthorization(AuthorizationStatus) {
  double delay;
  {
    auto& w = world();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.status != AuthorizationStatus::NotDetermined) return;
    delay = w.answerDelay;
  }
  RunLoop::main().postAfter(delay, [] {
    AuthorizationStatus answer;
    {
      auto& w = world();
      std::lock_guard<std::mutex> lock(w.mutex);
      // Two requests made before the answer queue two blocks; the first settles the status and the
      // second stops here, so delegates are told once.
      if (w.status != AuthorizationStatus::NotDetermined) return;
      w.status = answer = w.answer;
    }
    for (auto& m : liveManagers()) {
      if (auto d = m->delegate()) d->didChangeAuthorizationStatus(*m, answer);
      // Read after the delegate call, so a manager stopped in that callback gets neither a fix nor
      // a failure.
      if (m->updating_) {
        if (authorised(answer)) m->schedule(0);
        else m->fail(LocationError{LocationError::Code::Denied});
      }
    }
  });
}

void LocationManager::startUpdatingLocation() {
  if (updating_) return;
  updating_ = true;
  // With start, stop, start the generation goes 1, 2, 3; a block queued by the first start still
  // holds 1 and is ignored, so the restart does not get its fix twice.
  ++generation_;
  const AuthorizationStatus status = authorizationStatus();
  if (!locationServicesEnabled() || status == AuthorizationStatus::Denied || status == AuthorizationStatus::Restricted) {
    std::weak_ptr<LocationManager> weak = weak_from_this();
    const auto generation = generation_;
    RunLoop::main().post([weak, generation] {
      auto self = weak.lock();
      if (self && self->updating_ && self->generation_ == generation) self->fail(LocationError{LocationError::Code::Denied});
    });
    return;
  }
  // The manager stays marked as updating, which is how the authorisation answer later finds it and
  // schedules its fix.
  if (status == AuthorizationStatus::NotDetermined) return;
  // A negative delay selects the world's fix delay; zero or more is used as given.
  schedule(-1);
}

void LocationManager::stopUpdatingLocation() {
  updating_ = false;
  ++generation_;
}

void LocationManager::schedule(double delay) {
  double wait;
  {
    auto& w = world();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (!w.fix && !w.failure) return;  // silence: no fix ever comes
    wait = delay >= 0 ? delay : w.fixDelay;
  }
  std::weak_ptr<LocationManager> weak = weak_from_this();
  const auto generation = generation_;
  RunLoop::main().postAfter(std::max(0.0, wait), [weak, generation] {
    auto self = weak.lock();
    if (!self || !self->updating_ || self->generation_ != generation) return;
    // Read now rather than when scheduled, so a fix or failure set during the wait is the one
    // delivered.
    std::optional<Location> fix;
    std::optional<LocationError> failure;
    double interval;
    {
      auto& w = world();
      std::lock_guard<std::mutex> lock(w.mutex);
      fix = w.fix;
      failure = w.failure;
      interval = w.interval;
    }
    // A failure does not end updating, so with an interval set it repeats until the manager is
    // stopped or the failure is cleared.
    if (failure) self->fail(*failure);
    else if (fix) self->deliver(*fix);
    // Checked again because the delegate may have stopped or restarted the manager; a restart has
    // queued its own block.
    if (interval > 0 && self->updating_ && self->generation_ == generation) self->schedule(interval);
  });
}

void LocationManager::deliver(const Location& fix) {
  Location made = fix;
  if (made.timestamp == 0) made.timestamp = clock::wallNow();
  std::optional<Location> old = location_;
  // Stored before the delegate runs, so location() already gives the new fix inside the callback;
  // the previous one is passed separately and is empty the first time.
  location_ = made;
  auto self = shared_from_this();  // a delegate may let the manager go
  if (auto d = delegate()) d->didUpdateToLocation(*this, made, old);
  // A stop made in the first callback also holds back the list form.
  if (!updating_) return;
  if (auto d = delegate()) d->didUpdateLocations(*this, {made});
}

void LocationManager::fail(const LocationError& error) {
  auto self = shared_from_this();
  if (auto d = delegate()) d->didFailWithError(*this, error);
}

// ---- the world

void LocationManager::setLocationServicesEnabled(bool enabled) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.servicesEnabled = enabled;
}

void LocationManager::setAuthorizationStatus(AuthorizationStatus status) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  // Only stores the value: no delegate is told, and a request still waiting finds the status
  // settled and gives no answer.
  w.status = status;
}

void LocationManager::setAuthorizationAnswer(AuthorizationStatus answer, double delaySeconds) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.answer = answer;
  w.answerDelay = delaySeconds;
}

void LocationManager::setFix(std::optional<Location> fix, double delaySeconds) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.fix = std::move(fix);
  w.fixDelay = delaySeconds;
}

void LocationManager::setFailure(std::optional<LocationError> error) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.failure = std::move(error);
}

void LocationManager::setUpdateInterval(double seconds) {
  auto& w = world();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.interval = seconds;
}

void LocationManager::deliverFixToUpdatingManagers(const Location& fix) {
  // Unlike scheduled fixes, these reach delegates inside this call and ignore any failure, delay
  // or interval that is set.
  if (!authorised(authorizationStatus()) || !locationServicesEnabled()) return;
  for (auto& m : liveManagers())
    if (m->updating_) m->deliver(fix);
}

}  // namespace platform::device
