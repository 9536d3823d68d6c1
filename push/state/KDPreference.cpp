#include "push/state/KDPreference.h"

#include "platform/foundation/ArchivePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "push/log/KDLog.h"

using platform::ArchiveValue;

std::shared_ptr<KDPreference> KDPreference::sharedInstance() {
  static platform::ProcessInstance<KDPreference> instance;
  return instance.get([] { return std::make_shared<KDPreference>(platform::sandbox::caches() + "/" + kFileName); });
}

std::recursive_mutex& KDPreference::stateLock() {
  static auto* lock = new std::recursive_mutex();  // lives for the process
  return *lock;
}

std::optional<ArchiveValue> KDPreference::preferences() const {
  std::lock_guard<std::recursive_mutex> lock(stateLock());
  if (!platform::FileManager::fileExistsAtPath(fileUrl_)) return std::nullopt;
  auto value = platform::plist::readArchiveValueFile(fileUrl_);
  if (!value || !value->is(ArchiveValue::Kind::Dictionary)) {
    KD_WARN("the push state file is damaged; kept aside, it reads as empty");
    platform::FileManager::setAsideDamagedFile(fileUrl_);
    return std::nullopt;
  }
  return value;
}

std::optional<ArchiveValue> KDPreference::objectForKey(const std::string& key) const {
  std::lock_guard<std::recursive_mutex> lock(stateLock());
  auto all = preferences();
  if (!all) return std::nullopt;
  const ArchiveValue* value = all->find(key);
  if (!value) return std::nullopt;
  return *value;
}

bool KDPreference::setObject(const ArchiveValue& value, const std::string& key) {
  if (value.isNull()) return removeObjectForKey(key);
  std::lock_guard<std::recursive_mutex> lock(stateLock());
  ArchiveValue all = preferences().value_or(ArchiveValue::dictionary());
  all.set(key, value);
  return write(all);
}

bool KDPreference::removeObjectForKey(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(stateLock());
  ArchiveValue all = preferences().value_or(ArchiveValue::dictionary());
  all.erase(key);
  return write(all);
}

bool KDPreference::write(const ArchiveValue& dictionary) {
  auto slash = fileUrl_.rfind('/');
  if (slash != std::string::npos) platform::FileManager::createDirectoryAtPath(fileUrl_.substr(0, slash));
  auto status = platform::plist::writeArchiveValueFile(fileUrl_, dictionary, platform::plist::Format::Binary);
  if (!status) KD_WARN("the push state file could not be written: " + status.message);
  return status.ok;
}
