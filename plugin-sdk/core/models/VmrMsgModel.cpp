#include "plugin-sdk/core/models/VmrMsgModel.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "plugin-sdk/core/models/VmrModelBuilder.h"

const VmrPropertyTable<VmrMsgModel>& VmrMsgModel::propertyTable() {
  using T = VmrMsgModel;
  static const VmrPropertyTable<T> table{
      {"vmr_actionType", &T::vmr_actionType},
      {"vmr_actionValue", &T::vmr_actionValue},
      {"vmr_msgContent", &T::vmr_msgContent},
      {"vmr_appId", &T::vmr_appId},
      {"vmr_pullMessageId", &T::vmr_pullMessageId},
      {"vmr_businessType", &T::vmr_businessType},
      {"vmr_msgType", &T::vmr_msgType},
      {"vmr_imgUrl", &T::vmr_imgUrl},
      {"vmr_tag", &T::vmr_tag},
      {"vmr_msgTitle", &T::vmr_msgTitle},
      {"vmr_isReaded", &T::vmr_isReaded},
      {"vmr_msgTime", &T::vmr_msgTime},
      {"vmr_isDisplayed", &T::vmr_isDisplayed},
      {"vmr_exParams", &T::vmr_exParams},
      {"vmr_userType", &T::vmr_userType},
      {"vmr_userId", &T::vmr_userId},
      {"vmr_businessTypeTxt", &T::vmr_businessTypeTxt},
      {"vmr_orderIndex", &T::vmr_orderIndex},
      {"vmr_isProtected", &T::vmr_isProtected},
  };
  return table;
}

namespace {

// The number a text starts with, as the platform's doubleValue reads it: an
// integer when it is whole and in range, else a double; 0 without one.
platform::Json numberFromText(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15)
    return static_cast<std::int64_t>(value);
  return std::isfinite(value) ? platform::Json(value) : platform::Json(0);
}

}  // namespace

VmrMsgModel VmrMsgModel::getInstanceFromJSONDataDictionary(const platform::Json& dictionary) {
  VmrMsgModel model;
  if (!dictionary.is_object()) return model;
  for (const std::string& name : getAllProperties()) {
    auto it = dictionary.find(name.substr(4));
    if (it == dictionary.end() || !it->is_string()) continue;
    if (name == "vmr_msgTime") model.vmr_msgTime = numberFromText(it->get<std::string>());
    else model.setValueForKey(name, *it);
  }
  return model;
}

std::optional<VmrMsgModel> VmrMsgModel::getMsgModel(const VmrItem& object) {
  return vmr_model_builder::fromObject<VmrMsgModel>(object, "msg model exception:");
}

std::optional<VmrMsgModel> VmrMsgModel::getMsgModel(const platform::Json& object) {
  return vmr_model_builder::fromObject<VmrMsgModel>(object, "msg model exception:");
}
