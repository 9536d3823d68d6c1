#include "plugin-sdk/plugin-center/operation/VmrOperationPluginManager.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginGetManifestManager.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginTools.h"

namespace {

std::string nonEmptyText(const platform::Json& body, const char* key) {
  const platform::Json* value = platform::value::find(body, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

bool isWebUrl(const std::string& url) {
  auto parsed = platform::Url::parse(url);
  if (!parsed || parsed->host().empty()) return false;
  return platform::text::equalsIgnoreCase(parsed->scheme(), "http") ||
         platform::text::equalsIgnoreCase(parsed->scheme(), "https");
}

bool sameText(const std::optional<std::string>& stored, const std::string& text) {
  return stored && platform::text::equalsIgnoreCase(*stored, text);
}

}  // namespace

void VmrOperationPluginManager::setPluginId(const std::string& pluginId) {
  if (pluginId == pluginId_) return;
  pluginId_ = pluginId;
  if (network_) network_->setPluginId(pluginId_);
}

std::shared_ptr<VmrNetworkServer> VmrOperationPluginManager::networkServer() {
  if (!network_) {
    network_ = std::make_shared<VmrOperationPluginNetworkServer>();
    network_->setPluginId(pluginId_);
  }
  return network_;
}

void VmrOperationPluginManager::handleBodyData(const std::optional<platform::Json>& body) {
  handleRequestOperationBaseData(body);
}

void VmrOperationPluginManager::handleResponseErrorInfo(const std::optional<platform::Json>& info) {
  VMR_LOG_WARNING("运营磁贴数据请求失败 errorInfo " + errorSummary(info));
}

void VmrOperationPluginManager::handleRequestOperationBaseData(const std::optional<platform::Json>& body) {
  if (!body || !body->is_object()) {
    VMR_LOG("the operation tile's base data is no object");
    return;
  }
  std::string baseUrl = nonEmptyText(*body, "resourceBaseURL");
  const std::string startTime = nonEmptyText(*body, "startTime");
  const std::string endTime = nonEmptyText(*body, "endTime");
  if (baseUrl.empty() || startTime.empty() || endTime.empty() || !isWebUrl(baseUrl)) {
    VMR_LOG("the operation tile's base data is incomplete");
    return;
  }
  const bool timeChanged = !(sameText(VmrUserDefaultsConfig::getStrData(VmrOperationPluginTools::kStartTimeKey), startTime) &&
                             sameText(VmrUserDefaultsConfig::getStrData(VmrOperationPluginTools::kEndTimeKey), endTime));
  VmrUserDefaultsConfig::setStrData(startTime, VmrOperationPluginTools::kStartTimeKey);
  VmrUserDefaultsConfig::setStrData(endTime, VmrOperationPluginTools::kEndTimeKey);
  if (baseUrl.back() != '/') baseUrl += "/";
  VmrOperationPluginGetManifestManager::initWithBaseURL(baseUrl, pluginListChanged_, timeChanged)->loadData();
}
