#pragma once
// One plug-in of the catalogue. Every field is a text; a new record holds empty
// texts, and one with only `url` set is a valid record to open. The fields the
// SDK reads: `url` (start page), `url4BadNetWork` (start page on 2G),
// `pluginUid`, `h5Cacheable` ("N" no cache, "Y" the offline web cache, "YZIP" a
// pre-downloaded package, other values the plug-in web cache), `h5BaseUrl` (the
// cache domain), `needLogin` ("Y" or "H"), `hasMessage`, `type`,
// `lastDownloadHtmlCacheVersionFileTime` ("yyyy-MM-dd HH:mm:ss") and
// `displayScenarios` ("F" marks a host plug-in).
#include <string>

#include "plugin-sdk/core/models/VmrRecord.h"

class VmrPluginListItem : public VmrRecord<VmrPluginListItem> {
 public:
  std::string pluginUid;
  std::string bgImgs;
  std::string iconColor;
  std::string iconImg;
  std::string iconType;
  std::string iconTimeSpan;
  std::string iconStartTime;
  std::string iconEndTime;
  std::string iconVersion;
  std::string shape;
  std::string title;
  std::string detail;
  std::string titleColor;
  std::string detailColor;
  std::string category;
  std::string updatedDate;
  std::string h5BaseUrl;
  std::string h5Cacheable;
  std::string url;
  std::string colSpan;
  std::string hasMessage;
  std::string needLogin;
  std::string alias;
  std::string parentPluginUid;
  std::string url4BadNetWork;
  std::string lastDownloadHtmlCacheVersionFileTime;
  std::string type;
  std::string orderIndex;
  std::string isOperationMagnet;
  std::string messageUrl;
  std::string displayScenarios;
  std::string isHide;
  std::string isNewPlugin;
  std::string pluginVersion;

  static const VmrPropertyTable<VmrPluginListItem>& propertyTable();
};
