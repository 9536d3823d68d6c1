#pragma once
// One message record: the message table's columns under their names with the
// prefix "vmr_", plus a sort index. `vmr_isReaded` is "1" unread, "2" read or
// "3" deleted; `vmr_isDisplayed` "1" not yet shown in the panel, "2" shown. A
// new record is unread and not yet shown, with time 0 and every other field
// empty.
#include <string>

#include "plugin-sdk/core/models/VmrRecord.h"

class VmrMsgModel : public VmrRecord<VmrMsgModel> {
 public:
  std::string vmr_actionType;
  std::string vmr_actionValue;
  std::string vmr_msgContent;
  std::string vmr_appId;
  std::string vmr_pullMessageId;
  std::string vmr_businessType;
  std::string vmr_msgType;
  std::string vmr_imgUrl;
  std::string vmr_tag;
  std::string vmr_msgTitle;
  std::string vmr_isReaded = "1";
  // The time as a number whose text is "yyyyMMddHHmmss"; 0 in a new record.
  platform::Json vmr_msgTime = 0;
  std::string vmr_isDisplayed = "1";
  std::string vmr_exParams;
  std::string vmr_userType;
  std::string vmr_userId;
  std::string vmr_businessTypeTxt;
  // Declared as a number; a new record holds the empty text.
  platform::Json vmr_orderIndex = "";
  std::string vmr_isProtected;

  static const VmrPropertyTable<VmrMsgModel>& propertyTable();
};
