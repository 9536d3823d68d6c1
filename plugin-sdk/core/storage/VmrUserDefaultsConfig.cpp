#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"

#include <algorithm>
#include <array>
#include <vector>
#include <mutex>

#include "platform/foundation/Keychain.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"

namespace {

using platform::Keychain;
using platform::UserDefaults;

constexpr std::array<const char*, 3> kKeychainKeys = {"VelmoraKeySSOTicketKey", "VelmoraSessionSecretKey",
                                                      "VelmoraVORBIdKey"};

std::shared_ptr<UserDefaults> store() { return UserDefaults::standard(); }

void writeDefault(const platform::UserDefaultsValue& value, const std::string& key) {
  auto defaults = store();
  defaults->setObject(value, key);
  defaults->synchronize();
}

void removeDefault(const std::string& key) {
  auto defaults = store();
  defaults->removeObjectForKey(key);
  defaults->synchronize();
}

std::optional<char16_t> firstUnit(const std::string& key) {
  const std::u16string units = platform::text::utf8ToUtf16Lossy(key);
  if (units.empty()) return std::nullopt;
  return units.front();
}

// The stored text of a user default that is a non-empty text.
std::optional<std::string> storedText(const std::string& key) {
  auto value = store()->objectForKey(key);
  if (!value || !value->json() || !value->json()->is_string()) return std::nullopt;
  std::string text = value->json()->get<std::string>();
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> unscrambleText(const std::string& stored, char16_t key) {
  return platform::text::utf16ToUtf8Strict(
      VmrUserDefaultsConfig::unscramble(platform::text::utf8ToUtf16Lossy(stored), key));
}

// The login value held in the keychain, when there is a non-empty one.
std::optional<std::string> keychainValue(const std::string& key) {
  auto value = Keychain::getString(VmrUserDefaultsConfig::kKeychainService, key);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

constexpr const char* kStaleKeysKey = "VmrKeychainStaleLoginKeys";

std::mutex& staleMutex() {
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}

// The login values whose keychain item could not be removed or replaced:
// that item is stale and is never read back (user default kStaleKeysKey, a
// list of keys).
std::vector<std::string> staleKeys() {
  std::vector<std::string> keys;
  auto list = store()->arrayForKey(kStaleKeysKey);
  if (!list) return keys;
  for (const auto& key : *list)
    if (key.is_string()) keys.push_back(key.get<std::string>());
  return keys;
}

void markStale(const std::string& key, bool stale) {
  std::lock_guard<std::mutex> lock(staleMutex());
  std::vector<std::string> keys = staleKeys();
  const auto found = std::find(keys.begin(), keys.end(), key);
  if (stale == (found != keys.end())) return;
  if (stale)
    keys.push_back(key);
  else
    keys.erase(found);
  if (keys.empty()) return removeDefault(kStaleKeysKey);
  writeDefault(platform::Json(keys), kStaleKeysKey);
}

bool isStale(const std::string& key) {
  std::lock_guard<std::mutex> lock(staleMutex());
  const std::vector<std::string> keys = staleKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Removes a login value's keychain item; one that stays is marked stale.
bool removeFromKeychain(const std::string& key) {
  const Keychain::Status status = Keychain::deleteItem(VmrUserDefaultsConfig::kKeychainService, key);
  const bool gone = status == Keychain::Status::Success || status == Keychain::Status::ItemNotFound;
  if (!gone) VMR_LOG_WARNING("keychain delete failed for " + key + ": " + Keychain::statusText(status));
  markStale(key, !gone);
  return gone;
}

// Tries again to remove the stale items (the keychain may take writes again).
void retryStaleRemovals() {
  std::vector<std::string> keys;
  {
    std::lock_guard<std::mutex> lock(staleMutex());
    keys = staleKeys();
  }
  for (const std::string& key : keys) {
    const Keychain::Status status = Keychain::deleteItem(VmrUserDefaultsConfig::kKeychainService, key);
    if (status == Keychain::Status::Success || status == Keychain::Status::ItemNotFound) markStale(key, false);
  }
}

// Puts a login value into the keychain, in place of any older copy. When the
// keychain refuses it, no older value may pass for the current one: the
// user-defaults copy of an older version goes and the keychain item is
// removed (or, when it cannot be, marked stale).
bool storeInKeychain(const std::string& key, const std::string& value) {
  const Keychain::Status status = Keychain::setString(VmrUserDefaultsConfig::kKeychainService, key, value);
  if (store()->objectForKey(key)) removeDefault(key);
  if (status == Keychain::Status::Success) {
    markStale(key, false);
    return true;
  }
  VMR_LOG_WARNING("keychain write failed for " + key + ": " + Keychain::statusText(status));
  removeFromKeychain(key);
  return false;
}

// The migration's write: the user-defaults copy goes only once the item is
// written, so a refusing keychain leaves the only copy where it is.
void migrateToKeychain(const std::string& key, const std::string& value) {
  if (Keychain::setString(VmrUserDefaultsConfig::kKeychainService, key, value) == Keychain::Status::Success) {
    markStale(key, false);
    removeDefault(key);
  } else {
    VMR_LOG_WARNING("keychain write failed for " + key + " (the older copy stays)");
  }
}

struct MigrationState {
  std::mutex mutex;
  bool done = false;
};

MigrationState& migration() {
  static MigrationState* s = [] {
    auto* st = new MigrationState();
    platform::ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->done = false;
    });
    return st;
  }();
  return *s;
}

}  // namespace

bool VmrUserDefaultsConfig::isKeychainKey(const std::string& key) {
  for (const char* k : kKeychainKeys)
    if (key == k) return true;
  return false;
}

void VmrUserDefaultsConfig::migrateOnce() {
  auto& state = migration();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.done) return;
  state.done = true;
  const auto scrambleKey = firstUnit(VmrSettings::current().scrambleKey);
  for (const char* key : kKeychainKeys) {
    if (!store()->objectForKey(key)) continue;
    auto stored = storedText(key);
    if (!stored || keychainValue(key)) {
      removeDefault(key);  // empty, or already superseded by the keychain item
      continue;
    }
    auto value = scrambleKey ? unscrambleText(*stored, *scrambleKey) : std::nullopt;
    if (!value) continue;  // cannot be read back as text: left where it is
    migrateToKeychain(key, *value);
  }
}

std::optional<std::string> VmrUserDefaultsConfig::getStrData(const std::string& key) {
  migrateOnce();
  if (isKeychainKey(key)) {
    retryStaleRemovals();
    if (isStale(key)) return std::nullopt;
    if (auto value = keychainValue(key)) return value;
  }
  return store()->stringForKey(key);
}

bool VmrUserDefaultsConfig::setStrData(const std::string& value, const std::string& key) {
  migrateOnce();
  if (isKeychainKey(key)) {
    retryStaleRemovals();
    if (!value.empty()) return storeInKeychain(key, value);
    if (store()->objectForKey(key)) removeDefault(key);
    return removeFromKeychain(key);
  }
  writeDefault(platform::Json(value), key);
  return true;
}

std::optional<platform::Json> VmrUserDefaultsConfig::getArrData(const std::string& key) {
  migrateOnce();
  return store()->arrayForKey(key);
}

void VmrUserDefaultsConfig::setArrData(const platform::Json& value, const std::string& key) {
  migrateOnce();
  writeDefault(value, key);
}

bool VmrUserDefaultsConfig::getBoolData(const std::string& key) {
  migrateOnce();
  return store()->boolForKey(key);
}

void VmrUserDefaultsConfig::setBoolData(bool value, const std::string& key) {
  migrateOnce();
  writeDefault(platform::Json(value), key);
}

float VmrUserDefaultsConfig::getFloatData(const std::string& key) {
  migrateOnce();
  return store()->floatForKey(key);
}

void VmrUserDefaultsConfig::setFloatData(float value, const std::string& key) {
  migrateOnce();
  writeDefault(platform::Json(value), key);
}

std::int64_t VmrUserDefaultsConfig::getIntData(const std::string& key) {
  migrateOnce();
  return store()->integerForKey(key);
}

void VmrUserDefaultsConfig::setIntData(std::int64_t value, const std::string& key) {
  migrateOnce();
  writeDefault(platform::Json(value), key);
}

std::optional<platform::Json> VmrUserDefaultsConfig::getDictionaryData(const std::string& key) {
  migrateOnce();
  return store()->dictionaryForKey(key);
}

void VmrUserDefaultsConfig::setDictionaryData(const platform::Json& value, const std::string& key) {
  migrateOnce();
  writeDefault(value, key);
}

std::optional<platform::UserDefaultsValue> VmrUserDefaultsConfig::getDateData(const std::string& key) {
  migrateOnce();
  return store()->objectForKey(key);
}

void VmrUserDefaultsConfig::setDateData(double secondsSince1970, const std::string& key) {
  migrateOnce();
  writeDefault(platform::UserDefaultsValue::date(secondsSince1970), key);
}

bool VmrUserDefaultsConfig::setStringValueForKey(const std::string& key, const std::string& value,
                                                 const std::string& encryptKey) {
  migrateOnce();
  const auto unit = firstUnit(encryptKey);
  if (key.empty() || value.empty() || !unit) return true;
  if (isKeychainKey(key)) {
    retryStaleRemovals();
    return storeInKeychain(key, value);
  }
  const std::u16string scrambled = scramble(platform::text::utf8ToUtf16Lossy(value), *unit);
  auto text = scrambled.find(u'\0') == std::u16string::npos ? platform::text::utf16ToUtf8Strict(scrambled)
                                                             : std::nullopt;
  if (!text) {
    VMR_LOG_WARNING("the scrambled value cannot be stored as text under " + key);
    return false;
  }
  writeDefault(platform::Json(*text), key);
  return true;
}

std::optional<std::string> VmrUserDefaultsConfig::getDecryptedStringValueForKey(const std::string& key,
                                                                                const std::string& decryptKey) {
  migrateOnce();
  const auto unit = firstUnit(decryptKey);
  if (key.empty() || !unit) return std::nullopt;
  if (isKeychainKey(key)) {
    retryStaleRemovals();
    if (isStale(key)) return std::nullopt;
    if (auto value = keychainValue(key)) return value;
  }
  auto stored = storedText(key);
  if (!stored) return std::nullopt;
  return unscrambleText(*stored, *unit);
}

std::u16string VmrUserDefaultsConfig::scramble(const std::u16string& value, char16_t key) {
  std::u16string out(value);
  for (auto& u : out) u = static_cast<char16_t>((u ^ key) + 32);
  return out;
}

std::u16string VmrUserDefaultsConfig::unscramble(const std::u16string& value, char16_t key) {
  std::u16string out(value);
  for (auto& s : out) s = static_cast<char16_t>(static_cast<char16_t>(s - 32) ^ key);
  return out;
}
