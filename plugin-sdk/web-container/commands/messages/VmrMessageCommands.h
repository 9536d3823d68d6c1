#pragma once
// The message-center page's eight commands (category MsgData of KVInterface):
// "getMsgList", "changeMsgStatus", "getMsgListByKeyword", "getMsgById",
// "getMsgTypeAndNum", "getPullMsgParam", "getMsgListByOnline" and
// "emptyMsgByCondition". Each checks the page's parameters, asks the message
// center (VmrMessageCenterSeam, where VmrMessageCenterManager is installed)
// and answers with a JSON object through the message sender, which always
// inserts the answer unquoted: F(<object>);. Parameter errors answer
// {"code": 1001, "message"} (a JSON number), an unknown message of
// "getMsgById" {"code": 1002, "message"}; a short argument array or an
// element 2 that is no object is reported with 1004 (all but
// "getPullMsgParam", which only needs element 0).
//
// Protected messages: once the login has timed out (VmrTools::isLoginTimeout),
// every query and deletion runs with protectType "2" (no protected messages),
// whatever the page sent, and messages whose "isProtected" is "1" are left
// out of every answer ("getMsgById" answers its 1002 object for one).
//
// Deviations:
// - "getPullMsgParam" gives "mcSecret" only to a page whose calling and main
//   documents are of the origin (scheme, host, port) of the message-center
//   address ("VelmoraMsgCenterUrl"); for any other page the object ends
//   before it, as it does for a missing secret.
// - "getMsgTypeAndNum" counts a group of messages by the count the message
//   center gives with it ("count"), so a business type with two unread
//   messages shows 2; a message without a count counts once.
// - An online pull that the message center refuses (no ticket, switched off)
//   answers the pull's failure object instead of nothing.
//
// Answers of the queries come later, on the main thread, to the page and
// functions of the call that asked. Main thread only.
#include <optional>

#include "platform/foundation/Types.h"

class VmrMessageCommands {
 public:
  static void addCommands();

  static constexpr const char* kMsgCenterUrlKey = "VelmoraMsgCenterUrl";

  // The most messages one page of "getMsgList" or "getMsgListByKeyword" holds.
  static constexpr int kMaxPageSize = 100;
  // The page size a page asks for ("pageNum"): a whole number from 1 on (a
  // number, or a text of digits), larger ones counted as kMaxPageSize;
  // nothing for any other value, which the command answers with its 1001
  // parameter error. (Handed on unchanged, the integer would reach the
  // store's query, which takes 0 or less as no limit: the whole table.)
  static std::optional<int> pageSizeOf(const platform::Json& value);
  static constexpr const char* kRenewMessageListNotification = "VelmoraRenewMessageListNotification";
};
