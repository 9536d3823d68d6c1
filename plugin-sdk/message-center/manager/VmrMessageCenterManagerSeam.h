/*
 * Lets the SDK core use the message center through virtual calls without depending on the facade's
 * static class. An instance carries no data of its own, since the store, the identity and the pull
 * state are reached through the facade. Once it is installed, Init has to open the store before
 * reads and writes can work. The callback types come from the base class and are handed straight
 * to the facade, so the two sets must stay convertible.
 */
#pragma once
// The message center behind the SDK core's message-center seam: each seam
// operation is the facade's operation of the same name
// (VmrMessageCenterManager), which VmrMessageCenterManager::install puts in
// place of the seam's empty default.
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"

// Each `override` ties a signature to the base class: if one side changes alone, the build fails
// instead of the seam's empty default quietly answering.
class VmrMessageCenterManagerSeam : public VmrMessageCenterSeam {
 public:
  bool Init() override;
  void setMsgLogOpen(bool on) override;
  void setUpdateOldMsgDataUserIdStatus(bool pending) override;
  void resetUserIdentity() override;
  void requestMessageList(bool timeLimit, PullResult requestSucess) override;
  // Both overloads are declared here because a class that declares only one would hide the other
  // from calls made through this type.
  void requestMessageList(bool timeLimit, const platform::Json& model, const platform::Json& publicStartTime,
                          const platform::Json& publicEndTime, const platform::Json& publicPageNum,
                          const platform::Json& privateStartTime, const platform::Json& privateEndTime,
                          const platform::Json& privatePageNum, PullResult requestSucess) override;
  // The timestamp is Json rather than a string, so callers may pass "" for no bound or a time such
  // as "20260101000003".
  void getMsgList(const platform::Json& timestamp, int readState, int pageNum, const std::string& businessType,
                  const std::string& hostType, const std::string& protectType, ListResult listResult) override;
  void getMsgListByKeyword(const platform::Json& timestamp, const std::string& keyword,
                           const std::string& protectType, int pageNum, ListResult listResult) override;
  void getMessageByPullMessageId(const std::string& pullMessageId, ListResult listResult) override;
  void getMsgTypeAndNum(int hostType, ListResult listResult) override;
  std::string getPullMsgTime(int pullType) override;
  std::uint64_t getMessageListCount(bool unreadOnly) override;
  std::optional<platform::Json> getMessageList(bool unreadOnly, std::uint64_t fetchOffset,
                                               std::uint64_t fetchLimit) override;
  void updateMsgStatus(const std::string& pullMessageId, int status, StateResult restultState) override;
  void updateMsgStatusBeforeDateStr(const std::string& dateStr, StateResult on) override;
  void transformAllMsgDisplayedStatus(bool unused) override;
  void clearMarkMessage(const std::string& businessType, int hostType, const std::string& protectType,
                        StateResult resultState) override;
  bool saveMsgData(const VmrMsgModel& message) override;
  void saveMsgTime(const std::string& pullMsgTime, const std::string& vorbId, bool isPublic,
                   StateResult resultState) override;
};
