/*
 * Decides when the banner is due for a request and turns each reply into stored state that later
 * calls read back. checkIsDownloadData reads the status and date that handleBodyData and
 * clearBanner write, so how the last reply was judged sets the wait before the next one. That
 * state sits in user defaults and not in the object, so a new manager carries on where an earlier
 * one stopped.
 */
#include "plugin-sdk/panel/banner/VmrBannerModelManager.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/images/VmrRemoteImageLoader.h"
#include "plugin-sdk/core/models/VmrBannerItem.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/banner/VmrBannerNetworkServer.h"

std::shared_ptr<VmrNetworkServer> VmrBannerModelManager::networkServer() {
  // Built on first use and kept, so later calls hand out the same server object.
  if (!network_) network_ = std::make_shared<VmrBannerNetworkServer>();
  return network_;
}

bool VmrBannerModelManager::checkIsDownloadData() {
  auto defaults = platform::UserDefaults::standard();
  const auto date = defaults->dateForKey(kRequestDataDateKey);
  // A missing, zero or negative date counts as no reply yet.
  if (!date || *date <= 0) return true;
  const bool ready = platform::value::boolValue(defaults->stringForKey(kRequestStatusKey).value_or(""));
  const double limit = ready ? kReadyInterval : kClearedInterval;
  // fabs keeps a date in the future, after the clock was set back, from blocking requests until
  // that date: one an hour ahead is due at once. trunc drops fractions, so 599.9 s counts as 599
  // and still waits.
  return std::trunc(std::fabs(platform::clock::wallNow() - *date)) >= limit;
}

void VmrBannerModelManager::handleBodyData(const std::optional<platform::Json>& body) {
  VmrUserDefaultsConfig::setStrData("YES", kRequestStatusKey);
  VmrUserDefaultsConfig::setDateData(platform::clock::wallNow(), kRequestDataDateKey);

  std::string version;
  platform::Json data = platform::Json::object();
  bool dataIsObject = true;
  if (body && body->is_object()) {
    if (auto it = body->find("dataVersion"); it != body->end() && it->is_string()) version = it->get<std::string>();
    if (auto it = body->find("data"); it != body->end()) {
      if (it->is_object())
        data = *it;
      else
        dataIsObject = false;
    }
  }
  if (version.empty()) {
    VMR_LOG("Banner版本为空，数据异常");
    clearBanner();
    return;
  }
  // The version is compared before the data is looked at, so a reply with the stored version
  // leaves the banner alone even when its data is broken.
  const std::string stored = VmrUserDefaultsConfig::getStrData(kDataVersionKey).value_or("");
  if (version == stored) {
    VMR_LOG("DataVersion 版本相同");
    return;
  }
  auto item = dataIsObject ? VmrBannerItem::getInstanceFromJSONDictionary(data) : nullptr;
  if (!item) {
    VMR_LOG("BannerItem为空，返回数据异常");
    clearBanner();
    return;
  }
  VmrRemoteImageLoader::sharedVmrRemoteImageLoader()->loadRemoteImageWithURL(item->imgUrl, 0, 0, item->imgType, kImageDownloadedNotification);
  // Written only once the item was accepted, so a stored version belongs to a record that parsed.
  VmrUserDefaultsConfig::setStrData(version, kDataVersionKey);
  VmrUserDefaultsConfig::setDictionaryData(data, kBannerDictKey);
  VMR_LOG("Banner信息请求完成");
}

void VmrBannerModelManager::clearBanner() {
  VmrUserDefaultsConfig::setStrData("NO", kRequestStatusKey);
  // Read before the keys are removed below, because the picture's path is derived from this
  // record.
  const auto dict = VmrUserDefaultsConfig::getDictionaryData(kBannerDictKey);
  if (!dict) {
    VMR_LOG("bannerDict为空，不进行后续操作！");
    return;
  }
  auto item = VmrBannerItem::getInstanceFromJSONDictionary(*dict);
  if (!item) {
    VMR_LOG("bannerItem为空，不进行后续操作！");
    return;
  }
  if (auto path = VmrTools::imagePathAtDocumentWithUrl(item->imgUrl, item->imgType);
      path && platform::FileManager::fileExistsAtPath(*path)) {
    // A failed delete is only logged; version and dictionary are dropped all the same.
    if (platform::FileManager::removeItemAtPath(*path))
      VMR_LOG("成功移除banner图片");
    else
      VMR_LOG_WARNING("移除banner图片失败");
  }
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey(kDataVersionKey);
  defaults->removeObjectForKey(kBannerDictKey);
  defaults->synchronize();
  VMR_LOG("本地banner缓存已清空");
}
