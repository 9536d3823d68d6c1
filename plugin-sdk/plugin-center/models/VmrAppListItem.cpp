#include "plugin-sdk/plugin-center/models/VmrAppListItem.h"

const VmrPropertyTable<VmrAppListItem>& VmrAppListItem::propertyTable() {
  using T = VmrAppListItem;
  static const VmrPropertyTable<T> table{
      {"bgImgs", &T::bgImgs},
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
