/*
 * Holds the current registry behind a shared pointer and walks its observer table for each
 * delivered message. A post goes into the registry's poster, whose main-queue call returns through
 * DeliverNext with the registry's id; deliver then calls the matching observers. One lock guards
 * the pointer and the recursive mutex guards the table. Callers copy the pointer and let go of its
 * lock before they touch the table, so UnInit can drop the registry while a delivery is still
 * using it.
 */
#include "hybrid-framework/core/message/KVMessageObservable.h"

#include <memory>
#include <mutex>
#include <new>

#include "hybrid-framework/core/base/KVMutex.h"
#include "hybrid-framework/core/base/KVVector.h"
#include "platform/foundation/ProcessServices.h"

namespace _jq_kv {
namespace {

struct Registry {
  explicit Registry(std::uint64_t id) : id(id), poster(id) {}
  std::uint64_t id;
  KVEnvPostMessage poster;
  KVVector<tagKVMessageIdAndObserverPair> table;
  // Recursive, so an observer may attach or detach from inside Update.
  KVMutex mutex{KVMutex::KV_MUTEX_RECURSIVE};
  int deliveries = 0;      // deliveries in progress (nested when Update runs the loop)
  bool detached = false;   // entries were nulled during a delivery
};

struct Current {
  std::mutex lock;
  std::shared_ptr<Registry> registry;
  // Grows with each registry made, so a queued call that carries the id of a removed registry
  // can't match one created by a later Init.
  std::uint64_t nextId = 1;
};

Current& current() {
  // Made on first use and not deleted, so the lock stays usable during process shutdown. UnInit is
  // registered together with it, once.
  static Current* c = [] {
    auto* made = new Current();
    platform::ProcessServices::add([] { KVMessageObservable::UnInit(); });
    return made;
  }();
  return *c;
}

std::shared_ptr<Registry> registry() {
  auto& c = current();
  std::lock_guard<std::mutex> lock(c.lock);
  return c.registry;
}

bool reserved(KVUInt32 messageId) { return messageId <= KVMessageObservable::kLastReservedId; }

void compact(Registry& r) {
  // Goes from the end, so a removal shifts just the entries already looked at.
  for (KVInt32 i = r.table.GetCount() - 1; i >= 0; --i)
    if (r.table.GetAt(i)->observer == nullptr) r.table.RemoveAt(i, 1);
  r.detached = false;
}

}  // namespace

KVInt32 KVMessageObservable::Init() {
  auto& c = current();
  std::lock_guard<std::mutex> lock(c.lock);
  if (c.registry) return 1;
  Registry* made = new (std::nothrow) Registry(c.nextId++);
  if (!made) return 0;
  c.registry.reset(made);
  return 1;
}

KVInt32 KVMessageObservable::UnInit() {
  std::shared_ptr<Registry> gone;
  {
    auto& c = current();
    std::lock_guard<std::mutex> lock(c.lock);
    // Takes the reference out under the lock but drops it on return, so a registry that dies here
    // is destroyed without that lock held.
    gone.swap(c.registry);
  }
  return 1;  // a delivery still running keeps its own reference until it ends
}

KVInt32 KVMessageObservable::Attach(KVUInt32 messageId, KVMessageObserver* observer) {
  if (reserved(messageId) || !observer) return 0;
  std::shared_ptr<Registry> r = registry();
  if (!r) return 0;
  KVMutexLocker lock(r->mutex);
  for (KVInt32 i = 0; i < r->table.GetCount(); ++i) {
    const auto* pair = r->table.GetAt(i);
    // An entry nulled by Detach can't match, so detaching and attaching again inside one delivery
    // appends a fresh entry.
    if (pair->observer == observer && pair->messageId == messageId) return 0;
  }
  return r->table.Add(tagKVMessageIdAndObserverPair{observer, messageId});
}

KVInt32 KVMessageObservable::Detach(KVUInt32 messageId, KVMessageObserver* observer) {
  if (reserved(messageId) || !observer) return 0;
  std::shared_ptr<Registry> r = registry();
  if (!r) return 0;
  KVMutexLocker lock(r->mutex);
  for (KVInt32 i = 0; i < r->table.GetCount(); ++i) {
    auto* pair = r->table.GetAt(i);
    if (pair->observer != observer || pair->messageId != messageId) continue;
    if (r->deliveries > 0) {
      pair->observer = nullptr;  // the walk in progress skips it; removed when it ends
      r->detached = true;
    } else {
      r->table.RemoveAt(i, 1);
    }
    return 1;
  }
  return 0;
}

KVInt32 KVMessageObservable::PostMessage(KVUInt32 messageId, KVUInt32 param1, KVInt32 param2, KVHandle handle) {
  if (reserved(messageId)) return 0;
  std::shared_ptr<Registry> r = registry();
  if (!r) return 0;
  return r->poster.PostMessage(tagKVMessageParams{messageId, handle, param1, param2}) ? 1 : 0;
}

namespace {

void deliver(Registry& r, const tagKVMessageParams& params) {
  KVMutexLocker lock(r.mutex);
  ++r.deliveries;
  // Observers attached during this delivery receive the next message.
  KVInt32 count = r.table.GetCount();
  for (KVInt32 i = 0; i < count && i < r.table.GetCount(); ++i) {
    const auto* pair = r.table.GetAt(i);
    if (pair->messageId != params.messageId || pair->observer == nullptr) continue;
    // Copied out before the call, because an Attach inside Update may grow the table and leave
    // pair pointing at old storage.
    KVMessageObserver* observer = pair->observer;
    if (observer->Update(params.handle, params.messageId, params.param1, params.param2) == 1) break;
  }
  // Compacts when the outermost delivery ends. Removing entries after a nested one would shift
  // positions under the outer walk, which would then skip an observer.
  if (--r.deliveries == 0 && r.detached) compact(r);
}

}  // namespace

void KVMessageObservable::DeliverNext(std::uint64_t registryId) {
  std::shared_ptr<Registry> r = registry();
  if (!r || r->id != registryId) return;  // posted to an observable that is gone
  tagKVMessageParams params;
  if (r->poster.TakeNext(params) && !reserved(params.messageId)) deliver(*r, params);
}

void KVMessageObservable::Dispatch(std::uint64_t registryId, const tagKVMessageParams& params) {
  if (reserved(params.messageId)) return;
  std::shared_ptr<Registry> r = registry();
  if (r && r->id == registryId) deliver(*r, params);
}

}  // namespace _jq_kv
