#pragma once
// The property names of the seven record classes whose rows and JSON objects
// are mapped by name, built once when first used (the SDK's start makes that
// call). Read on any thread once made; written only by tests.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "plugin-sdk/core/models/VmrItem.h"

class VmrModelReflection {
 public:
  using Names = std::vector<std::string>;

  static std::shared_ptr<VmrModelReflection> share();

  const Names& appRefKeysArray() const { return appRefKeysArray_; }              // VmrAppListItem
  const Names& pluginRefKeysArray() const { return pluginRefKeysArray_; }        // VmrPluginListItem
  const Names& msgRefKeysArray() const { return msgRefKeysArray_; }              // VmrMsgModel
  const Names& voiceMapperRefKeysArray() const { return voiceMapperRefKeysArray_; }  // VmrVoiceMapperListItem
  const Names& msgTimeRefKeysArray() const { return msgTimeRefKeysArray_; }      // VmrPullMsgTimeModel
  const Names& imageCropRefKeysArray() const { return imageCropRefKeysArray_; }  // VmrImageCropItem
  const Names& bannerRefKeysArray() const { return bannerRefKeysArray_; }        // VmrBannerItem
  void setAppRefKeysArray(Names names) { appRefKeysArray_ = std::move(names); }
  void setPluginRefKeysArray(Names names) { pluginRefKeysArray_ = std::move(names); }
  void setMsgRefKeysArray(Names names) { msgRefKeysArray_ = std::move(names); }
  void setVoiceMapperRefKeysArray(Names names) { voiceMapperRefKeysArray_ = std::move(names); }
  void setMsgTimeRefKeysArray(Names names) { msgTimeRefKeysArray_ = std::move(names); }
  void setImageCropRefKeysArray(Names names) { imageCropRefKeysArray_ = std::move(names); }
  void setBannerRefKeysArray(Names names) { bannerRefKeysArray_ = std::move(names); }

  // Each name of the model's list to the model's value for it (absent values
  // left out). The list is that of the first of the seven classes, in the
  // order above, of which the model is an instance; nothing for a model of
  // none of them.
  std::optional<platform::Json> allPropertiesAndVaulesWithModel(const VmrItem& model) const;

  VmrModelReflection(const VmrModelReflection&) = delete;
  VmrModelReflection& operator=(const VmrModelReflection&) = delete;

 private:
  VmrModelReflection();
  const Names* namesFor(const VmrItem& model) const;

  Names appRefKeysArray_;
  Names pluginRefKeysArray_;
  Names msgRefKeysArray_;
  Names voiceMapperRefKeysArray_;
  Names msgTimeRefKeysArray_;
  Names imageCropRefKeysArray_;
  Names bannerRefKeysArray_;
};
