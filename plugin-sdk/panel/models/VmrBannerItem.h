#pragma once
// One banner of the panel; every field is a text, empty in a new record.
#include <string>

#include "plugin-sdk/core/models/VmrRecord.h"

class VmrBannerItem : public VmrRecord<VmrBannerItem> {
 public:
  std::string bannerName;
  std::string linkUrl;
  std::string imgUrl;
  std::string imgType;
  std::string startTime;
  std::string endTime;
  std::string loginType;
  std::string effectiveScene;

  static const VmrPropertyTable<VmrBannerItem>& propertyTable();
};
