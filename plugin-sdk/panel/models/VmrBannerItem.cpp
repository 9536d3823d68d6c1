/*
 * Ties eight text fields to property names spelled like the members; the static table is built on
 * the first call and then shared.
 */
#include "plugin-sdk/panel/models/VmrBannerItem.h"

const VmrPropertyTable<VmrBannerItem>& VmrBannerItem::propertyTable() {
  using T = VmrBannerItem;
  static const VmrPropertyTable<T> table{
      {"bannerName", &T::bannerName},
      {"linkUrl", &T::linkUrl},
      {"imgUrl", &T::imgUrl},
      {"imgType", &T::imgType},
      {"startTime", &T::startTime},
      {"endTime", &T::endTime},
      {"loginType", &T::loginType},
      {"effectiveScene", &T::effectiveScene},
  };
  return table;
}
