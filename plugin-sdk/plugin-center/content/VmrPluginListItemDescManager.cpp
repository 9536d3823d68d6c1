#include "plugin-sdk/plugin-center/content/VmrPluginListItemDescManager.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrLog.h"

using platform::Json;

std::shared_ptr<VmrPluginListItemDescManager> VmrPluginListItemDescManager::initWithluginContent(
    int type, std::shared_ptr<VmrPluginListItem> item) {
  return std::make_shared<VmrPluginListItemDescManager>(type, std::move(item));
}

std::shared_ptr<VmrNetworkServer> VmrPluginListItemDescManager::networkServer() {
  if (!network_) network_ = std::make_shared<VmrPluginListDescNetworkServer>(item_);
  return network_;
}

std::shared_ptr<VmrDatabaseServer> VmrPluginListItemDescManager::databaseServer() {
  if (!database_) database_ = VmrDatabaseServer::create<VmrPluginListItemDescDatabaseServer>();
  return database_;
}

bool VmrPluginListItemDescManager::checkIsDownloadData() {
  auto lib = VelmoraLib::share();
  if (lib->appInfo()->appId.empty()) return false;
  if (lib->loginInfo()->ssoTicket.empty()) return false;
  if (type_ == 1) {
    auto date = databaseServer()->requestDataDate();
    if (date && std::fabs(platform::clock::wallNow() - *date) < kTypeOneWait) return false;
  }
  return true;
}

void VmrPluginListItemDescManager::handleBodyData(const std::optional<Json>& body) {
  VmrModelManager::handleBodyData(body);
  handlePluginContentData(body, item_ ? item_->pluginUid : std::string());
}

void VmrPluginListItemDescManager::handlePluginContentData(const std::optional<Json>& body,
                                                           const std::string& pluginId) {
  if (!body || !body->is_array() || body->empty() || !body->front().is_object() || body->front().empty()) {
    VMR_LOG("the plug-in's content reply holds no content");
    return;
  }
  databaseServer()->updateRequestDataDate(platform::clock::wallNow());
  platform::onMain([content = body->front(), pluginId] {
    VmrGlobalVar::sharedVmrGlobalVar()->pluginBizDataDic()[pluginId] = content;
    platform::NotificationCenter::defaultCenter().post(kRenewPluginContentNotification);
  });
  VMR_LOG("解析通用数据成功");
}
