#pragma once
// The platform side of the message observable: keeps posted messages in
// posting order and schedules one main-queue call per message, which hands
// the oldest waiting message to the observable's dispatch.
#include <cstdint>
#include <deque>
#include <mutex>

#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

// One posted message.
struct tagKVMessageParams {
  KVUInt32 messageId = 0;
  KVHandle handle = nullptr;
  KVUInt32 param1 = 0;
  KVInt32 param2 = 0;
};

class KVEnvPostMessage {
 public:
  // `registry` identifies the observable that owns this poster; its main-queue
  // calls deliver only while that observable is the current one.
  explicit KVEnvPostMessage(std::uint64_t registry) : m_registry(registry) {}
  KVEnvPostMessage(const KVEnvPostMessage&) = delete;
  KVEnvPostMessage& operator=(const KVEnvPostMessage&) = delete;

  // Any thread: queues the message, schedules its delivery on the main queue
  // and returns true at once.
  bool PostMessage(const tagKVMessageParams& params);

  // Main thread: takes the oldest waiting message; false when none is left.
  bool TakeNext(tagKVMessageParams& params);

  // Main thread: dispatches the message when its id is 17 or more; 0.
  KVInt32 onUserCommand(const tagKVMessageParams& params) const;

 private:
  std::uint64_t m_registry;
  std::mutex m_lock;
  std::deque<tagKVMessageParams> m_pending;
};

}  // namespace _jq_kv
