#include "hybrid-framework/core/base/KVLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "hybrid-framework/core/base/KVString.h"
#include "platform/foundation/Log.h"

namespace _jq_kv {
namespace {

std::string vformat(const char* format, va_list args) {
  if (!format) return {};
  va_list measure;
  va_copy(measure, args);
  int n = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// The core's texts are GBK; the log is UTF-8.
std::string toUtf8(const std::string& gbk) {
  for (unsigned char c : gbk)
    if (c >= 0x80) {
      std::string utf8 = KVString(gbk.c_str()).ToUtf8();
      return utf8.empty() ? std::string("(text not in GBK)") : utf8;
    }
  return gbk;
}

platform::log::Level levelOf(ELOGPRIORITY priority) {
  switch (priority) {
    case KV_LOG_PRIORITY_ERROR:
      return platform::log::Level::Error;
    case KV_LOG_PRIORITY_INFO:
      return platform::log::Level::Info;
    case KV_LOG_PRIORITY_DEBUG:
      break;
  }
  return platform::log::Level::Debug;
}

void emit(const char* function, int line, ELOGPRIORITY priority, const std::string& message) {
  std::string text = message;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  platform::log::write(KVLog::kComponent, function, line, toUtf8(text), levelOf(priority));
}

}  // namespace

void KVLog::SetEnabled(bool enabled) { platform::log::setEnabled(kComponent, enabled); }

bool KVLog::IsEnabled() { return platform::log::enabled(kComponent); }

void KVLog::Printf(ELOGPRIORITY priority, const char* text) {
  if (!text || !IsEnabled()) return;
  emit("KVLog", 0, priority, text);
}

void KVLog::Printf(ELOGPRIORITY priority, const char* format, ...) {
  if (!IsEnabled()) return;
  va_list args;
  va_start(args, format);
  std::string message = vformat(format, args);
  va_end(args);
  emit("KVLog", 0, priority, message);
}

void KVLog::PrintfAt(const char* function, int line, ELOGPRIORITY priority, const char* format, ...) {
  if (!IsEnabled()) return;
  va_list args;
  va_start(args, format);
  std::string message = vformat(format, args);
  va_end(args);
  emit(function, line, priority, message);
}

}  // namespace _jq_kv
