/*
 * Decides whether the switch is due, turns its answer into the stored state and falls back when
 * the request fails. The state is written before the notification is posted, so observers read the
 * new value. Both servers are created on first use and then reused.
 */
#include "plugin-sdk/core/switch/VmrMistakeSwitchManager.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/switch/VmrDisasterSwitchManager.h"
#include "plugin-sdk/core/switch/VmrSwitchManager.h"

std::shared_ptr<VmrNetworkServer> VmrMistakeSwitchManager::networkServer() {
  if (!network_) network_ = std::make_shared<VmrMistakeSwitchNetworkServer>();
  return network_;
}

std::shared_ptr<VmrDatabaseServer> VmrMistakeSwitchManager::databaseServer() {
  if (!database_) database_ = VmrDatabaseServer::create<VmrSwitchDatabaseServer>();
  return database_;
}

bool VmrMistakeSwitchManager::checkIsDownloadData() {
  // A missing date counts as 0 and asks at once. The absolute difference limits a date lying
  // ahead: 540 s ahead waits, 700 s ahead asks.
  const double last = databaseServer()->requestDataDate().value_or(0);
  return last == 0 || std::fabs(platform::clock::wallNow() - last) >= kInterval;
}

void VmrMistakeSwitchManager::handleBodyData(const std::optional<platform::Json>& body) {
  VmrModelManager::handleBodyData(body);
  handleMistakeSwitchBodyData(body);
}

void VmrMistakeSwitchManager::handleMistakeSwitchBodyData(const std::optional<platform::Json>& body) {
  if (!body || body->is_null()) {
    VMR_LOG("返回容错数据BODY字段为空");
    return;
  }
  const platform::Json* isOpen = body->is_object() ? platform::value::find(*body, "isOpen") : nullptr;
  if (!isOpen || (isOpen->is_string() && isOpen->get<std::string>().empty()) || isOpen->is_null()) {
    VMR_LOG("返回容错数据isOpen为空");
    return;
  }
  const std::string value = isOpen->is_string() ? isOpen->get<std::string>() : std::string();
  if (platform::text::equalsIgnoreCase(value, "false")) {
    VmrSwitchDatabaseServer::updateVelmoraSwitchState("N");
  } else if (platform::text::equalsIgnoreCase(value, "true")) {
    VmrSwitchDatabaseServer::updateVelmoraSwitchState("Y");
  }
  // Reached by an unrecognised text such as "maybe" too: the state stays, but the interval
  // restarts and observers are told.
  databaseServer()->updateRequestDataDate(platform::clock::wallNow());
  VmrSwitchManager::postSwitchNotification();
  VMR_LOG("解析容错数据成功");
}

void VmrMistakeSwitchManager::handleResponseErrorInfo(const std::optional<platform::Json>& info) {
  VmrModelManager::handleResponseErrorInfo(info);
  // No date is stored on this path, so the next load may ask the switch again without waiting.
  std::make_shared<VmrDisasterSwitchManager>()->loadFileData();
}
