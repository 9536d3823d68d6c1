/*
 * Loads dictionaries from user defaults into memory and writes them back on request. The mutex
 * guards which user is current and which dictionary belongs to that user, not the entries inside a
 * dictionary, since callers change those through the shared pointer without the lock.
 */
#include "hybrid-framework/storage/KVLiteStorageService.h"

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/UserDefaults.h"

using platform::Json;

namespace {
std::string keyForUser(const std::string& userID) {
  return userID.empty() ? std::string(KVLiteStorageService::kDefaultUserID) : userID;
}
}  // namespace

std::shared_ptr<KVLiteStorageService> KVLiteStorageService::GetInstance() {
  static platform::ProcessInstance<KVLiteStorageService> instance;
  return instance.get([] { return std::shared_ptr<KVLiteStorageService>(new KVLiteStorageService()); });
}

KVLiteStorageService::KVLiteStorageService()
    : globalLiteStorage_(std::make_shared<Json>(loadStored(kGlobalKey))),
      userLiteStorage_(std::make_shared<Json>(loadStored(kDefaultUserID))),
      userID_(kDefaultUserID) {}

Json KVLiteStorageService::loadStored(const std::string& key) {
  auto stored = platform::UserDefaults::standard()->dictionaryForKey(key);
  // A missing entry and one that is not a dictionary both give an empty object, so the constructor
  // and a switch have a dictionary to work with either way.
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

// No lock is needed: this pointer is const and set in the constructor, unlike the user's, which a
// switch replaces.
std::shared_ptr<Json> KVLiteStorageService::getGlobalLiteStorage() { return globalLiteStorage_; }

std::shared_ptr<Json> KVLiteStorageService::getUserLiteStorage() {
  std::lock_guard<std::mutex> lock(mutex_);
  return userLiteStorage_;
}

bool KVLiteStorageService::saveGlobalLiteStorage() {
  std::lock_guard<std::mutex> lock(mutex_);
  return store(*globalLiteStorage_, kGlobalKey);
}

bool KVLiteStorageService::saveUserLiteStorage() {
  std::lock_guard<std::mutex> lock(mutex_);
  return store(*userLiteStorage_, userID_);
}

void KVLiteStorageService::switchToUserID(const std::string& userID) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string key = keyForUser(userID);
  // Comparing the mapped key makes an empty ID and the default ID the same user. Returning here
  // keeps unsaved entries that a reload would drop.
  if (key == userID_) return;
  userID_ = key;
  // The pointer is replaced and the old dictionary is not overwritten, so holders of the earlier
  // pointer keep what they had.
  userLiteStorage_ = std::make_shared<Json>(loadStored(key));
}

// Takes no lock itself: switchToUserID locks the mutex, which is not recursive.
void KVLiteStorageService::switchToDefaultUserID() { switchToUserID(kDefaultUserID); }

std::string KVLiteStorageService::userID() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return userID_;
}

void KVLiteStorageService::clearWithUserID(const std::string& userID) { removeStored(keyForUser(userID)); }
void KVLiteStorageService::clearDefaultUserLiteStorage() { removeStored(kDefaultUserID); }
void KVLiteStorageService::cleaGlobalLiteStorage() { removeStored(kGlobalKey); }
