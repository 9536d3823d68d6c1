#pragma once
// One app of the catalogue; every field is a text, empty in a new record.
#include <string>

#include "plugin-sdk/core/models/VmrRecord.h"

class VmrAppListItem : public VmrRecord<VmrAppListItem> {
 public:
  std::string bgImgs;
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
};
