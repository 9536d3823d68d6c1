/*
 * Decides what a reply to the app list request changes on the device. A usable reply goes through
 * a version check, then the table is replaced, the version stored, the change announced and the
 * request date written, in that order. The daily limit rests on that date, so the early returns
 * that skip it lead to another request. The network and database servers are made on first use and
 * kept.
 */
#include "plugin-sdk/plugin-center/apps/VmrAppListManager.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/state/VmrLog.h"

using platform::Json;

// The check and the assignment hold no lock, so first calls must not come from two threads at
// once.
std::shared_ptr<VmrAppListDatabaseServer> VmrAppListManager::store() {
  if (!database_) database_ = VmrDatabaseServer::create<VmrAppListDatabaseServer>();
  return database_;
}

std::shared_ptr<VmrNetworkServer> VmrAppListManager::networkServer() {
  if (!network_) network_ = std::make_shared<VmrAppListNetworkServer>();
  return network_;
}

std::shared_ptr<VmrDatabaseServer> VmrAppListManager::databaseServer() { return store(); }

bool VmrAppListManager::checkIsDownloadData() { return notFetchedToday(); }

void VmrAppListManager::handleBodyData(const std::optional<Json>& body) {
  VmrModelManager::handleBodyData(body);
  handleAppListBodyData(body);
}

void VmrAppListManager::handleAppListBodyData(const std::optional<Json>& body) {
  auto database = store();
  const Json* data = body ? platform::value::find(*body, "data") : nullptr;
  // An empty list counts as no data, so it cannot empty the table.
  if (!data || !data->is_array() || data->empty()) {
    VMR_LOG("请求到的插件列表数据为空");
    return;
  }
  const Json* version = platform::value::find(*body, "dataVersion");
  const std::optional<std::string> networkVersion =
      version && version->is_string() ? std::optional(version->get<std::string>()) : std::nullopt;
  if (checkIsUpdateLocalDataWithNetworkDataVersion(networkVersion)) {
    // Rows first, version second: a version stored ahead of a failed replacement would make the
    // next reply look unchanged and keep the old rows.
    if (!database->replaceWithItems(*data)) {
      VMR_LOG_WARNING("the new app list could not be stored; the stored list stays");
      return;
    }
    // A list without a version removes the stored one, which described the rows just replaced.
    if (networkVersion)
      database->updateDataVersion(*networkVersion);
    else
      database->removeDataVersion();
    postAppListNotification();
  }
  // Also reached when the version is unchanged, so such a reply still counts as today's fetch.
  database->updateRequestDataDate(platform::clock::wallNow());
  VMR_LOG("解析app列表信息成功");
}

void VmrAppListManager::handleResponseErrorInfo(const std::optional<Json>& info) {
  VmrModelManager::handleResponseErrorInfo(info);
  VMR_LOG_WARNING("请求app列表信息失败:" + errorSummary(info));
}

void VmrAppListManager::loadLocalJsonAppListDataToDatabase() {
  // The callback runs on a global queue and captures nothing, so this manager may be gone by then.
  store()->loadLocalJsonAppListDataToDatabaseCallback([] { postAppListNotification(); });
}

void VmrAppListManager::updateIsLoadLocalJsonAppListData(bool loaded) { store()->updateIsLoadLocalJsonAppListData(loaded); }

VmrAppListDatabaseServer::ItemList VmrAppListManager::queryAllAppItems() { return store()->queryAllAppItems(); }

void VmrAppListManager::postAppListNotification() {
  platform::Notification notification;
  notification.name = kGetAppListNotification;
  platform::NotificationCenter::defaultCenter().postAsyncOnMain(std::move(notification));
}
