/*
 * Pairs the pull-time record's field names with its members in one table, built on first use and
 * returned by reference afterwards.
 */
#include "plugin-sdk/message-center/models/VmrPullMsgTimeModel.h"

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
