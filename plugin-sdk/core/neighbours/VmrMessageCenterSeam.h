#pragma once
// What the SDK core and its page commands call of the message center: its
// set-up, pulls, reads, marks and saves. Lists are arrays of message objects
// (texts "actionType", "actionValue", "appId", "businessType", "isProtected",
// "businessTypeTxt", "exParams", "isDisplayed", "isReaded", "msgContent",
// "msgTitle", "msgType", "imgUrl", "pullMessageId", "tag", "userId",
// "userType", "msgTime"). Operations with a callback do their work on a global
// queue and call back on the main queue.
//
// The message center installs its implementation; until then the default acts
// as an empty system: no messages, nothing stored, no call-back.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "plugin-sdk/core/models/VmrMsgModel.h"

class VmrMessageCenterSeam {
 public:
  // The list, or nothing when the query failed.
  using ListResult = std::function<void(const std::optional<platform::Json>& list)>;
  using StateResult = std::function<void(bool success)>;
  // The pulled messages, the model asked for and whether the pull succeeded.
  using PullResult = std::function<void(const std::optional<platform::Json>& list, int model, bool success)>;

  VmrMessageCenterSeam() = default;
  virtual ~VmrMessageCenterSeam() = default;

  // The installed message center (the empty default when none is).
  static std::shared_ptr<VmrMessageCenterSeam> shared();
  // nullptr puts the empty default back.
  static void install(std::shared_ptr<VmrMessageCenterSeam> messageCenter);

  // ---- set-up
  // Starts the core (its database and network bridge).
  virtual bool Init() { return false; }
  virtual void setMsgLogOpen(bool on) { (void)on; }
  // Rows stored before the user id was known still have to receive it.
  virtual void setUpdateOldMsgDataUserIdStatus(bool pending) { (void)pending; }
  // Forgets the identity of the last pull (client number, member id, access
  // ticket, secret, protected counts); the SDK's logout calls it.
  virtual void resetUserIdentity() {}

  // ---- pulls: only while a ticket is held and the message-center switch is not "N"
  virtual void requestMessageList(bool timeLimit, PullResult requestSucess) {
    (void)timeLimit;
    (void)requestSucess;
  }
  // One page of the public and private streams, the page values unchanged.
  virtual void requestMessageList(bool timeLimit, const platform::Json& model, const platform::Json& publicStartTime,
                                  const platform::Json& publicEndTime, const platform::Json& publicPageNum,
                                  const platform::Json& privateStartTime, const platform::Json& privateEndTime,
                                  const platform::Json& privatePageNum, PullResult requestSucess) {
    (void)timeLimit, (void)model, (void)publicStartTime, (void)publicEndTime, (void)publicPageNum;
    (void)privateStartTime, (void)privateEndTime, (void)privatePageNum, (void)requestSucess;
  }

  // ---- reads of the current user's messages
  // Read state 1 or 2 selects the read flag "1" or "2", other values all.
  virtual void getMsgList(const platform::Json& timestamp, int readState, int pageNum,
                          const std::string& businessType, const std::string& hostType,
                          const std::string& protectType, ListResult listResult) {
    (void)timestamp, (void)readState, (void)pageNum, (void)businessType, (void)hostType, (void)protectType;
    (void)listResult;
  }
  virtual void getMsgListByKeyword(const platform::Json& timestamp, const std::string& keyword,
                                   const std::string& protectType, int pageNum, ListResult listResult) {
    (void)timestamp, (void)keyword, (void)protectType, (void)pageNum, (void)listResult;
  }
  virtual void getMessageByPullMessageId(const std::string& pullMessageId, ListResult listResult) {
    (void)pullMessageId, (void)listResult;
  }
  virtual void getMsgTypeAndNum(int hostType, ListResult listResult) { (void)hostType, (void)listResult; }
  // Pull type 0 to 3; "" when none is stored.
  virtual std::string getPullMsgTime(int pullType) {
    (void)pullType;
    return "";
  }
  virtual std::uint64_t getMessageListCount(bool unreadOnly) {
    (void)unreadOnly;
    return 0;
  }
  virtual std::optional<platform::Json> getMessageList(bool unreadOnly, std::uint64_t fetchOffset,
                                                       std::uint64_t fetchLimit) {
    (void)unreadOnly, (void)fetchOffset, (void)fetchLimit;
    return std::nullopt;
  }

  // ---- marks, deletes and saves
  // Status 1 gives "1", 3 gives "3", any other "2".
  virtual void updateMsgStatus(const std::string& pullMessageId, int status, StateResult restultState) {
    (void)pullMessageId, (void)status, (void)restultState;
  }
  // Marks the messages before a "yyyyMMddHHmmss" date read.
  virtual void updateMsgStatusBeforeDateStr(const std::string& dateStr, StateResult on) { (void)dateStr, (void)on; }
  virtual void transformAllMsgDisplayedStatus(bool unused) { (void)unused; }
  virtual void clearMarkMessage(const std::string& businessType, int hostType, const std::string& protectType,
                                StateResult resultState) {
    (void)businessType, (void)hostType, (void)protectType, (void)resultState;
  }
  // Stores the record as one message row; YES when the row is in the store
  // afterwards (stored now, or held already under its message id).
  virtual bool saveMsgData(const VmrMsgModel& message) {
    (void)message;
    return false;
  }
  // Stores a pull time of the account; the result reaches the block before the call returns.
  virtual void saveMsgTime(const std::string& pullMsgTime, const std::string& vorbId, bool isPublic,
                           StateResult resultState) {
    (void)pullMsgTime, (void)vorbId, (void)isPublic, (void)resultState;
  }
};
