#include "push/device/KDAppInfo.h"

#include "platform/foundation/Bundle.h"

namespace {
std::string infoText(const char* key) {
  auto value = platform::Bundle::mainBundle()->objectForInfoDictionaryKey(key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}
}  // namespace

std::optional<std::string> KDAppInfo::appPushAppId() {
  std::string id = infoText("KDropAppID");
  if (id.empty()) return std::nullopt;
  return id;
}

std::string KDAppInfo::appVersion() { return infoText("CFBundleShortVersionString"); }

std::string KDAppInfo::bundleIdentifier() { return infoText("CFBundleIdentifier"); }
