#pragma once
// One app of the catalogue: the card's name, icon (`picSrc`), background
// colour and pictures, size and description, the URL scheme by which an
// installed copy is recognised (`iosPkg`, opened as "<iosPkg>://") and the
// download address (`iosUrl`). Every field is a text except `bgImgs`, the
// card's background pictures; a new record holds empty texts and no
// pictures. `orderIndex` has no column and stays empty.
#include <memory>
#include <string>
#include <vector>

#include "plugin-sdk/core/models/VmrAppBgImgItem.h"
#include "plugin-sdk/core/models/VmrRecord.h"

class VmrAppListItem : public VmrRecord<VmrAppListItem> {
 public:
  std::vector<VmrAppBgImgItem> bgImgs;
  std::string appId;
  std::string appName;
  std::string description;
  std::string displayIndex;
  std::string imgId;
  std::string iosIsShow;
  std::string iosPkg;
  std::string iosUrl;
  std::string picSrc;
  std::string updateTime;
  std::string bgColor;
  std::string appSize;
  std::string orderIndex;

  static const VmrPropertyTable<VmrAppListItem>& propertyTable();

  // A record from one object of the app list: a text field takes a non-empty
  // text, `bgImgs` a non-empty array (of picture objects); every other value
  // leaves the default. A value that is no object gives the defaults.
  static std::shared_ptr<VmrAppListItem> getInstanceFromJSONDictionary(const platform::Json& object);
};
