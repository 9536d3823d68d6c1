/*
 * Controls when the request configuration is downloaded and which downloads are accepted. Received
 * bytes go through isUsableConfiguration, then to the database server, which replaces the file,
 * and the date is stored at the end. Leaving that chain early stores no date, so the day still
 * counts as not fetched. The two servers are made on first use and kept, so later calls work with
 * the same objects.
 */
#include "plugin-sdk/core/env/VmrOnlineConfigURLManager.h"

#include "hybrid-framework/parser/KVInterface_Xml.h"
#include "platform/foundation/Clock.h"
#include "plugin-sdk/core/state/VmrLog.h"

namespace {

bool hasNonEmptyText(const platform::Json& dictionary, const char* key) {
  auto it = dictionary.find(key);
  return it != dictionary.end() && it->is_string() && !it->get<std::string>().empty();
}

}  // namespace

std::shared_ptr<VmrNetworkServer> VmrOnlineConfigURLManager::networkServer() {
  if (!network_) network_ = std::make_shared<VmrOnlineConfigURLNetworkServer>();
  return network_;
}

std::shared_ptr<VmrDatabaseServer> VmrOnlineConfigURLManager::databaseServer() { return configDatabase(); }

std::shared_ptr<VmrOnlineConfigURLDatabaseServer> VmrOnlineConfigURLManager::configDatabase() {
  if (!database_) database_ = VmrDatabaseServer::create<VmrOnlineConfigURLDatabaseServer>();
  return database_;
}

void VmrOnlineConfigURLManager::loadLocalXmlOnlineConfigData() { configDatabase()->loadLocalXmlOnlineConfigDataToDatabase(); }

bool VmrOnlineConfigURLManager::checkIsDownloadData() { return notFetchedToday(); }

bool VmrOnlineConfigURLManager::isUsableConfiguration(const platform::Data& contents) {
  auto xml = KVInterface_Xml::initWithXMLData(contents);
  if (!xml->hasDocument()) return false;
  // The path is tied to the element directly under the root because every action entry has a child
  // called "host" as well, which a search at any depth would also meet.
  for (const char* environment : {"prd", "stg1", "stg2", "uat"}) {
    auto hosts = xml->getXMLElementDictionaryValueForXPath(std::string("/*/host/") + environment);
    if (!hosts || hosts->empty()) return false;
  }
  auto actions = xml->getXMLElementDictionaryValueForXPath("/*/action");
  if (!actions || actions->empty()) return false;
  // The names come from the document itself, so actions this SDK does not know are checked too,
  // and a single entry with an empty "action" or "host" rejects the whole download.
  for (const auto& [name, unused] : actions->items()) {
    (void)unused;
    auto entry = xml->getXMLElementDictionaryValueForXPath("/*/action/" + name);
    if (!entry || !hasNonEmptyText(*entry, "action") || !hasNonEmptyText(*entry, "host")) return false;
  }
  return true;
}

void VmrOnlineConfigURLManager::hanleResponseFileData(const std::optional<platform::Data>& data) {
  if (!data || data->empty()) return;
  if (!isUsableConfiguration(*data)) {
    VMR_LOG_WARNING("请求URL配置信息失败:the downloaded configuration is not usable; the stored one stays");
    return;
  }
  // The date follows the write: stored first, it would mark the day as done even when the write
  // failed, and no further attempt would be made until the next day.
  if (!configDatabase()->replaceLocalCopy(*data)) return;
  configDatabase()->updateRequestDataDate(platform::clock::wallNow());
  VMR_LOG("请求URL配置信息写入文件成功");
}

void VmrOnlineConfigURLManager::handleResponseErrorInfo(const std::optional<platform::Json>& info) {
  VmrModelManager::handleResponseErrorInfo(info);
  VMR_LOG_WARNING("请求URL配置信息失败:" + errorSummary(info));
}
