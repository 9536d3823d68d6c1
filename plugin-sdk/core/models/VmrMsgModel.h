#pragma once
// One message record: the message table's columns under their names with the
// prefix "vmr_", plus a sort index. `vmr_isReaded` is "1" unread, "2" read or
// "3" deleted; `vmr_isDisplayed` "1" not yet shown in the panel, "2" shown. A
// new record is unread and not yet shown, with time 0 and every other field
// empty.
//
// Builders: getInstanceFromJSONDataDictionary takes a dictionary keyed by the
// column names (only text values are taken; "msgTime" becomes a number),
// getMsgModel a record or dictionary keyed by the full property names (see
// VmrModelBuilder.h). Values; used on one thread at a time.
#include <optional>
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

  // A new record whose properties take the dictionary's text values under the
  // property names without "vmr_"; values that are not texts leave the
  // default. "msgTime" becomes the number its text starts with (an integer
  // when it is whole, so "20260115103000" reads back as those 14 digits).
  static VmrMsgModel getInstanceFromJSONDataDictionary(const platform::Json& dictionary);
  // A new record with every declared property that `object` holds under the
  // full name; nothing when `object` does not know one of the names.
  static std::optional<VmrMsgModel> getMsgModel(const VmrItem& object);
  static std::optional<VmrMsgModel> getMsgModel(const platform::Json& object);
};
