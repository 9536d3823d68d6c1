/*
 * Keeps one process-wide VmrSettings value behind a mutex: current() returns a copy, and
 * setCurrent replaces the whole value.
 */
#include "plugin-sdk/core/settings/VmrSettings.h"

#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace {

struct State {
  std::mutex mutex;
  VmrSettings settings;
};

State& state() {
  static State* s = [] {
    // Never deleted, so the pointer captured by the registered callback stays valid for the life
    // of the process.
    auto* st = new State();
    platform::ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->settings = VmrSettings();
    });
    return st;
  }();
  return *s;
}

}  // namespace

VmrSettings VmrSettings::current() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.settings;
}

void VmrSettings::setCurrent(const VmrSettings& settings) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.settings = settings;
}
