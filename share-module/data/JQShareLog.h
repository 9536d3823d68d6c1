#pragma once
// The share module's log lines, under the component tag "ShareJQ"; they always
// go out, and warn() marks those that say something failed. They name what
// failed, never a field value of the catalogue or of the host's identity.
#include <string>

class JQShareLog {
 public:
  static constexpr const char* kComponent = "ShareJQ";
  static void write(const char* function, int line, const std::string& message);
  static void warn(const char* function, int line, const std::string& message);
};

#define JQ_LOG(message) ::JQShareLog::write(__func__, __LINE__, (message))
#define JQ_WARN(message) ::JQShareLog::warn(__func__, __LINE__, (message))
