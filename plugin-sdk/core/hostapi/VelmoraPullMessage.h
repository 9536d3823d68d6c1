#pragma once
// What a host may read and change of the SDK's messages without a page: the
// count and pages of the current user's messages, their read state, the
// message center's page and its analytics event.
//
// Every operation first needs a user (the message-center user id,
// VmrTools::getUserId); without one it answers 0, nothing or (NO, none) and
// logs. No part of the SDK calls this class; it is offered to hosts. Class
// operations; main thread (completions on the main queue).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

class VelmoraPullMessage {
 public:
  // Success, and a description of the failure when there is one.
  using Completion = std::function<void(bool success, const std::optional<std::string>& error)>;

  static std::uint64_t getMessageListCount(bool unreadOnly);
  // One page (size and zero-based index) of message objects; nothing without a user.
  static std::optional<platform::Json> getMessageList(bool unreadOnly, std::uint64_t fetchPageNum,
                                                      std::uint64_t fetchPage);
  // Marks each message read (status 2); the outcome is only logged.
  static void tranformMessageListStateWithId(const std::vector<std::string>& messageIds);
  // Marks the messages before a date "yyyyMMddHHmmss"; a text that is not
  // such a date answers (NO, none) at once.
  static void tranformMessageListStateWithDateStr(const std::string& dateStr, Completion on);
  // Opens the message center's page, then records its analytics event.
  static void openMessageCenter();
  // The analytics event "消息中心", labelled by the data ("Loc", else "Msgid").
  static void messageCenterTalkingDataTrackWithData(const std::optional<platform::Json>& data);

  // YES for a 14-character text that is a date of the form "yyyyMMddHHmmss".
  static bool isMessageDate(const std::string& dateStr);
};
