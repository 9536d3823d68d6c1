#pragma once
// The push client's log lines, under the component tag "kDrop". Plain lines
// (failures, hints to the integrator) always go out; debug lines only while
// the debug mode is on (KDrop's and PushManager's setDebugMode), prefixed
// "[kDrop-log] >>>>>>> ". Lines name what failed by key, path, domain and
// code; they never carry a device token, alias, mobile number, tag, parameter
// value, message text, body or user-info value.
#include <string>

class KDLog {
 public:
  static constexpr const char* kComponent = "kDrop";
  // An information line; warn() marks one that says something failed.
  static void write(const char* function, int line, const std::string& message);
  static void warn(const char* function, int line, const std::string& message);

  // Off by default; any thread.
  static void setDebugMode(bool on);
  static bool debugMode();
  static void debug(const char* function, int line, const std::string& message);
};

// KD_LOG("message"): one plain line with the calling function and line.
#define KD_LOG(message) ::KDLog::write(__func__, __LINE__, (message))
// KD_WARN("message"): a plain line saying something failed.
#define KD_WARN(message) ::KDLog::warn(__func__, __LINE__, (message))
// KD_DEBUG_LOG("message"): one debug line, built only while the debug mode is on.
#define KD_DEBUG_LOG(message)                                   \
  do {                                                          \
    if (::KDLog::debugMode()) ::KDLog::debug(__func__, __LINE__, (message)); \
  } while (0)
