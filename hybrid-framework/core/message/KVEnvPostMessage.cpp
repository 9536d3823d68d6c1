#include "hybrid-framework/core/message/KVEnvPostMessage.h"

#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/DispatchQueue.h"

namespace _jq_kv {

bool KVEnvPostMessage::PostMessage(const tagKVMessageParams& params) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_pending.push_back(params);
  }
  // One call per message; each takes the oldest waiting one, so the order is
  // the posting order. The call carries only the registry's id: messages of
  // an observable that is gone are dropped with it.
  std::uint64_t registry = m_registry;
  platform::DispatchQueue::main()->async([registry] { KVMessageObservable::DeliverNext(registry); });
  return true;
}

bool KVEnvPostMessage::TakeNext(tagKVMessageParams& params) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_pending.empty()) return false;
  params = m_pending.front();
  m_pending.pop_front();
  return true;
}

KVInt32 KVEnvPostMessage::onUserCommand(const tagKVMessageParams& params) const {
  if (params.messageId > KVMessageObservable::kLastReservedId) KVMessageObservable::Dispatch(m_registry, params);
  return 0;
}

}  // namespace _jq_kv
