#include "plugin-sdk/core/models/VmrImageCropItem.h"

const VmrPropertyTable<VmrImageCropItem>& VmrImageCropItem::propertyTable() {
  using T = VmrImageCropItem;
  static const VmrPropertyTable<T> table{
      {"action", &T::action},
      {"utype", &T::utype},
      {"stype", &T::stype},
      {"ptype", &T::ptype},
      {"surl", &T::surl},
      {"surldata", &T::surldata},
      {"width", &T::width},
      {"height", &T::height},
      {"max", &T::max},
      {"min", &T::min},
      {"quality", &T::quality},
      {"exparam", &T::exparam},
      {"loadingText", &T::loadingText},
  };
  return table;
}
