#pragma once
// One operation message of the breathe bar: its display order, text, server
// id (kept, not shown) and link. Made from one object of the action-1 reply
// by fromDictionary: "index" as a 32-bit integer (a number's integer part, a
// text's leading decimal digits with sign, 0 otherwise), the texts "" when
// missing or no text.
#include <cstdint>
#include <string>

#include "platform/foundation/Types.h"
#include "plugin-sdk/core/models/VmrRecord.h"

class VmrBlueOperationMsgItem : public VmrRecord<VmrBlueOperationMsgItem> {
 public:
  std::int32_t messageIndex = 0;
  std::string messageContent;
  std::string messageId;
  std::string messageUrl;

  static const VmrPropertyTable<VmrBlueOperationMsgItem>& propertyTable();

  static VmrBlueOperationMsgItem fromDictionary(const platform::Json& object);
  // "index , id , content, url".
  std::string description() const;
};
