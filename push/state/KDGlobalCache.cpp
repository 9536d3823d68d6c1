#include "push/state/KDGlobalCache.h"

#include <cstdio>
#include <mutex>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "push/log/KDLog.h"
#include "push/state/KDPreference.h"

using platform::ArchiveValue;
using platform::Json;

namespace {

constexpr const char* kTokenKey = "TokenKey";
constexpr const char* kIgnoreGPSKey = "ignoreGPSAuth";
constexpr const char* kFrequencyKey = "Frequency";
constexpr const char* kOnceKey = "Once";
constexpr const char* kLaunchedKey = "appLaunchedNumKey";
constexpr const char* kQuitKey = "appQuitNumKey";
constexpr const char* kLocationKey = "kKDLocDefaultKey";

constexpr const char* kReadIdKey = "ReadIdKey";
constexpr const char* kRegisterKey = "RegisterKey";
constexpr const char* kCustomViewsKey = "CustomViews";
constexpr const char* kUnuploadCustomViewsKey = "UnuploadCustomViews";
constexpr const char* kUserTagsKey = "UserTags";
constexpr const char* kUnuploadUserTagsKey = "UnuploadUserTags";

using Guard = std::lock_guard<std::recursive_mutex>;

std::shared_ptr<platform::UserDefaults> defaults() { return platform::UserDefaults::standard(); }

// The archived value under a file key, when it decodes to the expected kind.
std::optional<ArchiveValue> loadArchived(const char* key, ArchiveValue::Kind kind) {
  auto stored = KDPreference::sharedInstance()->objectForKey(key);
  if (!stored) return std::nullopt;
  if (!stored->asData()) {
    KD_WARN(std::string("stored \"") + key + "\" is not an archive; it reads as missing");
    return std::nullopt;
  }
  platform::ArchiveError error = platform::ArchiveError::None;
  auto value = platform::KeyedArchiver::unarchiveObjectWithData(*stored->asData(), &error);
  if (!value) {
    KD_WARN(std::string("stored \"") + key + "\" does not decode (" + platform::KeyedArchiver::describe(error) +
           "); it reads as missing");
    return std::nullopt;
  }
  if (!value->is(kind)) {
    KD_WARN(std::string("stored \"") + key + "\" holds the wrong kind of value; it reads as missing");
    return std::nullopt;
  }
  return value;
}

void storeArchived(const char* key, const ArchiveValue& value) {
  auto bytes = platform::KeyedArchiver::archivedDataWithRootObject(value);
  if (!bytes) {
    KD_WARN(std::string("\"") + key + "\" could not be archived; nothing was stored");
    return;
  }
  KDPreference::sharedInstance()->setObject(ArchiveValue::data(std::move(*bytes)), key);
}

std::optional<Json> loadDictionary(const char* key) {
  auto value = loadArchived(key, ArchiveValue::Kind::Dictionary);
  if (!value) return std::nullopt;
  return value->toJson();
}

void storeDictionary(const char* key, const Json& dictionary) {
  storeArchived(key, ArchiveValue::fromJson(dictionary));
}

// Merges the tags with one value into the dictionary under `key`.
void mergeTags(const char* key, const std::vector<std::string>& tags, const char* value) {
  Guard lock(KDPreference::stateLock());
  ArchiveValue stored = loadArchived(key, ArchiveValue::Kind::Dictionary).value_or(ArchiveValue::dictionary());
  for (const auto& tag : tags) stored.set(tag, ArchiveValue::text(value));
  storeArchived(key, stored);
}

void raise(const char* key) {
  Guard lock(KDPreference::stateLock());
  auto now = defaults()->integerForKey(key);
  defaults()->setInteger(now <= 0 ? 1 : now + 1, key);
}

}  // namespace

// ---- user defaults

void KDGlobalCache::cacheDeviceToken(const std::optional<std::string>& token) {
  Guard lock(KDPreference::stateLock());
  if (!token || token->empty())
    defaults()->removeObjectForKey(kTokenKey);
  else
    defaults()->setString(*token, kTokenKey);
  defaults()->synchronize();
}

std::optional<std::string> KDGlobalCache::deviceToken() {
  Guard lock(KDPreference::stateLock());
  return defaults()->stringForKey(kTokenKey);
}

void KDGlobalCache::isIgnoreGPS(bool ignore) {
  Guard lock(KDPreference::stateLock());
  defaults()->setBool(ignore, kIgnoreGPSKey);
  defaults()->synchronize();
}

bool KDGlobalCache::currentGPSIgnore() {
  Guard lock(KDPreference::stateLock());
  return defaults()->boolForKey(kIgnoreGPSKey);
}

void KDGlobalCache::saveFrequencyTime(double secondsSince1970) {
  Guard lock(KDPreference::stateLock());
  defaults()->setDouble(secondsSince1970, kFrequencyKey);
}

double KDGlobalCache::frequencyTime() {
  Guard lock(KDPreference::stateLock());
  return defaults()->doubleForKey(kFrequencyKey);
}

void KDGlobalCache::saveOnceReported(bool reported) {
  Guard lock(KDPreference::stateLock());
  defaults()->setBool(reported, kOnceKey);
}

bool KDGlobalCache::onceReported() {
  Guard lock(KDPreference::stateLock());
  return defaults()->boolForKey(kOnceKey);
}

void KDGlobalCache::increaseAppLaunchedNum() { raise(kLaunchedKey); }
void KDGlobalCache::increaseAppQuitNum() { raise(kQuitKey); }

std::int64_t KDGlobalCache::appLaunchedNum() {
  Guard lock(KDPreference::stateLock());
  return defaults()->integerForKey(kLaunchedKey);
}

std::int64_t KDGlobalCache::appQuitNum() {
  Guard lock(KDPreference::stateLock());
  return defaults()->integerForKey(kQuitKey);
}

void KDGlobalCache::subtractUseCounts(std::int64_t launched, std::int64_t quit) {
  Guard lock(KDPreference::stateLock());
  auto left = [](std::int64_t now, std::int64_t sent) { return now - sent > 0 ? now - sent : 0; };
  defaults()->setInteger(left(defaults()->integerForKey(kLaunchedKey), launched), kLaunchedKey);
  defaults()->setInteger(left(defaults()->integerForKey(kQuitKey), quit), kQuitKey);
}

void KDGlobalCache::saveLocation(double longitude, double latitude) {
  char text[96];
  std::snprintf(text, sizeof text, "%f,%f", longitude, latitude);
  Guard lock(KDPreference::stateLock());
  defaults()->setString(text, kLocationKey);
  defaults()->synchronize();
}

std::optional<std::string> KDGlobalCache::location() {
  Guard lock(KDPreference::stateLock());
  return defaults()->stringForKey(kLocationKey);
}

// ---- the private file

void KDGlobalCache::saveReaded(const std::optional<std::string>& msgId) {
  if (!msgId) return;
  Guard lock(KDPreference::stateLock());
  ArchiveValue read = loadArchived(kReadIdKey, ArchiveValue::Kind::Set).value_or(ArchiveValue::setOf());
  if (!read.add(ArchiveValue::text(*msgId))) return;
  storeArchived(kReadIdKey, read);
}

std::optional<std::vector<std::string>> KDGlobalCache::loadReaded() {
  auto read = loadArchived(kReadIdKey, ArchiveValue::Kind::Set);
  if (!read) return std::nullopt;
  return read->texts();
}

void KDGlobalCache::clearReaded() { KDPreference::sharedInstance()->removeObjectForKey(kReadIdKey); }

void KDGlobalCache::removeReaded(const std::vector<std::string>& msgIds) {
  Guard lock(KDPreference::stateLock());
  auto read = loadArchived(kReadIdKey, ArchiveValue::Kind::Set);
  if (!read) return;
  bool changed = false;
  for (const auto& id : msgIds) changed = read->remove(ArchiveValue::text(id)) || changed;
  if (changed) storeArchived(kReadIdKey, *read);
}

void KDGlobalCache::saveRegisted(bool registered) {
  KDPreference::sharedInstance()->setObject(ArchiveValue::boolean(registered), kRegisterKey);
}

bool KDGlobalCache::loadRestered() {
  auto stored = KDPreference::sharedInstance()->objectForKey(kRegisterKey);
  if (!stored) return false;
  if (auto* b = stored->asBoolean()) return *b;
  if (auto* i = stored->asInteger()) return *i != 0;
  return false;
}

void KDGlobalCache::saveCustomViews(const Json& views) {
  if (views.is_object()) storeDictionary(kCustomViewsKey, views);
}

std::optional<Json> KDGlobalCache::loadCustomViews() { return loadDictionary(kCustomViewsKey); }

void KDGlobalCache::saveUnUploadCustomViews(const Json& views) {
  if (views.is_object()) storeDictionary(kUnuploadCustomViewsKey, views);
}

std::optional<Json> KDGlobalCache::loadUnUploadCustomViews() { return loadDictionary(kUnuploadCustomViewsKey); }

void KDGlobalCache::removeUnUploadCustomViews() {
  KDPreference::sharedInstance()->removeObjectForKey(kUnuploadCustomViewsKey);
}

void KDGlobalCache::cacheUserTags(const std::vector<std::string>& tags) { mergeTags(kUserTagsKey, tags, "1"); }

void KDGlobalCache::deleteUserTags(const std::string& tag) {
  Guard lock(KDPreference::stateLock());
  ArchiveValue stored =
      loadArchived(kUserTagsKey, ArchiveValue::Kind::Dictionary).value_or(ArchiveValue::dictionary());
  stored.erase(tag);
  storeArchived(kUserTagsKey, stored);
}

std::optional<Json> KDGlobalCache::userTags() { return loadDictionary(kUserTagsKey); }

void KDGlobalCache::cacheUnUploadTags(const std::vector<std::string>& tags) {
  mergeTags(kUnuploadUserTagsKey, tags, "0");
}

std::optional<Json> KDGlobalCache::unUploadUserTags() { return loadDictionary(kUnuploadUserTagsKey); }

std::vector<std::string> KDGlobalCache::loadUnUploadTags() {
  std::vector<std::string> out;
  if (auto stored = unUploadUserTags())
    for (auto it = stored->begin(); it != stored->end(); ++it) out.push_back(it.key());
  return out;
}

void KDGlobalCache::removeUnUploadUserTags() {
  KDPreference::sharedInstance()->removeObjectForKey(kUnuploadUserTagsKey);
}

void KDGlobalCache::removeUnUploadTags(const std::vector<std::string>& tags) {
  Guard lock(KDPreference::stateLock());
  auto stored = loadArchived(kUnuploadUserTagsKey, ArchiveValue::Kind::Dictionary);
  if (!stored) return;
  bool changed = false;
  for (const auto& tag : tags) changed = stored->erase(tag) || changed;
  if (changed) storeArchived(kUnuploadUserTagsKey, *stored);
}
