/*
 * Carries a pull from the SDK into the core and its outcome back. A request is filled from host
 * and SDK state and given to VMMsgcenter; the core then announces the outcome through the
 * observable, which calls Update. Update reads the stored reply, copies its identity into
 * VmrGlobalVar and passes the page to VmrMessageCenterNetwork. That identity goes out again with
 * the next request, so a change of account has to clear it before the request is filled.
 */
#include "plugin-sdk/message-center/network/VmrMessageCenterNetworkBridge.h"

#include <cstdint>
#include <string>

#include "hybrid-framework/core/base/KVHashmap.h"
#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "hybrid-framework/facades/KVInterface_Statistics.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Url.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/params/VmrSignTicket.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/message-center/core/VMMsgcenter.h"
#include "plugin-sdk/message-center/core/VMMsgcenterNetwork.h"
#include "plugin-sdk/message-center/network/VmrMessageCenterNetwork.h"

using _jq_kv::KVString;
using _jq_vm::tagVMMsgData;
using _jq_vm::VMMsgcenter;
using _jq_vm::VMMsgcenterNetwork;
using platform::Json;

#define BRIDGE_LOG(message) VMR_LOG(message)

namespace {

// The constructor attaches to exactly these ids and the destructor detaches from the same list, so
// an id added here is covered on both sides. Update has its own range check, which must be widened
// too.
constexpr _jq_kv::KVUInt32 kOutcomes[] = {VMMsgcenterNetwork::kOldRowsGotUserId, VMMsgcenterNetwork::kFirstPageDone,
                                          VMMsgcenterNetwork::kNextPageDone};

VmrMessageCenterNetworkBridge*& instanceSlot() {
  static VmrMessageCenterNetworkBridge* instance = nullptr;
  return instance;
}

KVString k(const std::string& utf8) { return KVString::FromUtf8(utf8); }
std::string s(const KVString& text) { return text.ToUtf8(); }

std::string lookup(const _jq_kv::KVHashmap<KVString, KVString>& info, const char16_t* key) {
  // A key the reply lacks reads as empty text, so callers cannot tell a missing value from an
  // empty one.
  const KVString* value = info.Lookup(KVString(key));
  return value ? s(*value) : std::string();
}

// The number of a message time: digits only, as an integer.
std::optional<std::int64_t> timeNumber(const std::string& text) {
  // Eighteen digits stay below the 64-bit limit of about 9.2e18, so the loop cannot overflow.
  // "20260115100000" gives 20260115100000; an empty text or one with a sign, space or letter gives
  // nothing.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

VmrMessageCenterNetworkBridge* VmrMessageCenterNetworkBridge::GetInstance() {
  static bool registered = [] {
    // Registered once, yet it reads the slot when it runs, so it also covers a bridge made after
    // an earlier one was deleted. Deleting an empty slot does nothing.
    platform::ProcessServices::add([] { delete instanceSlot(); });
    return true;
  }();
  (void)registered;
  if (!instanceSlot()) instanceSlot() = new VmrMessageCenterNetworkBridge();
  return instanceSlot();
}

VmrMessageCenterNetworkBridge::VmrMessageCenterNetworkBridge() {
  for (auto id : kOutcomes) _jq_kv::KVMessageObservable::Attach(id, this);
}

VmrMessageCenterNetworkBridge::~VmrMessageCenterNetworkBridge() {
  for (auto id : kOutcomes) _jq_kv::KVMessageObservable::Detach(id, this);
  // Clearing the slot lets the next GetInstance make a new bridge instead of returning a dangling
  // pointer.
  if (instanceSlot() == this) instanceSlot() = nullptr;
}

_jq_vm::tagVMMsgRequestParams VmrMessageCenterNetworkBridge::fillRequest() {
  auto lib = VelmoraLib::share();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  // One object supplies signature, timestamp and mcSign, so the three values in a request come
  // from the same set.
  auto signatures = VmrSignTicket::create();
  _jq_vm::tagVMMsgRequestParams r;
  r.appId = k(lib->appInfo()->appId);
  r.deviceId = k(KVInterface_Statistics::getDeviceID());
  r.deviceType = k(VmrParamTools::getDeviceName());
  r.osVersion = k(platform::DeviceProfile::current().systemVersion);
  r.appVersion = k(VmrParamTools::getAppVersion());
  r.sdkVersion = k(state->velMoraSdkVersion());
  r.signature = k(signatures->getSignTicket());
  r.ssoTicket = k(lib->loginInfo()->ssoTicket);
  // Access ticket and secret are what earlier replies left in the state; both are empty after
  // resetIdentity.
  r.accessTicket = k(state->accessTicket());
  r.timestamp = k(signatures->timestamp());
  r.mcSign = k(signatures->getMcSign());
  r.mcSecret = k(state->mcSecret());
  r.url = k(VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(3).value_or(""));  // "pullMsg"
  r.pushAppId = k(VmrParamTools::getMessageCenterAppId().value_or(""));
  r.vorbId = k(lib->loginInfo()->vorbId);
  return r;
}

void VmrMessageCenterNetworkBridge::reportNotStarted() {
  // The answer is only queued here, so the flag is already down when the caller's block runs and
  // that block can start another pull.
  VmrMessageCenterNetwork::sharedVmrMessageCenterNetwork()->requestBackWithResult(false, std::nullopt, 0);
  VmrGlobalVar::sharedVmrGlobalVar()->setMessageListRequestFlag(false);
}

void VmrMessageCenterNetworkBridge::requestMessageList() {
  VMMsgcenter* center = VMMsgcenter::GetInstance();
  // Has to come before fillRequest, which copies the access ticket and secret out of the state.
  // Once filled, the request would still carry the previous account's values.
  if (k(VelmoraLib::share()->loginInfo()->vorbId) != center->GetLastRequestVorbId()) resetIdentity();
  _jq_vm::tagVMMsgRequestParams r = fillRequest();
  const KVString now = k(platform::date::format(platform::clock::wallNow(), "yyyyMMddHHmmss"));
  // Both streams start from the same moment, the current time, as a first page has no earlier
  // window to continue.
  r.privateStartTime = now;
  r.publicStartTime = now;
  // Logs chosen fields only, leaving out tickets, signatures, secret and device id. The URL goes
  // through loggableUrl. Keep new request fields out of this line if they identify the user.
  VMMSG_LOG("VmrMessageCenterNetworkBridge::requestMessageList::requestparams appId " + s(r.appId) + " deviceType " +
            s(r.deviceType) + " osVersion " + s(r.osVersion) + " appVersion " + s(r.appVersion) + " sdkVersion " +
            s(r.sdkVersion) + " url " + platform::loggableUrl(s(r.url)) + " start " + s(now));
  if (!center->RequestMessage(r)) reportNotStarted();
}

void VmrMessageCenterNetworkBridge::requestNextMessageList(const KVString& model, const KVString& publicStartTime,
                                                           const KVString& publicEndTime, const KVString& publicPageNum,
                                                           const KVString& privateStartTime,
                                                           const KVString& privateEndTime,
                                                           const KVString& privatePageNum) {
  BRIDGE_LOG("VmrMessageCenterNetworkBridge::requestNextMessageList");
  _jq_vm::tagVMMsgRequestParams r = fillRequest();
  _jq_vm::tagVMMsgNextRequestParams next;
  next.model = model;
  next.privateStartTime = privateStartTime;
  next.publicStartTime = publicStartTime;
  next.privateEndTime = privateEndTime;
  next.publicEndTime = publicEndTime;
  next.privatePageNum = privatePageNum;
  next.publicPageNum = publicPageNum;
  if (!VMMsgcenter::GetInstance()->RequestNextMessage(r, next)) reportNotStarted();
}

_jq_kv::KVBool VmrMessageCenterNetworkBridge::Update(_jq_kv::KVHandle, _jq_kv::KVUInt32 messageId,
                                                     _jq_kv::KVUInt32 value, _jq_kv::KVInt32) {
  if (messageId < VMMsgcenterNetwork::kOldRowsGotUserId || messageId > VMMsgcenterNetwork::kNextPageDone) return 1;
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  // The value arrives unsigned, so a negative result shows only after the cast: 0xFFFFFFFF becomes
  // -1. This path skips updateRequestMessageData, so the identity from the last good reply stays.
  if (static_cast<_jq_kv::KVInt32>(value) < 0) {
    BRIDGE_LOG("VmrMessageCenterNetworkBridge::Update::下载失败");
    VmrMessageCenterNetwork::sharedVmrMessageCenterNetwork()->requestBackWithResult(false, std::nullopt, 0);
    state->setMessageListRequestFlag(false);
    return 1;
  }
  updateRequestMessageData(value);
  // Only a first page with value 1 stamps the time, so later pages and failures do not restart the
  // minimum interval.
  if (messageId == VMMsgcenterNetwork::kFirstPageDone && value == 1)
    state->setGetMessageListTime(platform::clock::wallNow());
  // 0x2001 comes before the page's own outcome: the pull is still out.
  if (messageId != VMMsgcenterNetwork::kOldRowsGotUserId) state->setMessageListRequestFlag(false);
  BRIDGE_LOG("VmrMessageCenterNetworkBridge::Update::请求成功并返回数据");
  return 1;
}

void VmrMessageCenterNetworkBridge::updateRequestMessageData(_jq_kv::KVUInt32 value) {
  VMMsgcenter* center = VMMsgcenter::GetInstance();
  _jq_kv::KVHashmap<KVString, KVString> info;
  _jq_kv::KVVector<tagVMMsgData> messages;
  if (!center->GetRequestReturnLoginInfo(info, messages)) return;
  const std::string code = lookup(info, u"code");
  const std::string clientNo = lookup(info, u"clientno");
  const std::string memberId = lookup(info, u"memberid");
  const std::string secret = lookup(info, u"mcSecret");
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setCode(code);
  // A reply naming a member but no client number belongs to a user without one, so the old number
  // is cleared rather than left to mark that user's data. A reply with neither leaves the stored
  // number alone.
  if (!clientNo.empty()) state->setClientNo(clientNo);
  else if (!memberId.empty()) state->setClientNo("");
  if (!memberId.empty()) state->setMemberId(memberId);
  // Unlike the client number and member id, the ticket is overwritten even when the reply has
  // none.
  state->setAccessTicket(lookup(info, u"accessticket"));
  // The secret is replaced only by a non-empty one from a reply with code "0"; otherwise the
  // previous secret stays in use.
  if (!secret.empty() && code == "0") state->setMcSecret(secret);
  state->setSelfProtectedMsgSize(lookup(info, u"selfProtectedMsgSize"));

  // This value concerns rows already stored, not a page, so it returns without answering the
  // waiting block.
  if (value == 2) {
    VmrUserDefaultsConfig::setStrData("Y", "VelmoraUpdateOldMsgDataUserIdStatus");
    center->setUpdateOldMsgDataUserIdStatus(0);
    return;
  }
  if (value != 1) return;
  const std::string type = lookup(info, u"messagetype");
  // Any other text, including a missing type, gives 0, which tells the caller that neither stream
  // has more.
  const int model = type == "3" ? 3 : type == "2" ? 2 : type == "1" ? 1 : type == "4" ? 4 : 0;
  VmrMessageCenterNetwork::sharedVmrMessageCenterNetwork()->requestBackWithResult(true, msgdataToArray(messages),
                                                                                  model);
}

Json VmrMessageCenterNetworkBridge::msgdataToDictionary(const tagVMMsgData& m) {
  Json d = Json::object();
  const std::pair<const char*, const KVString*> fields[] = {
      {"actionType", &m.actionType},   {"actionValue", &m.actionValue}, {"appId", &m.appId},
      {"businessType", &m.businessType}, {"isProtected", &m.isProtected}, {"businessTypeTxt", &m.businessTypeTxt},
      {"exParams", &m.exParams},       {"isDisplayed", &m.isDisplayed}, {"isReaded", &m.isReaded},
      {"msgContent", &m.msgContent},   {"msgTitle", &m.msgTitle},     {"msgType", &m.msgType},
      {"imgUrl", &m.imgUrl},           {"pullMessageId", &m.pullMessageId}, {"tag", &m.tag},
      {"userId", &m.userId},           {"userType", &m.userType},
  };
  for (const auto& [key, field] : fields) d[key] = s(*field);
  // Added last and only when numeric, so an empty time leaves the key out instead of giving 0.
  if (auto time = timeNumber(s(m.msgTime))) d["msgTime"] = *time;
  return d;
}

std::optional<Json> VmrMessageCenterNetworkBridge::msgdataToArray(const _jq_kv::KVVector<tagVMMsgData>& messages) {
  // A successful pull without messages therefore reaches the block as YES with no list, not with
  // an empty array.
  if (messages.GetCount() == 0) return std::nullopt;
  Json list = Json::array();
  for (_jq_kv::KVInt32 i = 0; i < messages.GetCount(); ++i) list.push_back(msgdataToDictionary(*messages.GetAt(i)));
  return list;
}

void VmrMessageCenterNetworkBridge::resetIdentity() {
  // Core and SDK state each hold a copy of the identity, so both are cleared together.
  VMMsgcenter::GetInstance()->ResetReplyIdentity();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setCode("");
  state->setClientNo("");
  state->setMemberId("");
  state->setAccessTicket("");
  state->setMcSecret("");
  state->setSelfProtectedMsgSize("");
}
