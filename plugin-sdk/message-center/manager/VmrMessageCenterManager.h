#pragma once
// The message center's facade: the one class through which the SDK's screens,
// page commands and host API read and change the message store. Every
// operation is a class method that fills a parameter record from its
// arguments and the current identity, calls the store (VMMsgcenter) once (the
// two-pass deletion twice) and answers its result.
//
// Identity: the user id is the pull's client number, else its member id
// (VmrTools::getUserId); the app id is the host's message-center app id
// ("KDropAppID"); pull times belong to the login's vorbId. The two left-panel
// operations leave protected messages out once the login has timed out.
//
// Lists are arrays of message dictionaries (see
// VmrMessageCenterNetworkBridge::msgdataToArray), newest first; nothing (never
// an empty array) when the query failed or found nothing.
//
// Every call with a completion gets exactly one: a pull refused by the gate
// (no ticket, or the message center switched off) answers NO on the main
// queue; state blocks that would otherwise not be called answer NO;
// saveMsgTime answers its result.
//
// Thread rules: the identity is read on the caller's thread (the main
// thread); list and mark operations with a block run the database work on a
// global queue and call the block on the main queue (clearMarkMessage runs
// both on the main queue); the other operations run on the caller's thread.
// The store serialises its own work.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "plugin-sdk/core/models/VmrMsgModel.h"
#include "plugin-sdk/message-center/network/VmrMessageCenterNetwork.h"

class VmrMessageCenterManager {
 public:
  using ListResult = std::function<void(const std::optional<platform::Json>& list)>;
  using StateResult = std::function<void(bool success)>;
  using PullResult = VmrMessageCenterNetwork::PullBlock;

  // Installs the facade behind the SDK core's message-center seam.
  static void install();

  // ---- set-up and pulls
  // Opens <Documents>/Velmora/db/velmora_messagecenter.sqlite keyed by the
  // device id and makes the pull bridge; YES when the store opened.
  static bool Init();
  static void setMsgLogOpen(bool on);
  static void setUpdateOldMsgDataUserIdStatus(bool pending);
  // Forgets the identity of the last pull; the SDK's logout calls it.
  static void resetUserIdentity();
  static void requestMessageList(bool timeLimit, PullResult requestSucess);
  static void requestMessageList(bool refuse, const platform::Json& model, const platform::Json& publicStartTime,
                                 const platform::Json& publicEndTime, const platform::Json& publicPageNum,
                                 const platform::Json& privateStartTime, const platform::Json& privateEndTime,
                                 const platform::Json& privatePageNum, PullResult requestSucess);

  // ---- reads
  static std::uint64_t getAllLeftViewUnreadAndUndisplayMessageListsCount();
  static std::optional<platform::Json> getAllLeftViewUnreadAndUndisplayMessageLists(int limit);
  // A limit of 0 means every row from the offset on.
  static std::optional<platform::Json> getMessageList(bool unreadOnly, std::uint64_t fetchOffset,
                                                      std::uint64_t fetchLimit);
  static std::uint64_t getMessageListCount(bool unreadOnly);
  static std::optional<platform::Json> msgIdExistsAtDB(const std::string& pullMessageId);
  static void getMessageByPullMessageId(const std::string& pullMessageId, ListResult listResult);
  // Host type 1 this app's messages, 2 other apps', anything else all; one
  // message per business type and read flag, with the group's number of
  // messages under "count" (a number).
  // Deviation: the SDK passed the groups' messages without their counts; a
  // group stands for all its messages, so the page command could only count
  // two unread messages of one type as one. The count stays with the list
  // only: "getMsgTypeAndNum" answers the page its type entries, never the
  // messages.
  static void getMsgTypeAndNum(int hostType, ListResult listResult);
  // Read state 1 unread, 2 read, anything else both; hostType and
  // protectType are passed on as they are. A page size (pageNum) below 1
  // answers an empty page (the store would read it as no limit).
  static void getMsgList(const platform::Json& timestamp, int readState, int pageNum, const std::string& businessType,
                         const std::string& hostType, const std::string& protectType, ListResult listResult);
  static void getMsgListByKeyword(const platform::Json& timestamp, const std::string& keyword,
                                  const std::string& protectType, int pageNum, ListResult listResult);
  // The model's properties under their names (isPrefix) or without "vmr_";
  // a missing value as "".
  static platform::Json contentDicFromMsgList(const VmrMsgModel& model, bool isPrefix);

  // ---- marks, deletes and saves
  // Status 1 unread, 3 deleted, anything else read; a deleted message stays deleted.
  static void updateMsgStatus(const std::string& pullMessageId, int status, StateResult restultState);
  // This app's unread messages older than the date become read; then
  // "VelmoraRenewMessageListNotification".
  static void updateMsgStatusBeforeDateStr(const std::string& dateStr, StateResult on);
  // {"pullMessageId", "isDisplayed"}: sets the message's displayed flag.
  static void refreshDisplayedMsgListToDB(const platform::Json& message, StateResult restultState);
  static void transformAllMsgDisplayedStatus(bool unused);
  // Host type 0 all apps, 2 other apps, anything else this app. A user with
  // a client number also loses the matching rows stored under the member id.
  static void clearMarkMessage(const std::string& businessType, int hostType, const std::string& protectType,
                               StateResult resultState);
  static void clearHalfYearDataFromMsgListTable(StateResult resultState);
  // Stores the model unless its message id is already stored for its user;
  // YES when the row is stored afterwards (now or already).
  static bool saveMsgData(const VmrMsgModel& model);

  // ---- pull times and dates
  // Kind 0 public, 1 member, 2 private, 3 protected (others read 0); "" when none.
  static std::string getPullMsgTime(int kind);
  static void saveMsgTime(const std::string& pullMsgTime, const std::string& vorbId, bool isPublic,
                          StateResult resultState);
  static void clearPullMsgTime(const std::string& vorbId);
  static void clearDataFromMsgTimeTable(StateResult resultState);
  // Now minus `months` (1 to 12) calendar months as "yyyyMMddHHmmss", the day
  // cut to the month's length, on the platform's wall clock and time zone.
  static std::string getTimeFromMonthAgo(int months);
  static bool checkLeapYear(int year);
};
