#pragma once
// The process-wide registry of message observers by message id. Code on any
// thread posts a message; it is delivered later on the main thread, one
// message at a time in posting order, to the observers attached for its id,
// in attach order, under the registry's mutex. Ids 0 to 16 are reserved.
// The registry never owns observers: detach before destroying one.
#include "hybrid-framework/core/base/KVTypes.h"
#include "hybrid-framework/core/message/KVEnvPostMessage.h"
#include "hybrid-framework/core/message/KVMessageObserver.h"

namespace _jq_kv {

class KVMessageObservable {
 public:
  static constexpr KVUInt32 kLastReservedId = 16;

  // Creates the registry; 1 (also when it already exists), 0 when it cannot be allocated.
  static KVInt32 Init();
  // Removes the registry; messages still queued are delivered to nobody. 1.
  static KVInt32 UnInit();

  // 1 when added; 0 for a reserved id, a null observer, no registry, or an
  // observer already attached for this id.
  static KVInt32 Attach(KVUInt32 messageId, KVMessageObserver* observer);
  // 1 when the pair was removed, else 0. Safe from inside Update.
  static KVInt32 Detach(KVUInt32 messageId, KVMessageObserver* observer);
  // Posts the message and returns at once: 1, or 0 for a reserved id or no registry.
  static KVInt32 PostMessage(KVUInt32 messageId, KVUInt32 param1, KVInt32 param2, KVHandle handle);

  // Main thread, from the main queue: delivers the oldest message waiting in
  // the registry `registry`, when that registry is still the current one.
  static void DeliverNext(std::uint64_t registry);
  // Main thread: delivers one message to the observers of its id.
  static void Dispatch(std::uint64_t registry, const tagKVMessageParams& params);
};

}  // namespace _jq_kv
