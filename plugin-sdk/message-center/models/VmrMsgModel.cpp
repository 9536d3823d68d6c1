/*
 * Binds each field of a message record to the text name it goes by. The generic record base is
 * given this class as its parameter, and the table is how fields are reached by name.
 */
#include "plugin-sdk/message-center/models/VmrMsgModel.h"

const VmrPropertyTable<VmrMsgModel>& VmrMsgModel::propertyTable() {
  using T = VmrMsgModel;
  // Built on the first call and shared afterwards; a field added to the class needs its own row
  // here.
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
