#include "plugin-sdk/core/models/VmrAppListItem.h"

namespace {

using T = VmrAppListItem;

platform::Json bgImgsValue(const T& item) { return VmrAppBgImgItem::listToJson(item.bgImgs); }

bool setBgImgs(T& item, const platform::Json& value) {
  if (!value.is_array()) return false;
  item.bgImgs = VmrAppBgImgItem::listFromJson(value);
  return true;
}

}  // namespace

const VmrPropertyTable<VmrAppListItem>& VmrAppListItem::propertyTable() {
  static const VmrPropertyTable<T> table{
      {"bgImgs", VmrPropertyTable<T>::Accessor{&bgImgsValue, &setBgImgs}},
      {"appId", &T::appId},
      {"appName", &T::appName},
      {"description", &T::description},
      {"displayIndex", &T::displayIndex},
      {"imgId", &T::imgId},
      {"iosIsShow", &T::iosIsShow},
      {"iosPkg", &T::iosPkg},
      {"iosUrl", &T::iosUrl},
      {"picSrc", &T::picSrc},
      {"updateTime", &T::updateTime},
      {"bgColor", &T::bgColor},
      {"appSize", &T::appSize},
      {"orderIndex", &T::orderIndex},
  };
  return table;
}

std::shared_ptr<VmrAppListItem> VmrAppListItem::getInstanceFromJSONDictionary(const platform::Json& object) {
  auto item = std::make_shared<VmrAppListItem>();
  if (!object.is_object()) return item;
  for (const auto& name : getAllProperties()) {
    auto it = object.find(name);
    if (it == object.end()) continue;
    const bool taken = name == "bgImgs" ? it->is_array() && !it->empty()
                                        : it->is_string() && !it->get<std::string>().empty();
    if (taken) item->setValueForKey(name, *it);
  }
  return item;
}
