#pragma once
// The last pull time ("yyyyMMddHHmmss") of one account; every field empty in
// a new record.
#include <string>

#include "plugin-sdk/core/models/VmrRecord.h"

class VmrPullMsgTimeModel : public VmrRecord<VmrPullMsgTimeModel> {
 public:
  std::string vmr_pullMsgTime;
  std::string vmr_userType;
  std::string vmr_userId;
  std::string vmr_vorbId;
  // Declared as a number; a new record holds the empty text.
  platform::Json vmr_orderIndex = "";

  static const VmrPropertyTable<VmrPullMsgTimeModel>& propertyTable();
};
