#pragma once
// Sleeping for the core.
#include <functional>

#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

class KVTime {
 public:
  // Suspends the calling thread for `microseconds`.
  static void USleep(KVUInt32 microseconds);

  // Puts a sleep of the process's own in place of the thread's (a run on a
  // virtual clock counts the waits of a timed lock without waiting); an
  // empty function restores the real one.
  using Sleeper = std::function<void(KVUInt32 microseconds)>;
  static void SetSleeper(Sleeper sleeper);
};

}  // namespace _jq_kv
