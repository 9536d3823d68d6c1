/*
 * Keeps one process-wide default model and store context behind a mutex. Set-up opens a store with
 * the current default model and swaps it in; callers then receive shared references to the
 * context. A callback registered on first use resets everything.
 */
#include "platform/store/ObjectStoreHelper.h"

#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace platform::store {
namespace {

struct Stack {
  std::mutex mutex;
  bool autoCreate = true;
  std::shared_ptr<const ManagedObjectModel> model;
  std::shared_ptr<ManagedObjectContext> context;
};

Stack& stack() {
  static Stack* instance = [] {
    auto* s = new Stack();  // never destroyed: a worker may still read the store at exit
    ProcessServices::add([s] {
      // Declared before the lock, so it is destroyed after the unlock and a database that closes
      // here does so without the mutex held.
      std::shared_ptr<ManagedObjectContext> old;
      std::lock_guard<std::mutex> lock(s->mutex);
      s->autoCreate = true;
      s->model.reset();
      old = std::move(s->context);
    });
    return s;
  }();
  return *instance;
}

}  // namespace

void ObjectStoreHelper::setShouldAutoCreateManagedObjectModel(bool autoCreate) {
  std::lock_guard<std::mutex> lock(stack().mutex);
  stack().autoCreate = autoCreate;
}

bool ObjectStoreHelper::shouldAutoCreateManagedObjectModel() {
  std::lock_guard<std::mutex> lock(stack().mutex);
  return stack().autoCreate;
}

// Affects only later set-ups; an open context keeps the model it was given.
void ObjectStoreHelper::setDefaultManagedObjectModel(std::shared_ptr<const ManagedObjectModel> model) {
  std::lock_guard<std::mutex> lock(stack().mutex);
  stack().model = std::move(model);
}

std::shared_ptr<const ManagedObjectModel> ObjectStoreHelper::defaultManagedObjectModel() {
  std::lock_guard<std::mutex> lock(stack().mutex);
  return stack().model;
}

bool ObjectStoreHelper::setupCoreDataStackWithStoreAtPath(const std::string& path) {
  // Uses the locking getter before taking the mutex, which is not recursive. The store is also
  // opened outside the lock, so other callers do not wait for the disk.
  auto model = defaultManagedObjectModel();
  auto context = ManagedObjectContext::openStoreAtPath(path, model);
  std::shared_ptr<ManagedObjectContext> old;
  std::lock_guard<std::mutex> lock(stack().mutex);
  // The previous stack goes even when the new store failed to open.
  old = std::move(stack().context);
  stack().context = context;
  return context != nullptr;
}

std::shared_ptr<ManagedObjectContext> ObjectStoreHelper::defaultContext() {
  std::lock_guard<std::mutex> lock(stack().mutex);
  return stack().context;
}

// A caller still holding the context keeps its database open until it lets go.
void ObjectStoreHelper::cleanUp() {
  std::shared_ptr<ManagedObjectContext> old;
  std::lock_guard<std::mutex> lock(stack().mutex);
  old = std::move(stack().context);
}

}  // namespace platform::store
