#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginManager.h"
#include "plugin-sdk/web-container/webcache/VmrWebCacheManager.h"

using platform::Json;


std::shared_ptr<VmrPluginListDatabaseServer> VmrPluginListManager::store() {
  if (!database_) {
    database_ = VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer();
    database_->createTable();
  }
  return database_;
}

std::shared_ptr<VmrNetworkServer> VmrPluginListManager::networkServer() {
  if (!network_) network_ = std::make_shared<VmrPluginListNetworkServer>();
  return network_;
}

std::shared_ptr<VmrDatabaseServer> VmrPluginListManager::databaseServer() { return store(); }

bool VmrPluginListManager::checkIsDownloadData() {
  auto database = store();
  auto date = database->requestDataDate();
  if (!date || *date <= 0) return true;
  const double elapsed = std::trunc(std::fabs(platform::clock::wallNow() - *date));
  return elapsed >= (database->pluginListRequestStatus() ? kThrottleAfterList : kThrottleAfterFailure);
}

void VmrPluginListManager::handleBodyData(const std::optional<Json>& body) {
  VmrModelManager::handleBodyData(body);
  handlePluginListBodyData(body);
}

void VmrPluginListManager::storeRequestOutcome(bool brought) {
  auto database = store();
  database->updatePluginListRequestStatus(brought);
  database->updateRequestDataDate(platform::clock::wallNow());
}

void VmrPluginListManager::handlePluginListBodyData(const std::optional<Json>& body) {
  auto database = store();
  const Json* data = body ? platform::value::find(*body, "data") : nullptr;
  if (!data || !data->is_array() || data->empty()) {
    VMR_LOG("请求到的插件列表数据为空");
    database->updatePluginListRequestStatus(false);
    return;
  }
  const Json* version = platform::value::find(*body, "dataVersion");
  const std::optional<std::string> networkVersion =
      version && version->is_string() ? std::optional(version->get<std::string>()) : std::nullopt;
  const bool changed = checkIsUpdateLocalDataWithNetworkDataVersion(networkVersion);
  if (changed) {
    if (!database->replaceWithItems(*data)) {
      VMR_LOG_WARNING("the new plug-in list could not be stored; the stored list stays");
      storeRequestOutcome(false);
      return;
    }
    VmrGlobalVar::sharedVmrGlobalVar()->setIsPluginListLocalData(false);
    if (networkVersion)
      database->updateDataVersion(*networkVersion);
    else
      database->removeDataVersion();
    postCatalogueChanged();
    VmrWebCacheManager::create()->downLoadWebCacheInBackGround();
  }
  storeRequestOutcome(true);
  VMR_LOG("解析插件列表成功");
  checkOperationPluginStatus(changed);
}

void VmrPluginListManager::handleResponseErrorInfo(const std::optional<Json>& info) {
  VmrModelManager::handleResponseErrorInfo(info);
  VMR_LOG_WARNING("插件列表请求失败 " + errorSummary(info));
  storeRequestOutcome(false);
}

void VmrPluginListManager::checkOperationPluginStatus(bool changed) {
  for (const auto& item : getParentPluginList()) {
    if (!platform::text::equalsIgnoreCase(item->isOperationMagnet, "Y") || item->pluginUid.empty()) continue;
    auto manager = std::make_shared<VmrOperationPluginManager>();
    manager->setPluginId(item->pluginUid);
    manager->setPluginListChanged(changed);
    manager->loadData();
    return;
  }
}

void VmrPluginListManager::loadLocalJsonPluginListDataToDatabase() {
  store()->loadLocalJsonPluginListDataToDatabaseCallback([] { postCatalogueChanged(); });
}

void VmrPluginListManager::postCatalogueChanged() {
  platform::onMain([] {
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(kDrawMainViewNotification);
    center.post(kUserConfigInfoNotification);
    if (auto delegate = VelmoraLib::share()->delegate()) delegate->onUpdatePluginModels();
  });
}

void VmrPluginListManager::updateIsLoadLocalJsonPluginListData(bool loaded) {
  store()->updateIsLoadLocalJsonPluginListData(loaded);
}

void VmrPluginListManager::updatePluginListDataVersion(const std::string& version) {
  store()->updateDataVersion(version);
}

namespace {
std::shared_ptr<VmrPluginListDatabaseServer> sharedStore() {
  return VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer();
}
}  // namespace

VmrPluginListManager::ItemList VmrPluginListManager::getPluginList() { return sharedStore()->queryAllPluginItems(); }
VmrPluginListManager::ItemList VmrPluginListManager::getFPluginList() { return sharedStore()->queryFPluginList(); }
VmrPluginListManager::ItemList VmrPluginListManager::getPersonalCenterPluginList() {
  return sharedStore()->queryPersonalCenterPluginList();
}
VmrPluginListManager::ItemList VmrPluginListManager::getParentPluginList() {
  return sharedStore()->queryParentPluginList();
}
bool VmrPluginListManager::isParentPluginWithParentPluginUid(const std::string& parentPluginUid) {
  return sharedStore()->isParentPluginWithParentPluginUid(parentPluginUid);
}
VmrPluginListManager::ItemList VmrPluginListManager::getSubPluginListByParentPluginUid(
    const std::string& parentPluginUid) {
  return sharedStore()->querySubPluginListWithParentPluginUid(parentPluginUid);
}
VmrPluginListManager::ItemList VmrPluginListManager::getNewPluginList() { return sharedStore()->queryNewPluginList(); }
VmrPluginListManager::Item VmrPluginListManager::getPluginListItemPluginId(const std::string& pluginUid) {
  return sharedStore()->queryPluginListItemWithPluginId(pluginUid);
}
