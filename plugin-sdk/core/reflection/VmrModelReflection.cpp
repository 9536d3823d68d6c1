#include "plugin-sdk/core/reflection/VmrModelReflection.h"

#include "platform/foundation/ProcessServices.h"
#include "plugin-sdk/core/models/VmrAppListItem.h"
#include "plugin-sdk/core/models/VmrBannerItem.h"
#include "plugin-sdk/core/models/VmrImageCropItem.h"
#include "plugin-sdk/core/models/VmrMsgModel.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/models/VmrPullMsgTimeModel.h"
#include "plugin-sdk/core/models/VmrVoiceMapperListItem.h"
#include "plugin-sdk/core/reflection/VmrReflection.h"

std::shared_ptr<VmrModelReflection> VmrModelReflection::share() {
  static platform::ProcessInstance<VmrModelReflection> instance;
  return instance.get([] { return std::shared_ptr<VmrModelReflection>(new VmrModelReflection()); });
}

VmrModelReflection::VmrModelReflection() {
  auto reflection = VmrReflection::sharedVmrReflection();
  appRefKeysArray_ = reflection->classPropertiesArray<VmrAppListItem>();
  pluginRefKeysArray_ = reflection->classPropertiesArray<VmrPluginListItem>();
  msgRefKeysArray_ = reflection->classPropertiesArray<VmrMsgModel>();
  voiceMapperRefKeysArray_ = reflection->classPropertiesArray<VmrVoiceMapperListItem>();
  msgTimeRefKeysArray_ = reflection->classPropertiesArray<VmrPullMsgTimeModel>();
  imageCropRefKeysArray_ = reflection->classPropertiesArray<VmrImageCropItem>();
  bannerRefKeysArray_ = reflection->classPropertiesArray<VmrBannerItem>();
}

const VmrModelReflection::Names* VmrModelReflection::namesFor(const VmrItem& model) const {
  if (dynamic_cast<const VmrAppListItem*>(&model)) return &appRefKeysArray_;
  if (dynamic_cast<const VmrPluginListItem*>(&model)) return &pluginRefKeysArray_;
  if (dynamic_cast<const VmrMsgModel*>(&model)) return &msgRefKeysArray_;
  if (dynamic_cast<const VmrVoiceMapperListItem*>(&model)) return &voiceMapperRefKeysArray_;
  if (dynamic_cast<const VmrPullMsgTimeModel*>(&model)) return &msgTimeRefKeysArray_;
  if (dynamic_cast<const VmrImageCropItem*>(&model)) return &imageCropRefKeysArray_;
  if (dynamic_cast<const VmrBannerItem*>(&model)) return &bannerRefKeysArray_;
  return nullptr;
}

std::optional<platform::Json> VmrModelReflection::allPropertiesAndVaulesWithModel(const VmrItem& model) const {
  const Names* names = namesFor(model);
  if (!names) return std::nullopt;
  platform::Json values = platform::Json::object();
  for (const auto& name : *names)
    if (auto value = model.valueForKey(name)) values[name] = *value;
  return values;
}
