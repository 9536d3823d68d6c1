#pragma once
// The interface of an observer of the core's messages.
#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

class KVMessageObserver {
 public:
  virtual ~KVMessageObserver() = default;
  // Handles one message on the main thread. Answering exactly 1 ends the
  // delivery of this message: observers attached later do not receive it.
  virtual KVBool Update(KVHandle handle, KVUInt32 messageId, KVUInt32 param1, KVInt32 param2) = 0;
};

// One entry of the observer table.
struct tagKVMessageIdAndObserverPair {
  KVMessageObserver* observer = nullptr;  // not owned; null once detached during a delivery
  KVUInt32 messageId = 0;
};

}  // namespace _jq_kv
