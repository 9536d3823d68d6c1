/*
 * Decides when the operation messages are due for a request, stores an accepted reply in user
 * defaults and publishes the list from there. handleBodyData saves, stamps the date and then calls
 * loadLocalDataToGlobalVar, which parses, sorts and publishes in that order through
 * blueOperationModelArray_. The rebuild takes its input from the stored body alone, so it also
 * works without a reply.
 */
#include "plugin-sdk/panel/breathe/VmrCarouseMsgManager.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/panel/breathe/VmrBreatheView.h"
#include "plugin-sdk/panel/breathe/VmrCarouseMsgDatabaseServer.h"
#include "plugin-sdk/panel/breathe/VmrCarouseMsgNetworkServer.h"

namespace {

// The value without null members or elements, at any depth.
platform::Json withoutNulls(const platform::Json& value) {
  // {"data": [null, {"id": "a", "url": null}]} becomes {"data": [{"id": "a"}]}: later elements
  // move up, and emptied containers stay.
  if (value.is_object()) {
    platform::Json out = platform::Json::object();
    for (auto it = value.begin(); it != value.end(); ++it)
      if (!it->is_null()) out[it.key()] = withoutNulls(*it);
    return out;
  }
  if (value.is_array()) {
    platform::Json out = platform::Json::array();
    for (const auto& element : value)
      if (!element.is_null()) out.push_back(withoutNulls(element));
    return out;
  }
  return value;
}

// The colour text of the first element, "" unless a non-empty text.
std::string colourOf(const platform::Json* first, const char* key) {
  if (!first || !first->is_object()) return "";
  auto it = first->find(key);
  return it != first->end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

void VmrCarouseMsgManager::registerLoader() {
  // The lambda keeps no manager, so each refresh begins with an empty model array and servers not
  // yet created.
  VmrPanelSeam::setCarouselMessagesLoader([] { std::make_shared<VmrCarouseMsgManager>()->loadData(); });
}

std::shared_ptr<VmrNetworkServer> VmrCarouseMsgManager::networkServer() {
  if (!network_) network_ = std::make_shared<VmrCarouseMsgNetworkServer>();
  return network_;
}

std::shared_ptr<VmrDatabaseServer> VmrCarouseMsgManager::databaseServer() {
  if (!database_) database_ = VmrDatabaseServer::create<VmrCarouseMsgDatabaseServer>();
  return database_;
}

bool VmrCarouseMsgManager::checkIsDownloadData() {
  const auto stored = databaseServer()->requestDataDate();
  if (!stored || *stored == 0) return true;
  // The absolute difference also covers a clock set back. With 1000 stored, 1599 is too early and
  // 1600 is due; so is 300, where a signed difference of -700 would block requests until the clock
  // caught up.
  return std::fabs(platform::clock::wallNow() - *stored) >= kRequestInterval;
}

void VmrCarouseMsgManager::handleBodyData(const std::optional<platform::Json>& body) {
  if (!body || !body->is_object()) {
    VMR_LOG("蓝条运营消息不是字典，不处理");
    return;
  }
  std::optional<std::string> version;
  if (auto it = body->find("dataVersion"); it != body->end() && it->is_string()) version = it->get<std::string>();
  // A body without the key counts as new each time. A key whose value is no text goes to the
  // version check as an empty optional.
  const bool isNew = !body->contains("dataVersion") || checkIsUpdateLocalDataWithNetworkDataVersion(version);
  if (isNew) blueOperationMsgSaveToLocal(withoutNulls(*body));
  // Stamped even when the version is unchanged, so that such a reply also starts the 600 s wait. A
  // body that is no object returned earlier and leaves the date alone.
  databaseServer()->updateRequestDataDate(platform::clock::wallNow());
  loadLocalDataToGlobalVar();
  VMR_LOG("解析蓝条运营信息成功");
}

void VmrCarouseMsgManager::handleResponseErrorInfo(const std::optional<platform::Json>& info) {
  VMR_LOG_WARNING("请求蓝条运营消息失败 ErrorInfo: " + errorSummary(info));
}

void VmrCarouseMsgManager::blueOperationMsgSaveToLocal(const std::optional<platform::Json>& body) {
  if (body) VmrUserDefaultsConfig::setDictionaryData(*body, VmrCarouseMsgDatabaseServer::kBodyKey);
}

void VmrCarouseMsgManager::loadLocalDataToGlobalVar() {
  analyzingBlueOperationData();
  sortArrayByMessageIndex();
  addToCarouseArray();
}

void VmrCarouseMsgManager::analyzingBlueOperationData() {
  // Cleared before the early return, so that with nothing stored an empty list is published
  // instead of the previous one.
  blueOperationModelArray_.clear();
  auto defaults = platform::UserDefaults::standard();
  const auto body = defaults->dictionaryForKey(VmrCarouseMsgDatabaseServer::kBodyKey);
  if (!body || !body->is_object()) return;
  const platform::Json* first = nullptr;
  if (auto data = body->find("data"); data != body->end() && data->is_array()) {
    // Points into body, which outlives its use below. This is the first element in reply order,
    // before sorting, and it may be no object: [5, {"startColor": "x"}] gives one message and two
    // empty colours.
    if (!data->empty()) first = &(*data)[0];
    for (const auto& element : *data)
      if (element.is_object()) blueOperationModelArray_.push_back(VmrBlueOperationMsgItem::fromDictionary(element));
  }
  defaults->setString(colourOf(first, "startColor"), VmrBreatheView::kStartColorKey);
  defaults->setString(colourOf(first, "endColor"), VmrBreatheView::kEndColorKey);
  defaults->synchronize();
  // Posted after both colours are written, because the bar reads them back from user defaults when
  // it is notified.
  platform::NotificationCenter::defaultCenter().post(VmrBreatheView::kBreatheInfoNotification);
}

void VmrCarouseMsgManager::sortArrayByMessageIndex() {
  // Stable, so messages with equal indexes keep their reply order: 2, 0, 2 becomes 0, 2, 2 with
  // the two 2s not swapped.
  std::stable_sort(blueOperationModelArray_.begin(), blueOperationModelArray_.end(),
                   [](const VmrBlueOperationMsgItem& a, const VmrBlueOperationMsgItem& b) {
                     return a.messageIndex < b.messageIndex;
                   });
}

void VmrCarouseMsgManager::addToCarouseArray() {
  platform::Json published = platform::Json::array();
  for (const auto& item : blueOperationModelArray_)
    published.push_back({{"message", item.messageContent}, {"url", item.messageUrl}});
  // Counted before the move below, after which the array's content can no longer be relied on.
  const std::size_t count = published.size();
  VmrGlobalVar::sharedVmrGlobalVar()->setBlueOperationMsgArr(std::move(published));
  VMR_LOG("添加蓝条数据进轮播列表成功 " + std::to_string(count) + " 条");
}
