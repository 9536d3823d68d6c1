#include "push/log/KDLog.h"

#include <atomic>

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"

namespace {
std::atomic<bool>& debugSwitch() {
  static std::atomic<bool>* on = [] {
    auto* made = new std::atomic<bool>(false);
    platform::ProcessServices::add([made] { made->store(false); });
    return made;
  }();
  return *on;
}
}  // namespace

void KDLog::write(const char* function, int line, const std::string& message) {
  platform::log::write(kComponent, function, line, message);
}

void KDLog::warn(const char* function, int line, const std::string& message) {
  platform::log::write(kComponent, function, line, message, platform::log::Level::Warning);
}

void KDLog::setDebugMode(bool on) { debugSwitch().store(on); }

bool KDLog::debugMode() { return debugSwitch().load(); }

void KDLog::debug(const char* function, int line, const std::string& message) {
  if (debugMode())
    platform::log::write(kComponent, function, line, "[kDrop-log] >>>>>>> " + message, platform::log::Level::Debug);
}
