#include "plugin-sdk/plugin-center/operation/VmrOperationPluginGetManifestManager.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginGetZipPackageManager.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginManifestNetworkServer.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginTools.h"

using platform::Json;

std::shared_ptr<VmrOperationPluginGetManifestManager> VmrOperationPluginGetManifestManager::initWithBaseURL(
    const std::string& baseUrl, bool pluginListChanged, bool operationPluginTimeChanged) {
  return std::make_shared<VmrOperationPluginGetManifestManager>(baseUrl, pluginListChanged,
                                                                operationPluginTimeChanged);
}

VmrOperationPluginGetManifestManager::VmrOperationPluginGetManifestManager(std::string baseUrl, bool pluginListChanged,
                                                                           bool operationPluginTimeChanged)
    : baseUrl_(std::move(baseUrl)),
      pluginListChanged_(pluginListChanged),
      operationPluginTimeChanged_(operationPluginTimeChanged) {}

std::shared_ptr<VmrNetworkServer> VmrOperationPluginGetManifestManager::networkServer() {
  if (!network_) network_ = std::make_shared<VmrOperationPluginManifestNetworkServer>(baseUrl_);
  return network_;
}

void VmrOperationPluginGetManifestManager::handleResponseInfo(const std::optional<Json>& info) {
  handleRequestOperationManifestData(info);
}

void VmrOperationPluginGetManifestManager::handleResponseErrorInfo(const std::optional<Json>& info) {
  VMR_LOG_WARNING("运营磁贴数据请求失败 errorInfo " + errorSummary(info));
  VmrOperationPluginTools::deleteInstalledPackageAndNotify();
}

void VmrOperationPluginGetManifestManager::handleRequestOperationManifestData(const std::optional<Json>& info) {
  const std::string text = info ? platform::value::getString(*info, "data") : std::string();
  if (text.empty()) {
    VMR_LOG("the operation package's manifest is empty");
    VmrOperationPluginTools::deleteInstalledPackageAndNotify();
    return;
  }
  const Json manifest = platform::value::parseJsonObject(text).value_or(Json());
  if (manifest.is_null()) VMR_LOG("the operation package's manifest is no JSON object");
  const Json* md5 = platform::value::find(manifest, "md5");
  const Json* name = platform::value::find(manifest, "name");
  const std::string installed = VmrOperationPluginTools::installedVersion();
  if (name && name->is_string() && platform::text::equalsIgnoreCase(name->get<std::string>(), installed) &&
      !installed.empty()) {
    if (pluginListChanged_ || operationPluginTimeChanged_) VmrOperationPluginTools::postCheckOperationPluginStatusNotification();
    return;
  }
  const std::string packageName = name && name->is_string() ? name->get<std::string>() : std::string();
  if (md5 && md5->is_string() && !md5->get<std::string>().empty() && !packageName.empty()) {
    packageManager_ = VmrOperationPluginGetZipPackageManager::initWithURLString(baseUrl_ + packageName,
                                                                               md5->get<std::string>(), packageName);
    packageManager_->loadFileData();
    return;
  }
  VMR_LOG("运营磁贴zip包MD5数据为空");
  VmrOperationPluginTools::deleteInstalledPackageAndNotify();
}
