#pragma once
// One banner of the panel; every field is a text, empty in a new record.
// Made from the stored banner dictionary by getInstanceFromJSONDictionary,
// which takes each field's value when it is a non-empty text (anything else
// leaves it empty) and answers a record only when every required field
// (imgUrl, imgType, effectiveScene, startTime, endTime, loginType) is filled.
// The field values are not logged (they carry the link and the picture's
// address).
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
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

  // Nothing for a value that is no dictionary or lacks a required field.
  static std::shared_ptr<VmrBannerItem> getInstanceFromJSONDictionary(const platform::Json& dictionary);
  bool checkProperty() const;
};
