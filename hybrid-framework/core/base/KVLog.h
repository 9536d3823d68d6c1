#pragma once
// The core's log output: lines under the component tag "kvcore", off until
// switched on, in the project's line format
//   "kvcore:<function> [Line <n>] <message>".
// 8-bit texts are GBK (ASCII in practice). Lines never carry secrets, keys,
// parameter values or reply bodies.
#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

enum ELOGPRIORITY : KVInt32 {
  KV_LOG_PRIORITY_ERROR = 0,
  KV_LOG_PRIORITY_INFO = 1,  // what the core passes
  KV_LOG_PRIORITY_DEBUG = 2,
};

class KVLog {
 public:
  static constexpr const char* kComponent = "kvcore";

  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  static void Printf(ELOGPRIORITY priority, const char* text);
  static void Printf(ELOGPRIORITY priority, const char* format, ...) __attribute__((format(printf, 2, 3)));
  // As Printf, naming the calling function and line (see KVLOG).
  static void PrintfAt(const char* function, int line, ELOGPRIORITY priority, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
};

}  // namespace _jq_kv

// KVLOG(priority, format, ...): formats only when the switch is on.
#define KVLOG(priority, ...)                                                      \
  do {                                                                            \
    if (::_jq_kv::KVLog::IsEnabled())                                             \
      ::_jq_kv::KVLog::PrintfAt(__func__, __LINE__, (priority), __VA_ARGS__);     \
  } while (0)
