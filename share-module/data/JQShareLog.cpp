/*
 * Passes the module's log lines to the platform log under one component tag, with warnings
 * differing only in their level.
 */
#include "share-module/data/JQShareLog.h"

#include "platform/foundation/Log.h"

void JQShareLog::write(const char* function, int line, const std::string& message) {
  platform::log::write(kComponent, function, line, message);
}

void JQShareLog::warn(const char* function, int line, const std::string& message) {
  platform::log::write(kComponent, function, line, message, platform::log::Level::Warning);
}
