#pragma once
// The last pull time ("yyyyMMddHHmmss") of one account; every field empty in
// a new record. Built from dictionaries and other records like VmrMsgModel
// (see VmrModelBuilder.h).
#include <optional>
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

  // A new record whose properties take the dictionary's non-empty text values
  // under the property names without "vmr_"; anything else leaves the default.
  static VmrPullMsgTimeModel getInstanceFromJSONDataDicionary(const platform::Json& dictionary);
  // As VmrMsgModel::getMsgModel.
  static std::optional<VmrPullMsgTimeModel> getPluginModel(const VmrItem& object);
  static std::optional<VmrPullMsgTimeModel> getPluginModel(const platform::Json& object);
};
