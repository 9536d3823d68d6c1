#include "plugin-sdk/core/params/VmrParamTools.h"

#include <array>
#include <string_view>

#include "hybrid-framework/facades/KVInterface_Statistics.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Text.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"

namespace {

struct Model {
  std::string_view machine;
  std::string_view name;
};

constexpr std::array<Model, 47> kModels = {{
    {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2"}, {"iPad2,2", "iPad 2"}, {"iPad2,3", "iPad 2"}, {"iPad2,4", "iPad 2"},
    {"iPad3,1", "iPad 3"}, {"iPad3,2", "iPad 3"}, {"iPad3,3", "iPad 3"},
    {"iPad3,4", "iPad 4"}, {"iPad3,5", "iPad 4"}, {"iPad3,6", "iPad 4"},
    {"iPad4,1", "iPad Air"}, {"iPad4,2", "iPad Air"}, {"iPad4,3", "iPad Air"},
    {"iPad5,3", "iPad Air 2"}, {"iPad5,4", "iPad Air 2"},
    {"iPad2,5", "iPad mini"}, {"iPad2,6", "iPad mini"}, {"iPad2,7", "iPad mini"},
    {"iPad4,4", "iPad mini 2"}, {"iPad4,5", "iPad mini 2"}, {"iPad4,6", "iPad mini 2"},
    {"iPad4,7", "iPad mini 3"}, {"iPad4,8", "iPad mini 3"}, {"iPad4,9", "iPad mini 3"},
    {"iPhone1,1", "iPhone 2G"}, {"iPhone1,2", "iPhone 3G"}, {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"}, {"iPhone3,2", "iPhone 4"}, {"iPhone3,3", "iPhone 4"},
    {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5"}, {"iPhone5,2", "iPhone 5"},
    {"iPhone5,3", "iPhone 5C"}, {"iPhone5,4", "iPhone 5C"},
    {"iPhone6,1", "iPhone 5S"}, {"iPhone6,2", "iPhone 5S"},
    {"iPhone7,2", "iPhone 6"}, {"iPhone7,1", "iPhone 6+"},
    {"iPhone8,1", "iPhone 6S"}, {"iPhone8,2", "iPhone 6S+"},
    {"iPod1,1", "iPod touch"}, {"iPod2,1", "iPod touch 2"}, {"iPod3,1", "iPod touch 3"},
    {"iPod4,1", "iPod touch 4"}, {"iPod5,1", "iPod touch 5"},
}};

// A non-empty text of the host bundle's information dictionary.
std::optional<std::string> infoText(const std::string& key) {
  auto value = platform::Bundle::mainBundle()->objectForInfoDictionaryKey(key);
  if (!value || !value->is_string() || value->get<std::string>().empty()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace

platform::Json VmrParamTools::getCommonParam() {
  platform::Json params = platform::Json::object();
  params["deviceId"] = KVInterface_Statistics::getDeviceID();
  params["deviceType"] = getDeviceName();
  params["osVersion"] = platform::DeviceProfile::current().systemVersion;
  params["appVersion"] = getAppVersion();
  params["sdkVersion"] = VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkVersion();
  params["appId"] = VelmoraLib::share()->appInfo()->appId;
  return params;
}

std::string VmrParamTools::getDeviceName() {
  const std::string machine = platform::DeviceProfile::current().machine;
  for (const auto& model : kModels)
    if (platform::text::equalsIgnoreCase(machine, model.machine)) return "ios_" + std::string(model.name);
  return "ios_unknow";
}

std::string VmrParamTools::getAppVersion() {
  if (auto version = infoText("CFBundleShortVersionString")) return *version;
  return infoText("CFBundleVersion").value_or("");
}

std::optional<std::string> VmrParamTools::getMessageCenterAppId() {
  auto value = platform::Bundle::mainBundle()->objectForInfoDictionaryKey("KDropAppID");
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<std::string> VmrParamTools::getAppName() {
  auto value = platform::Bundle::mainBundle()->objectForInfoDictionaryKey("CFBundleDisplayName");
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}
