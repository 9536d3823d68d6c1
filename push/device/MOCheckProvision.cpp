#include "push/device/MOCheckProvision.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ProcessServices.h"
#include "push/log/KDLog.h"

using platform::Json;

namespace {

struct Kept {
  std::mutex mutex;
  std::optional<Json> profile;
};

Kept& kept() {
  static Kept* k = [] {
    auto* made = new Kept();
    platform::ProcessServices::add([] { MOCheckProvision::forgetProfile(); });
    return made;
  }();
  return *k;
}

std::size_t find(const platform::Data& bytes, std::string_view needle, std::size_t from) {
  auto it = std::search(bytes.begin() + static_cast<long>(std::min(from, bytes.size())), bytes.end(), needle.begin(),
                        needle.end());
  return it == bytes.end() ? std::string::npos : static_cast<std::size_t>(it - bytes.begin());
}

bool yes(const Json& dictionary, const char* key) {
  auto it = dictionary.find(key);
  return it != dictionary.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

std::optional<Json> MOCheckProvision::parseProvision(const platform::Data& bytes) {
  constexpr std::string_view kBegin = "<plist";
  constexpr std::string_view kEnd = "</plist>";
  std::size_t begin = find(bytes, kBegin, 0);
  if (begin == std::string::npos) {
    KD_WARN("unable to find beginning of plist");
    return std::nullopt;
  }
  std::size_t end = find(bytes, kEnd, begin);
  if (end == std::string::npos) {
    KD_WARN("unable to find end of plist");
    return std::nullopt;
  }
  platform::Data text(bytes.begin() + static_cast<long>(begin), bytes.begin() + static_cast<long>(end + kEnd.size()));
  auto parsed = platform::plist::parse(text);
  if (!parsed || !parsed->is_object()) {
    KD_WARN(std::string("error parsing extracted plist — ") +
           (parsed ? "its root is not a dictionary" : "not a property list"));
    return std::nullopt;
  }
  return parsed;
}

std::optional<Json> MOCheckProvision::getMobileProvision() {
  Kept& k = kept();
  std::lock_guard<std::mutex> lock(k.mutex);
  if (k.profile) return k.profile;
  auto path = platform::Bundle::mainBundle()->pathForResource("embedded", "mobileprovision");
  if (!path) {
    k.profile = Json::object();
    return k.profile;
  }
  auto bytes = platform::FileManager::contentsAtPath(*path);
  if (!bytes) {
    KD_WARN("the provisioning profile could not be read");
    return std::nullopt;
  }
  auto profile = parseProvision(*bytes);
  if (profile) k.profile = profile;
  return profile;
}

KDReleaseMode MOCheckProvision::releaseModeOf(const std::optional<Json>& profile) {
  if (!profile) return KDReleaseMode::Unknown;
  if (profile->empty()) return KDReleaseMode::AppStore;
  if (yes(*profile, "ProvisionsAllDevices")) return KDReleaseMode::Enterprise;
  auto devices = profile->find("ProvisionedDevices");
  if (devices != profile->end() && devices->is_array() && !devices->empty()) {
    auto entitlements = profile->find("Entitlements");
    bool taskAllow = entitlements != profile->end() && entitlements->is_object() && yes(*entitlements, "get-task-allow");
    return taskAllow ? KDReleaseMode::Development : KDReleaseMode::AdHoc;
  }
  return KDReleaseMode::AppStore;
}

KDReleaseMode MOCheckProvision::releaseMode() { return releaseModeOf(getMobileProvision()); }

std::string MOCheckProvision::getProdParam() {
  switch (releaseMode()) {
    case KDReleaseMode::AdHoc:
    case KDReleaseMode::AppStore:
    case KDReleaseMode::Enterprise: return "1";
    default: return "0";
  }
}

void MOCheckProvision::forgetProfile() {
  Kept& k = kept();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.profile.reset();
}
