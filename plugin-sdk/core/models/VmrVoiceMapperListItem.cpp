#include "plugin-sdk/core/models/VmrVoiceMapperListItem.h"

const VmrPropertyTable<VmrVoiceMapperListItem>& VmrVoiceMapperListItem::propertyTable() {
  using T = VmrVoiceMapperListItem;
  static const VmrPropertyTable<T> table{
      {"key", &T::key}, {"ownerPluginId", &T::ownerPluginId}, {"type", &T::type},
      {"url", &T::url}, {"orderIndex", &T::orderIndex},
  };
  return table;
}
