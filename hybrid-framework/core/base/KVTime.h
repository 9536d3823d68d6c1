#pragma once
// Sleeping for the core.
#include <functional>

#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

class KVTime {
 public:
  // Suspends the calling thread for `microseconds`.
  static void USleep(KVUInt32 microseconds);

  // Tests replace the sleep (for example to count the waits of a timed lock
  // without waiting); an empty function restores the real one.
  using Sleeper = std::function<void(KVUInt32 microseconds)>;
  static void SetSleeperForTesting(Sleeper sleeper);
};

}  // namespace _jq_kv
