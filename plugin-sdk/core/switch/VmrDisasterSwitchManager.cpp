#include "plugin-sdk/core/switch/VmrDisasterSwitchManager.h"

#include <vector>

#include "hybrid-framework/parser/KVInterface_Xml.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/switch/VmrSwitchManager.h"

namespace {

using platform::Json;

// A list of entries: an array as it is, one dictionary as a list of one.
std::vector<Json> entriesOf(const Json& value) {
  if (value.is_array()) return std::vector<Json>(value.begin(), value.end());
  if (value.is_object()) return {value};
  return {};
}

std::string textOf(const Json& dictionary, const char* key) {
  const Json* value = platform::value::find(dictionary, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

std::shared_ptr<VmrNetworkServer> VmrDisasterSwitchManager::networkServer() {
  if (!network_) network_ = std::make_shared<VmrDisasterSwitchNetworkServer>();
  return network_;
}

std::shared_ptr<VmrDatabaseServer> VmrDisasterSwitchManager::databaseServer() {
  if (!database_) database_ = VmrDatabaseServer::create<VmrSwitchDatabaseServer>();
  return database_;
}

void VmrDisasterSwitchManager::hanleResponseFileData(const std::optional<platform::Data>& data) {
  if (!data || data->empty()) {
    VMR_LOG_WARNING("请求容灾开关失败:empty reply");
    return;
  }
  parerDisasterSwitchXmlData(data);
  VMR_LOG("请求容灾开关成功");
}

void VmrDisasterSwitchManager::handleResponseErrorInfo(const std::optional<platform::Json>& info) {
  VmrModelManager::handleResponseErrorInfo(info);
  VMR_LOG_WARNING("请求容灾开关失败:" + errorSummary(info));
}

void VmrDisasterSwitchManager::parerDisasterSwitchXmlData(const std::optional<platform::Data>& data) {
  if (!data || data->empty()) {
    VMR_LOG("容灾开关请求数据为空");
    return;
  }
  auto xml = KVInterface_Xml::initWithXMLData(*data);
  auto velmora = xml->getXMLElementDictionaryValueForXPath("//Velmora");
  if (!velmora || velmora->empty()) {
    VMR_LOG("容灾开关XMl解析velmora数据为空");
    return;
  }
  handleVersonInfo(platform::value::find(*velmora, "forbiddenSdkList"));
  if (VmrSwitchManager::isVelmoraOpen()) handleAppSwitchWithXML(platform::value::find(*velmora, "appList"));
}

void VmrDisasterSwitchManager::handleVersonInfo(const platform::Json* versions) {
  if (!versions) {
    VMR_LOG("容灾开关版本信息为空");
    return;
  }
  for (const auto& entry : entriesOf(*versions)) {
    if (!entry.is_object()) continue;
    if (!judgeDisasterVersion(textOf(entry, "version"))) break;
  }
}

void VmrDisasterSwitchManager::handleAppSwitchWithXML(const platform::Json* apps) {
  if (!apps) {
    VMR_LOG("容灾开关AppList数据为空");
    return;
  }
  for (const auto& entry : entriesOf(*apps))
    if (entry.is_object() && !entry.empty()) handleAppItemVersionInfo(entry);
}

void VmrDisasterSwitchManager::handleAppItemVersionInfo(const platform::Json& app) {
  const std::string appId = textOf(app, "appId");
  const std::string hostAppId = VelmoraLib::share()->appInfo()->appId;
  if (appId.empty() || !platform::text::equalsIgnoreCase(appId, hostAppId)) return;
  const std::string isOpen = textOf(app, "appIsOpen");
  if (platform::text::equalsIgnoreCase(isOpen, "true")) {
    handleVersonInfo(platform::value::find(app, "appForbiddenSdkList"));
  } else if (platform::text::equalsIgnoreCase(isOpen, "false")) {
    judgeDisasterVersion(VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkVersion());
  }
}

bool VmrDisasterSwitchManager::judgeDisasterVersion(const std::string& version) {
  const std::string sdkVersion = VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkVersion();
  const bool allowed = version.empty() || sdkVersion.size() < version.size() ||
                       !platform::text::equalsIgnoreCase(sdkVersion.substr(0, version.size()), version);
  if (allowed != VmrSwitchManager::isVelmoraOpen()) {
    VmrSwitchDatabaseServer::updateVelmoraSwitchState(allowed ? "Y" : "N");
    VmrSwitchManager::postSwitchNotification();
  }
  return allowed;
}
