#include "plugin-sdk/core/models/VmrPullMsgTimeModel.h"

#include "plugin-sdk/core/models/VmrModelBuilder.h"

const VmrPropertyTable<VmrPullMsgTimeModel>& VmrPullMsgTimeModel::propertyTable() {
  using T = VmrPullMsgTimeModel;
  static const VmrPropertyTable<T> table{
      {"vmr_pullMsgTime", &T::vmr_pullMsgTime},
      {"vmr_userType", &T::vmr_userType},
      {"vmr_userId", &T::vmr_userId},
      {"vmr_vorbId", &T::vmr_vorbId},
      {"vmr_orderIndex", &T::vmr_orderIndex},
  };
  return table;
}

VmrPullMsgTimeModel VmrPullMsgTimeModel::getInstanceFromJSONDataDicionary(const platform::Json& dictionary) {
  VmrPullMsgTimeModel model;
  if (!dictionary.is_object()) return model;
  for (const std::string& name : getAllProperties()) {
    auto it = dictionary.find(name.substr(4));
    if (it != dictionary.end() && it->is_string() && !it->get<std::string>().empty()) model.setValueForKey(name, *it);
  }
  return model;
}

std::optional<VmrPullMsgTimeModel> VmrPullMsgTimeModel::getPluginModel(const VmrItem& object) {
  return vmr_model_builder::fromObject<VmrPullMsgTimeModel>(object, "msg time exception:");
}

std::optional<VmrPullMsgTimeModel> VmrPullMsgTimeModel::getPluginModel(const platform::Json& object) {
  return vmr_model_builder::fromObject<VmrPullMsgTimeModel>(object, "msg time exception:");
}
