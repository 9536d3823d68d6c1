#include "plugin-sdk/core/config/VmrCommonConfigManager.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/state/VmrLog.h"

namespace {

using platform::Json;

// A supplied field: present and a number, or a text of at least one character.
const Json* supplied(const Json& body, const char* key) {
  const Json* value = body.is_object() ? platform::value::find(body, key) : nullptr;
  if (!value) return nullptr;
  if (value->is_number()) return value;
  if (value->is_string() && !value->get<std::string>().empty()) return value;
  return nullptr;
}

}  // namespace

std::shared_ptr<VmrNetworkServer> VmrCommonConfigManager::networkServer() {
  if (!network_) network_ = std::make_shared<VmrCommonConfigNetworkServer>();
  return network_;
}

std::shared_ptr<VmrDatabaseServer> VmrCommonConfigManager::databaseServer() {
  if (!database_) database_ = VmrDatabaseServer::create<VmrCommonConfigDatabaseServer>();
  return database_;
}

bool VmrCommonConfigManager::checkIsDownloadData() { return notFetchedToday(); }

void VmrCommonConfigManager::handleBodyData(const std::optional<platform::Json>& body) {
  handleCommonConfigBodyData(body);
}

void VmrCommonConfigManager::handleCommonConfigBodyData(const std::optional<platform::Json>& body) {
  auto defaults = platform::UserDefaults::standard();
  const Json fields = body && body->is_object() ? *body : Json::object();
  const std::pair<const char*, const char*> stored[] = {{"maskColor", "VelmoraMaskColor"},
                                                        {"maskRatio", "VelmoraMaskAlpha"},
                                                        {"msgCenterSwitch", "VelmoraMsgCenterKey"},
                                                        {"msgCenterUrl", "VelmoraMsgCenterUrl"}};
  for (const auto& [field, key] : stored)
    if (const Json* value = supplied(fields, field)) defaults->setObject(*value, key);

  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  if (const Json* value = supplied(fields, "messageTimeLimit")) {
    const double limit = platform::value::doubleValue(*value);
    if (limit != 0 && limit >= 180 && limit <= 3600) {
      state->setRequestTimeLimit(limit);
      defaults->setObject(*value, "VelmoraMsgTimeLimit");
    }
  }
  if (const Json* value = supplied(fields, "messageCount")) {
    const std::int64_t count = platform::value::integerValue(*value);
    if (count >= 10) {
      state->setRequestCount(static_cast<std::uint64_t>(count));
      defaults->setObject(*value, "VelmoraMsgCount");
    }
  }
  defaults->synchronize();
  databaseServer()->updateRequestDataDate(platform::clock::wallNow());
  platform::Notification notification;
  notification.name = kRenewMaskNotification;
  platform::NotificationCenter::defaultCenter().postAsyncOnMain(std::move(notification));
  VMR_LOG("解析配置信息成功");
}

void VmrCommonConfigManager::handleResponseErrorInfo(const std::optional<platform::Json>& info) {
  VmrModelManager::handleResponseErrorInfo(info);
  VMR_LOG_WARNING("配置接口请求失败" + errorSummary(info));
}
