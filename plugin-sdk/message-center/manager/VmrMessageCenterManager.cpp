/*
 * Answers the app's message center calls by turning text and JSON into store parameters, running a
 * core query and turning the rows back into JSON. Pulls go to the network singleton, but only past
 * a gate on the login ticket and the message center switch. Many reads and marks run on a global
 * queue and answer on the main queue; others work on the caller's thread and answer before they
 * return. User and app ids are mostly read when the call is made and copied into the parameters,
 * so background work keeps the user it started with. Init opens the store and has to come before
 * the calls that use it.
 */
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/base/KVVector.h"
#include "hybrid-framework/facades/KVInterface_Statistics.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/reflection/VmrModelReflection.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/message-center/core/VMMsgcenter.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManagerSeam.h"
#include "plugin-sdk/message-center/network/VmrMessageCenterNetworkBridge.h"

using _jq_kv::KVInt32;
using _jq_kv::KVString;
using _jq_kv::KVVector;
using _jq_vm::tagVMMsgData;
using _jq_vm::tagVMMsgDBOperationParams;
using _jq_vm::VMMsgcenter;
using platform::Json;

namespace {

// The largest 32-bit signed value, used where a query should return every row.
constexpr KVInt32 kNoLimit = 2147483647;

KVString k(const std::string& utf8) { return KVString::FromUtf8(utf8); }

VMMsgcenter* core() { return VMMsgcenter::GetInstance(); }

// A missing app id becomes an empty string; methods that can't work without one test for that
// themselves.
std::string appId() { return VmrParamTools::getMessageCenterAppId().value_or(""); }

// The current user's rows of this app.
tagVMMsgDBOperationParams userParams() {
  // Taken on the caller's thread, before any queue hop. A change of account while the work waits
  // does not alter which user's rows it touches.
  tagVMMsgDBOperationParams p;
  p.userId = k(VmrTools::getUserId());
  p.appId = k(appId());
  return p;
}

// Always queues, even when called on the main thread, so a callback sent this way doesn't run
// inside the call that asked for it.
void onMain(std::function<void()> work) { platform::DispatchQueue::main()->async(std::move(work)); }

// Database work on a global queue, its answer on the main queue.
void inBackground(std::function<void()> work) { platform::DispatchQueue::global()->async(std::move(work)); }

// Passes on nullopt when the query answered 0, which callers can tell from an empty array. The
// callback may be empty, and calling an empty std::function would throw.
void answerList(const VmrMessageCenterManager::ListResult& listResult, std::optional<Json> list) {
  onMain([listResult, list = std::move(list)] {
    if (listResult) listResult(list);
  });
}

void answerState(const VmrMessageCenterManager::StateResult& stateResult, bool success) {
  onMain([stateResult, success] {
    if (stateResult) stateResult(success);
  });
}

// Unlike answerState, this runs the callback at once on the current thread.
void callState(const VmrMessageCenterManager::StateResult& stateResult, bool success) {
  if (stateResult) stateResult(success);
}

using Query = KVInt32 (VMMsgcenter::*)(const tagVMMsgDBOperationParams&, KVVector<tagVMMsgData>&);

// The query is a pointer to a core method, so reads that differ only in the method share the same
// failure handling and conversion.
std::optional<Json> list(Query query, const tagVMMsgDBOperationParams& params) {
  KVVector<tagVMMsgData> rows;
  if (!(core()->*query)(params, rows)) return std::nullopt;
  return VmrMessageCenterNetworkBridge::msgdataToArray(rows);
}

// Fetches the rows and counts them, so the limit in the parameters also caps the count. A query
// that answers 0 counts as no rows.
std::uint64_t count(const tagVMMsgDBOperationParams& params, Query query) {
  KVVector<tagVMMsgData> rows;
  return (core()->*query)(params, rows) ? static_cast<std::uint64_t>(rows.GetCount()) : 0;
}

// 0 means no limit, and larger values are cut so that the cast can't turn them negative: 20 stays
// 20, while 3000000000 becomes 2147483647.
KVInt32 limitOf(std::uint64_t limit) {
  return limit == 0 || limit > static_cast<std::uint64_t>(kNoLimit) ? kNoLimit : static_cast<KVInt32>(limit);
}

// The pull gate: a login ticket and the message center not switched off.
bool pullAllowed() {
  // The ticket is checked first; without one the switch is not even read.
  if (VelmoraLib::share()->loginInfo()->ssoTicket.empty()) return false;
  std::string open = VmrGlobalVar::sharedVmrGlobalVar()->isOpenMsgCenter();
  // Makes "n" close the gate like "N". The unsigned char cast is needed because toupper is
  // undefined for negative values. Any other setting, an empty one included, leaves the gate open.
  for (char& c : open) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return open != "N";
}

// A refused pull still answers, on the main queue, with no list, a zero and false, so the caller
// isn't left waiting.
void refusePull(const VmrMessageCenterManager::PullResult& block) {
  onMain([block] {
    if (block) block(std::nullopt, 0, false);
  });
}

// The "%@" text of a value, for a time bound or a page value.
std::string text(const Json& value) { return platform::value::stringValue(value); }

// Keeps the date parts at fixed width: 3 becomes "03".
std::string twoDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

}  // namespace

void VmrMessageCenterManager::install() {
  VmrMessageCenterSeam::install(std::make_shared<VmrMessageCenterManagerSeam>());
}

// The return value speaks only for the store. The network bridge instance is fetched afterwards
// whether or not the store opened.
bool VmrMessageCenterManager::Init() {
  const std::string folder = platform::sandbox::documents() + "/Velmora/db/";
  VMR_LOG("msgDB--" + folder + "velmora_messagecenter.sqlite");
  const bool opened =
      core()->Init(k(folder), KVString("velmora_messagecenter"), k(KVInterface_Statistics::getDeviceID())) != 0;
  VmrMessageCenterNetworkBridge::GetInstance();
  return opened;
}

void VmrMessageCenterManager::setMsgLogOpen(bool on) { core()->setMsgLogOpen(on ? 1 : 0); }

// While this is pending, the next good reply removes "PushMsg-" rows and gives rows without a user
// id the user of that reply.
void VmrMessageCenterManager::setUpdateOldMsgDataUserIdStatus(bool pending) {
  core()->setUpdateOldMsgDataUserIdStatus(pending ? 1 : 0);
}

void VmrMessageCenterManager::resetUserIdentity() { VmrMessageCenterNetworkBridge::resetIdentity(); }

void VmrMessageCenterManager::requestMessageList(bool timeLimit, PullResult requestSucess) {
  if (!pullAllowed()) return refusePull(requestSucess);
  VMR_LOG("VmrMessageCenterManager::requestMessageList");
  VmrMessageCenterNetwork::sharedVmrMessageCenterNetwork()->requestMessageList(timeLimit, std::move(requestSucess));
}

// The bounds and page values arrive as JSON, so a caller may pass numbers or strings; text()
// brings them to one form before they are sent on.
void VmrMessageCenterManager::requestMessageList(bool refuse, const Json& model, const Json& publicStartTime,
                                                 const Json& publicEndTime, const Json& publicPageNum,
                                                 const Json& privateStartTime, const Json& privateEndTime,
                                                 const Json& privatePageNum, PullResult requestSucess) {
  if (!pullAllowed()) return refusePull(requestSucess);
  VMR_LOG("VmrMessageCenterManager::requestNextMessageList");
  VmrMessageCenterNetwork::sharedVmrMessageCenterNetwork()->requestMessageList(
      refuse, text(model), text(publicStartTime), text(publicEndTime), text(publicPageNum), text(privateStartTime),
      text(privateEndTime), text(privatePageNum), std::move(requestSucess));
}

// ---- reads

namespace {
// The two left-panel reads: protected messages only while the login holds.
tagVMMsgDBOperationParams leftPanelParams(int limit) {
  tagVMMsgDBOperationParams p = userParams();
  // "1" selects unread rows. The protect type then depends on the login: "2" once it has timed
  // out, "0" while it holds.
  p.isReaded = KVString(u"1");
  p.protectType = VmrTools::isLoginTimeout() ? KVString(u"2") : KVString(u"0");
  p.offset = 0;
  p.limit = limit;
  return p;
}
}  // namespace

std::uint64_t VmrMessageCenterManager::getAllLeftViewUnreadAndUndisplayMessageListsCount() {
  // The count stops at 65535, because it is the length of a list fetched with that limit.
  return count(leftPanelParams(65535), &VMMsgcenter::GetMsgDataByReadStatus);
}

std::optional<Json> VmrMessageCenterManager::getAllLeftViewUnreadAndUndisplayMessageLists(int limit) {
  // Without an app id the answer is nullopt before the store is asked.
  if (appId().empty()) return std::nullopt;
  return list(&VMMsgcenter::GetMsgDataByReadStatus, leftPanelParams(limit));
}

namespace {
tagVMMsgDBOperationParams readParams(bool unreadOnly, std::uint64_t offset, std::uint64_t limit) {
  tagVMMsgDBOperationParams p = userParams();
  VMR_LOG("VmrMessageCenterManager::getMessageList::[VmrParamTools getMessageCenterAppId]::" + appId());
  p.protectType = KVString(u"0");
  // The offset is cut before the cast, since a larger unsigned value would not fit the signed
  // field.
  p.offset = static_cast<KVInt32>(offset > static_cast<std::uint64_t>(kNoLimit) ? kNoLimit : offset);
  p.limit = limitOf(limit);
  // Left unset when read messages are wanted as well.
  if (unreadOnly) p.isReaded = KVString(u"1");
  return p;
}
}  // namespace

std::optional<Json> VmrMessageCenterManager::getMessageList(bool unreadOnly, std::uint64_t fetchOffset,
                                                            std::uint64_t fetchLimit) {
  return list(&VMMsgcenter::GetMsgDataByRead, readParams(unreadOnly, fetchOffset, fetchLimit));
}

std::uint64_t VmrMessageCenterManager::getMessageListCount(bool unreadOnly) {
  // Offset 0 and limit 0 select every row, as limitOf turns the 0 into the largest value.
  return count(readParams(unreadOnly, 0, 0), &VMMsgcenter::GetMsgDataByRead);
}

// Works on the caller's thread and returns the rows directly. The look-up goes by message id and
// user, without the app id.
std::optional<Json> VmrMessageCenterManager::msgIdExistsAtDB(const std::string& pullMessageId) {
  tagVMMsgDBOperationParams p;
  p.pullMessageId = k(pullMessageId);
  p.userId = k(VmrTools::getUserId());
  return list(&VMMsgcenter::GetMsgDataByPullmsgidAndUserId, p);
}

// The same look-up as msgIdExistsAtDB, but off the caller's thread. The parameters are filled in
// before the hop, so the user is the one at the time of the call.
void VmrMessageCenterManager::getMessageByPullMessageId(const std::string& pullMessageId, ListResult listResult) {
  tagVMMsgDBOperationParams p;
  p.pullMessageId = k(pullMessageId);
  p.userId = k(VmrTools::getUserId());
  inBackground([p, listResult = std::move(listResult)] {
    answerList(listResult, list(&VMMsgcenter::GetMsgDataByPullmsgidAndUserId, p));
  });
}

void VmrMessageCenterManager::getMsgTypeAndNum(int hostType, ListResult listResult) {
  tagVMMsgDBOperationParams p = userParams();
  // Values other than 1 and 2 become "0".
  p.hostType = hostType == 1 ? KVString(u"1") : hostType == 2 ? KVString(u"2") : KVString(u"0");
  inBackground([p, listResult = std::move(listResult)] {
    KVVector<tagVMMsgData> rows;
    KVVector<KVInt32> counts;
    std::optional<Json> groups;
    // The query fills two lists in step: counts[i] belongs to rows[i]. When it answers 0, groups
    // stays nullopt and the callback gets that.
    if (core()->GetMsgDataByHostType(p, rows, counts)) {
      groups = VmrMessageCenterNetworkBridge::msgdataToArray(rows);
      // Each group's message carries the group's row count, so the unread
      // counts of a business type can be told.
      for (KVInt32 i = 0; groups && groups->is_array() && static_cast<std::size_t>(i) < groups->size(); ++i)
        if (const KVInt32* n = counts.GetAt(i)) (*groups)[static_cast<std::size_t>(i)]["count"] = *n;
    }
    answerList(listResult, std::move(groups));
  });
}

// pageNum is a number of rows and not a page index: 20 asks for at most 20 rows, counted from
// offset 0.
void VmrMessageCenterManager::getMsgList(const Json& timestamp, int readState, int pageNum,
                                         const std::string& businessType, const std::string& hostType,
                                         const std::string& protectType, ListResult listResult) {
  tagVMMsgDBOperationParams p = userParams();
  p.msgTime = k(text(timestamp));
  p.businessType = k(businessType);
  p.hostType = k(hostType);
  p.protectType = k(protectType);
  p.offset = 0;
  // The store reads a limit below 1 as none: such a page is empty, never the whole table.
  if (pageNum < 1) return answerList(listResult, Json::array());
  p.limit = pageNum;
  // 1 keeps unread rows and 2 read ones; with any other value the field stays unset.
  if (readState == 1) p.isReaded = KVString(u"1");
  else if (readState == 2) p.isReaded = KVString(u"2");
  inBackground([p, listResult = std::move(listResult)] {
    answerList(listResult, list(&VMMsgcenter::GetMsgDataByBusinesstype, p));
  });
}

void VmrMessageCenterManager::getMsgListByKeyword(const Json& timestamp, const std::string& keyword,
                                                  const std::string& protectType, int pageNum,
                                                  ListResult listResult) {
  tagVMMsgDBOperationParams p = userParams();
  p.msgTime = k(text(timestamp));
  p.keyword = k(keyword);
  p.protectType = k(protectType);
  p.offset = 0;
  // As in getMsgList, a page below 1 answers with an empty array, not with nullopt, because
  // nothing has failed.
  if (pageNum < 1) return answerList(listResult, Json::array());
  p.limit = pageNum;
  inBackground([p, listResult = std::move(listResult)] {
    answerList(listResult, list(&VMMsgcenter::GetMsgDataByMsgContext, p));
  });
}

// Each reflected name gets an entry, with "" where the model has no value, so readers needn't test
// for missing keys.
Json VmrMessageCenterManager::contentDicFromMsgList(const VmrMsgModel& model, bool isPrefix) {
  Json dictionary = Json::object();
  for (const std::string& name : VmrModelReflection::share()->msgRefKeysArray()) {
    std::optional<Json> value = model.valueForKey(name);
    // Without the prefix, the first four characters are cut: "vmr_msgTitle" becomes "msgTitle".
    // Names must have at least four characters, since substr throws beyond the end.
    dictionary[isPrefix ? name : name.substr(4)] = value ? *value : Json("");
  }
  return dictionary;
}

// ---- marks, deletes and saves

void VmrMessageCenterManager::updateMsgStatus(const std::string& pullMessageId, int status,
                                              StateResult restultState) {
  tagVMMsgDBOperationParams p;
  p.pullMessageId = k(pullMessageId);
  p.userId = k(VmrTools::getUserId());
  // 1 is unread and 3 deleted; every other status, 0 included, marks the message as read.
  p.isReaded = status == 1 ? KVString(u"1") : status == 3 ? KVString(u"3") : KVString(u"2");
  inBackground([p, restultState = std::move(restultState)] {
    answerState(restultState, core()->UpdateMsgDataReadedStatus(p) == 1);
  });
}

void VmrMessageCenterManager::updateMsgStatusBeforeDateStr(const std::string& dateStr, StateResult on) {
  const std::string app = appId();
  // Without an app id nothing is marked and no notification goes out; only the callback hears of
  // it.
  if (app.empty()) return answerState(on, false);
  VMR_LOG("VmrMessageCenterManager::updateMsgStatusBeforeDateStr::appid::" + app);
  VMR_LOG("VmrMessageCenterManager::updateMsgStatusBeforeDateStr::dateStr::" + dateStr);
  tagVMMsgDBOperationParams p = userParams();
  p.msgTime = k(dateStr);
  inBackground([p, on = std::move(on)] {
    const bool done = core()->UpdateMsgDataReadedStatusByMsgTime(p) == 1;
    // The callback and the notification share one main-queue task, in this order, after the
    // database work. Listeners that reload therefore see the updated rows. The notification is
    // posted even when the update failed.
    onMain([on, done] {
      if (on) on(done);
      platform::NotificationCenter::defaultCenter().post(VmrMessageCenterNetwork::kRenewMessageListNotification);
    });
  });
}

void VmrMessageCenterManager::refreshDisplayedMsgListToDB(const Json& message, StateResult restultState) {
  // Missing keys and values that aren't strings both read as empty, so a message whose isDisplayed
  // is the number 1 is refused below.
  auto field = [&](const char* key) {
    return message.is_object() && message.contains(key) && message[key].is_string() ? message[key].get<std::string>()
                                                                                    : std::string();
  };
  const std::string id = field("pullMessageId"), displayed = field("isDisplayed");
  if (!VmrParamTools::getMessageCenterAppId() || id.empty() || displayed.empty())
    return callState(restultState, false);
  tagVMMsgDBOperationParams p;
  p.pullMessageId = k(id);
  p.isDisplayed = k(displayed);
  p.userId = k(VmrTools::getUserId());
  // The update runs on the caller's thread, and the callback is called before this method returns.
  callState(restultState, core()->UpdateMsgDataDisplayedStatus(p) == 1);
}

// There is no callback, so a failed update shows only in the log. The argument has no effect.
void VmrMessageCenterManager::transformAllMsgDisplayedStatus(bool) {
  tagVMMsgDBOperationParams p;
  p.userId = k(VmrTools::getUserId());
  if (core()->UpdateMsgDataDisplayedStatusByUserId(p) != 1)
    VMR_LOG_WARNING("VmrMessageCenterManager::transformAllMsgDisplayedStatus::update failed");
}

void VmrMessageCenterManager::clearMarkMessage(const std::string& businessType, int hostType,
                                               const std::string& protectType, StateResult resultState) {
  tagVMMsgDBOperationParams p = userParams();
  p.businessType = k(businessType);
  p.protectType = k(protectType);
  // Values other than 0 and 2 become "1" here, whereas getMsgTypeAndNum turns unlisted values into
  // "0".
  p.hostType = hostType == 0 ? KVString(u"0") : hostType == 2 ? KVString(u"2") : KVString(u"1");
  // The deletes run on the main queue, not in the background. The lambda is mutable because it
  // reuses its copy of the parameters for the second delete.
  onMain([p, resultState = std::move(resultState)]() mutable {
    if (core()->DeleteMsgData(p) != 1) return callState(resultState, false);
    auto state = VmrGlobalVar::sharedVmrGlobalVar();
    // With no client number known, the first delete was all there is to do.
    if (state->clientNo().empty()) return callState(resultState, true);
    // Rows stored under the member id before the client number was known go too.
    p.userId = k(state->memberId());
    p.appId = k(appId());
    // The caller gets the result of this second delete; a failed first one has already answered
    // false.
    callState(resultState, core()->DeleteMsgData(p) == 1);
  });
}

void VmrMessageCenterManager::clearHalfYearDataFromMsgListTable(StateResult resultState) {
  tagVMMsgDBOperationParams p;
  // Messages are dropped by a cutoff six calendar months back: on 15 January 2026 it lies on 15
  // July 2025, at the same time of day.
  p.msgTime = k(getTimeFromMonthAgo(6));
  p.userId = k(VmrTools::getUserId());
  callState(resultState, core()->DeleteMsgDataByMsgTime(p) == 1);
}

bool VmrMessageCenterManager::saveMsgData(const VmrMsgModel& m) {
  tagVMMsgData r;
  r.pullMessageId = k(m.vmr_pullMessageId);
  r.isDisplayed = k(m.vmr_isDisplayed);
  r.isReaded = k(m.vmr_isReaded);
  r.actionType = k(m.vmr_actionType);
  r.actionValue = k(m.vmr_actionValue);
  r.msgContent = k(m.vmr_msgContent);
  r.appId = k(m.vmr_appId);
  r.businessType = k(m.vmr_businessType);
  r.msgType = k(m.vmr_msgType);
  r.imgUrl = k(m.vmr_imgUrl);
  r.tag = k(m.vmr_tag);
  r.msgTitle = k(m.vmr_msgTitle);
  // The model keeps the time as a JSON value, so it goes through text() first, unlike the other
  // fields.
  r.msgTime = k(text(m.vmr_msgTime));
  r.userType = k(m.vmr_userType);
  r.userId = k(m.vmr_userId);
  r.businessTypeTxt = k(m.vmr_businessTypeTxt);
  r.exParams = k(m.vmr_exParams);
  r.isProtected = k(m.vmr_isProtected);
  // Filled by the core with the row already held under this message id. It tells a duplicate,
  // which counts as saved, from a real failure, where it stays empty.
  KVVector<tagVMMsgData> existing;
  if (core()->AddMsgData(r, existing) == 1) return true;
  return existing.GetCount() > 0;  // held already under its message id
}

// ---- pull times and dates

std::string VmrMessageCenterManager::getPullMsgTime(int kind) {
  // Kinds run from 0 to 3; anything else is read as 0, the public time. A kind with no stored time
  // gives an empty string.
  if (kind < 0 || kind > 3) kind = 0;
  tagVMMsgDBOperationParams p;
  p.vorbId = k(VelmoraLib::share()->loginInfo()->vorbId);
  p.pullMsgType = k(std::to_string(kind));
  KVString time;
  return core()->GetMsgPullTimeDataByVorbIdAndMsgType(p, time) ? time.ToUtf8() : std::string();
}

void VmrMessageCenterManager::saveMsgTime(const std::string& pullMsgTime, const std::string& vorbId, bool,
                                          StateResult resultState) {
  // Saved without a kind. A later pull uses such a row as its public end time as long as no kind
  // "0" row exists for the account. An empty time writes nothing and answers false.
  callState(resultState, core()->AddMsgPullTimeData({k(vorbId), k(pullMsgTime), KVString()}) == 1);
}

// Removes the rows of every kind for this account. With an empty vorbId the store deletes nothing,
// and the result is not reported.
void VmrMessageCenterManager::clearPullMsgTime(const std::string& vorbId) {
  tagVMMsgDBOperationParams p;
  p.vorbId = k(vorbId);
  core()->DeleteMsgPullTimeData(p);
}

// Clears the times of all accounts, not just the current one.
void VmrMessageCenterManager::clearDataFromMsgTimeTable(StateResult resultState) {
  callState(resultState, core()->DeleteAllMsgPullTimeData() == 1);
}

std::string VmrMessageCenterManager::getTimeFromMonthAgo(int months) {
  const std::string now = platform::date::format(platform::clock::wallNow(), "yyyyMMddHHmmss");
  // The cuts below rely on 14 digits: four for the year, then two each for month, day, hour,
  // minute and second.
  if (now.size() != 14) return "";
  int year = std::stoi(now.substr(0, 4));
  int month = std::stoi(now.substr(4, 2));
  int day = std::stoi(now.substr(6, 2));
  // Equality belongs to this branch, because June minus 6 would give month 0: 6 - 6 + 12 is
  // December of the year before. Only one year is borrowed, so months should lie between 0 and 12.
  if (months >= month) {
    month = month - months + 12;
    year -= 1;
  } else {
    month -= months;
  }
  // The day is fitted to the month that was reached: 31 August minus 6 months first gives 31
  // February and then, in 2026, 28 February.
  if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30) day = 30;
  // Runs after the year was adjusted, so the leap test looks at the target year and not at the
  // current one.
  if (month == 2) day = std::min(day, checkLeapYear(year) ? 29 : 28);
  return std::to_string(year) + twoDigits(month) + twoDigits(day) + now.substr(8);
}

// Century years are leap only when divisible by 400: 2000 is one, 1900 is not.
bool VmrMessageCenterManager::checkLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }
