#include "plugin-sdk/core/models/VmrAppBgImgItem.h"

#include "platform/foundation/Value.h"

platform::Json VmrAppBgImgItem::toJson() const {
  return {{"imgId", imgId}, {"imgUrl", imgUrl}, {"updateTime", updateTime}};
}

VmrAppBgImgItem VmrAppBgImgItem::fromJson(const platform::Json& object) {
  VmrAppBgImgItem item;
  item.imgId = platform::value::getText(object, "imgId");
  item.imgUrl = platform::value::getText(object, "imgUrl");
  item.updateTime = platform::value::getText(object, "updateTime");
  return item;
}

std::vector<VmrAppBgImgItem> VmrAppBgImgItem::listFromJson(const platform::Json& array) {
  std::vector<VmrAppBgImgItem> list;
  if (!array.is_array()) return list;
  for (const auto& element : array)
    if (element.is_object()) list.push_back(fromJson(element));
  return list;
}

platform::Json VmrAppBgImgItem::listToJson(const std::vector<VmrAppBgImgItem>& list) {
  platform::Json array = platform::Json::array();
  for (const auto& item : list) array.push_back(item.toJson());
  return array;
}
