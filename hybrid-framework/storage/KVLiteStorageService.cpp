#include "hybrid-framework/storage/KVLiteStorageService.h"

#include "platform/foundation/TestReset.h"
#include "platform/foundation/UserDefaults.h"

using platform::Json;

namespace {
std::mutex& instanceMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<KVLiteStorageService>& instanceSlot() {
  static std::shared_ptr<KVLiteStorageService> slot;
  return slot;
}
std::string keyForUser(const std::string& userID) {
  return userID.empty() ? std::string(KVLiteStorageService::kDefaultUserID) : userID;
}
}  // namespace

std::shared_ptr<KVLiteStorageService> KVLiteStorageService::GetInstance() {
  static const bool registered = [] {
    platform::registerTestReset([] {
      std::lock_guard<std::mutex> lock(instanceMutex());
      instanceSlot().reset();
    });
    return true;
  }();
  (void)registered;
  std::lock_guard<std::mutex> lock(instanceMutex());
  auto& slot = instanceSlot();
  if (!slot) slot.reset(new KVLiteStorageService());
  return slot;
}

KVLiteStorageService::KVLiteStorageService()
    : globalLiteStorage_(loadStored(kGlobalKey)), userLiteStorage_(loadStored(kDefaultUserID)), userID_(kDefaultUserID) {}

Json KVLiteStorageService::loadStored(const std::string& key) {
  auto stored = platform::UserDefaults::standard()->dictionaryForKey(key);
  return stored && stored->is_object() ? *stored : Json::object();
}

bool KVLiteStorageService::store(const Json& dictionary, const std::string& key) {
  auto defaults = platform::UserDefaults::standard();
  const Json value = dictionary.is_object() ? dictionary : Json::object();
  if (!defaults->setObject(platform::UserDefaultsValue(value), key)) return false;
  return defaults->synchronize();
}

void KVLiteStorageService::removeStored(const std::string& key) {
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey(key);
  defaults->synchronize();
}

Json& KVLiteStorageService::getGlobalLiteStorage() { return globalLiteStorage_; }
Json& KVLiteStorageService::getUserLiteStorage() { return userLiteStorage_; }

bool KVLiteStorageService::saveGlobalLiteStorage() {
  std::lock_guard<std::mutex> lock(mutex_);
  return store(globalLiteStorage_, kGlobalKey);
}

bool KVLiteStorageService::saveUserLiteStorage() {
  std::lock_guard<std::mutex> lock(mutex_);
  return store(userLiteStorage_, userID_);
}

void KVLiteStorageService::switchToUserID(const std::string& userID) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string key = keyForUser(userID);
  if (key == userID_) return;
  userID_ = key;
  userLiteStorage_ = loadStored(key);
}

void KVLiteStorageService::switchToDefaultUserID() { switchToUserID(kDefaultUserID); }

std::string KVLiteStorageService::userID() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return userID_;
}

void KVLiteStorageService::clearWithUserID(const std::string& userID) { removeStored(keyForUser(userID)); }
void KVLiteStorageService::clearDefaultUserLiteStorage() { removeStored(kDefaultUserID); }
void KVLiteStorageService::cleaGlobalLiteStorage() { removeStored(kGlobalKey); }
