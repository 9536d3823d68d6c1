/*
 * Holds one process-wide settings value under a mutex; current copies it out and setCurrent
 * replaces it whole, so no reader sees a half-written one.
 */
#include "shell/home/SubHomeSettings.h"

#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace {

struct State {
  std::mutex mutex;
  SubHomeSettings settings;
};

State& state() {
  static State* s = [] {
    auto* st = new State();
    // Restores the header's defaults under the same lock.
    platform::ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->settings = SubHomeSettings();
    });
    return st;
  }();
  return *s;
}

}  // namespace

SubHomeSettings SubHomeSettings::current() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.settings;
}

void SubHomeSettings::setCurrent(const SubHomeSettings& settings) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.settings = settings;
}
