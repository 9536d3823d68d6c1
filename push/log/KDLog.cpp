#include "push/log/KDLog.h"

#include "platform/foundation/Log.h"

void KDLog::write(const char* function, int line, const std::string& message) {
  platform::log::write(kComponent, function, line, message);
}
