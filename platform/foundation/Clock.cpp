/*
 * Serves wall time from the system clock, or from a pinned instant that advances with the run
 * loop's clock, along with the device's time zone. One mutex-guarded state holds both settings,
 * and a callback registered with ProcessServices on first use puts the defaults back.
 */
#include "platform/foundation/Clock.h"

#include <chrono>
#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"

namespace platform::clock {
namespace {
struct State {
  std::mutex mutex;
  bool fixed = false;
  double wallAt = 0;
  double loopAt = 0;
  std::string timeZone = "Asia/Shanghai";
};

State& state() {
  static State* s = [] {
    auto* st = new State();
    ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->fixed = false;
      st->timeZone = "Asia/Shanghai";
    });
    return st;
  }();
  return *s;
}
}  // namespace

double wallNow() {
  auto& s = state();
  double loopNow = RunLoop::main().now();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Pinned at 1000 when the loop read 50, a loop reading of 53 answers 1003.
  if (s.fixed) return s.wallAt + (loopNow - s.loopAt);
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

long long wallNowMillis() { return static_cast<long long>(wallNow() * 1000.0); }

void setWallTime(double secondsSince1970) {
  auto& s = state();
  // Read before locking, so the run loop is not called with the clock's mutex held.
  double loopNow = RunLoop::main().now();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.fixed = true;
  s.wallAt = secondsSince1970;
  s.loopAt = loopNow;
}

void useRealWallTime() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.fixed = false;
}

std::string deviceTimeZone() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.timeZone;
}

void setDeviceTimeZone(const std::string& ianaName) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.timeZone = ianaName;
}

}  // namespace platform::clock
