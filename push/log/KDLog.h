#pragma once
// The push client's log lines, under the component tag "kDrop". Plain lines
// (failures, hints to the integrator) always go out. Lines name what failed
// by key, path, domain and code; they never carry a device token, alias,
// parameter value, body or user-info value.
#include <string>

class KDLog {
 public:
  static constexpr const char* kComponent = "kDrop";
  static void write(const char* function, int line, const std::string& message);
};

// KD_LOG("message"): one plain line with the calling function and line.
#define KD_LOG(message) ::KDLog::write(__func__, __LINE__, (message))
