#pragma once
// One plug-in of the catalogue: its tile (shape, colours, title, pictures and
// the icon rule), its pages (`url`, `url4BadNetWork`, `h5BaseUrl` and the
// cache mode `h5Cacheable`: "N" no cache, "Y" the offline web cache, "YZIP" a
// package fetched ahead, other values the plug-in web cache), whether it
// needs the host's login (`needLogin` "Y", or "H" for a login form without
// the login rule), its live content (`hasMessage`, `messageUrl`), its place
// (`parentPluginUid`, `orderIndex`, `displayScenarios`: "F" host-only, "P"
// personal centre, else the tile wall) and the operation-tile mark
// `isOperationMagnet`. The JSON keys of the catalogue, the table's columns and
// the fields are the same 34 names, in this order.
//
// Every field is a text except `bgImgs`, the tile's background pictures (only
// the first is used and stored). A new record holds empty texts, `colSpan`
// "1" and `bgImgs` one empty text; one with only `url` set is a valid record
// to open.
#include <memory>
#include <string>
#include <vector>

#include "plugin-sdk/core/models/VmrRecord.h"

class VmrPluginListItem : public VmrRecord<VmrPluginListItem> {
 public:
  std::string pluginUid;
  std::vector<std::string> bgImgs{""};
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
  std::string colSpan = "1";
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

  // A record from one object of a plug-in list. A field takes the object's
  // value of its name when that is a non-empty text, a non-empty array the
  // field can hold, true ("1") or a number whose integer part is at least 1
  // (as its shortest text: "2", "1.5"); a missing key, null, "", [], 0, a
  // negative number, false, a nested object or a value the field cannot hold
  // leave the default. Other keys ("pluginSet" among them) are ignored; a
  // value that is no object gives the defaults.
  static std::shared_ptr<VmrPluginListItem> getInstanceFromJSONDataDicionary(const platform::Json& object);

  // The first background picture ("" when none).
  const std::string& firstBgImg() const;
};
