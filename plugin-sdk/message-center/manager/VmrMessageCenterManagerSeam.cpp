/*
 * Forwards every seam call to the static facade operation of the same name, so callers that know
 * only the abstract seam reach the message store. The adapter keeps no state and makes no
 * decisions: arguments pass through by position and results come back as the facade gave them.
 * Completions arrive by value and are moved on, so a wrapper must not use one after its call.
 * Threads, identity and the promise of one answer are therefore settled in the facade, and a
 * change of behaviour belongs there.
 */
#include "plugin-sdk/message-center/manager/VmrMessageCenterManagerSeam.h"

#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"

using M = VmrMessageCenterManager;
using platform::Json;

bool VmrMessageCenterManagerSeam::Init() { return M::Init(); }
void VmrMessageCenterManagerSeam::setMsgLogOpen(bool on) { M::setMsgLogOpen(on); }
void VmrMessageCenterManagerSeam::setUpdateOldMsgDataUserIdStatus(bool pending) {
  M::setUpdateOldMsgDataUserIdStatus(pending);
}
void VmrMessageCenterManagerSeam::resetUserIdentity() { M::resetUserIdentity(); }
void VmrMessageCenterManagerSeam::requestMessageList(bool timeLimit, PullResult requestSucess) {
  M::requestMessageList(timeLimit, std::move(requestSucess));
}
// The facade calls the first flag `refuse`; it goes over by position with its value unchanged. The
// six range and page arguments share one type, so the compiler would accept a public value swapped
// with a private one: keep the order start, end, page for public, then the same for private.
void VmrMessageCenterManagerSeam::requestMessageList(bool timeLimit, const Json& model, const Json& publicStartTime,
                                                     const Json& publicEndTime, const Json& publicPageNum,
                                                     const Json& privateStartTime, const Json& privateEndTime,
                                                     const Json& privatePageNum, PullResult requestSucess) {
  M::requestMessageList(timeLimit, model, publicStartTime, publicEndTime, publicPageNum, privateStartTime,
                        privateEndTime, privatePageNum, std::move(requestSucess));
}
// The three filters are all strings, so their order matters and a mix-up would still compile. Here
// hostType is text, while getMsgTypeAndNum and clearMarkMessage take it as a number.
void VmrMessageCenterManagerSeam::getMsgList(const Json& timestamp, int readState, int pageNum,
                                             const std::string& businessType, const std::string& hostType,
                                             const std::string& protectType, ListResult listResult) {
  M::getMsgList(timestamp, readState, pageNum, businessType, hostType, protectType, std::move(listResult));
}
// The parameter order differs from getMsgList: protectType comes before pageNum here.
void VmrMessageCenterManagerSeam::getMsgListByKeyword(const Json& timestamp, const std::string& keyword,
                                                      const std::string& protectType, int pageNum,
                                                      ListResult listResult) {
  M::getMsgListByKeyword(timestamp, keyword, protectType, pageNum, std::move(listResult));
}
void VmrMessageCenterManagerSeam::getMessageByPullMessageId(const std::string& pullMessageId, ListResult listResult) {
  M::getMessageByPullMessageId(pullMessageId, std::move(listResult));
}
void VmrMessageCenterManagerSeam::getMsgTypeAndNum(int hostType, ListResult listResult) {
  M::getMsgTypeAndNum(hostType, std::move(listResult));
}
// Kinds outside 0 to 3 read as kind 0, so 7 gives the same time as 0.
std::string VmrMessageCenterManagerSeam::getPullMsgTime(int pullType) { return M::getPullMsgTime(pullType); }
std::uint64_t VmrMessageCenterManagerSeam::getMessageListCount(bool unreadOnly) {
  return M::getMessageListCount(unreadOnly);
}
std::optional<Json> VmrMessageCenterManagerSeam::getMessageList(bool unreadOnly, std::uint64_t fetchOffset,
                                                               std::uint64_t fetchLimit) {
  return M::getMessageList(unreadOnly, fetchOffset, fetchLimit);
}
void VmrMessageCenterManagerSeam::updateMsgStatus(const std::string& pullMessageId, int status,
                                                  StateResult restultState) {
  M::updateMsgStatus(pullMessageId, status, std::move(restultState));
}
void VmrMessageCenterManagerSeam::updateMsgStatusBeforeDateStr(const std::string& dateStr, StateResult on) {
  M::updateMsgStatusBeforeDateStr(dateStr, std::move(on));
}
void VmrMessageCenterManagerSeam::transformAllMsgDisplayedStatus(bool unused) {
  M::transformAllMsgDisplayedStatus(unused);
}
// A host type of 5 clears this app's messages only, although getMsgTypeAndNum reads the same 5 as
// all apps.
void VmrMessageCenterManagerSeam::clearMarkMessage(const std::string& businessType, int hostType,
                                                   const std::string& protectType, StateResult resultState) {
  M::clearMarkMessage(businessType, hostType, protectType, std::move(resultState));
}
// True also covers a message that was already stored, so callers can't take it as proof of a new
// row.
bool VmrMessageCenterManagerSeam::saveMsgData(const VmrMsgModel& message) { return M::saveMsgData(message); }
void VmrMessageCenterManagerSeam::saveMsgTime(const std::string& pullMsgTime, const std::string& vorbId,
                                              bool isPublic, StateResult resultState) {
  M::saveMsgTime(pullMsgTime, vorbId, isPublic, std::move(resultState));
}
