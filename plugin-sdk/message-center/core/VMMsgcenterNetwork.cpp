#include "plugin-sdk/message-center/core/VMMsgcenterNetwork.h"

#include <cJSON.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "hybrid-framework/core/base/KVCharCode.h"
#include "hybrid-framework/core/base/KVMem.h"
#include "hybrid-framework/core/base/KVMutex.h"
#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/Url.h"
#include "plugin-sdk/message-center/core/VMMsgcenter.h"

using namespace _jq_kv;

namespace _jq_vm {
namespace {

// The class-wide state of the pull; one per process, never destroyed.
struct NetState {
  KVMutex mutex{KVMutex::KV_MUTEX_RECURSIVE};
  KVInt32 isRequestNext = 0;  // 0 while a first page is out, 1 while a later page is
  KVInt32 hasPublicMsg = 0;   // the server may hold more public messages
  KVInt32 hasPrivateMsg = 0;
  KVString msgModeType = KVString(u"3");  // model of the page out, or of the last page sent
  tagVMMsgRequestParams requestParams;     // the first page's request; start times of the last page
  // The identity of the last stored replies: a field absent from a reply keeps its value.
  KVString code;
  KVString clientNo;
  KVString memberId;
  KVString accessTicket;
  KVString mcSecret;
  KVString selfProtectedMsgSize;
  KVString otherProtectedMsgSize;
  KVVector<tagVMMsgData> msgData;  // the messages of the last stored page
};

NetState& state() {
  static NetState* s = new NetState();
  return *s;
}

bool is(const KVString& value, const char16_t* literal) { return value == KVString(literal); }

KVString number(KVInt32 n) {
  KVString text;
  text.FormatUnits(u"%d", n);
  return text;
}

// The user id messages are stored under: the client number, else the member id.
KVString replyUserId() {
  NetState& s = state();
  KVMutexLocker lock(s.mutex);
  return s.clientNo.IsEmpty() ? s.memberId : s.clientNo;
}

void post(KVUInt32 messageId, KVUInt32 value) { KVMessageObservable::PostMessage(messageId, value, 0, nullptr); }

const cJSON* item(const cJSON* object, const char* key) { return cJSON_GetObjectItemCaseSensitive(object, key); }

// A JSON text as a core string (empty for anything else).
KVString text(const cJSON* value) {
  return cJSON_IsString(value) && value->valuestring ? KVString::FromUtf8(value->valuestring) : KVString();
}

// A reply field: a present key sets the field (a non-text value to the empty
// text); an absent one leaves it as the earlier reply set it.
void readField(const cJSON* body, const char* key, KVString& field) {
  if (const cJSON* value = item(body, key)) field = text(value);
}

long readPageSize(const cJSON* body, const char* key) {
  const cJSON* value = item(body, key);
  return cJSON_IsString(value) && value->valuestring ? std::atol(value->valuestring) : 0;
}

struct Utf8Buffer {
  void operator()(char* p) const { KVMem::Deallocate(p); }
};

}  // namespace

VMMsgcenterNetwork::VMMsgcenterNetwork() {
  NetState& s = state();
  KVMutexLocker lock(s.mutex);
  s.msgModeType = KVString(u"3");
  s.hasPublicMsg = 0;
  s.hasPrivateMsg = 0;
  s.isRequestNext = 0;
  s.requestParams = tagVMMsgRequestParams();
}

void VMMsgcenterNetwork::ResetReplyIdentity() {
  NetState& s = state();
  KVMutexLocker lock(s.mutex);
  s.code.Empty();
  s.clientNo.Empty();
  s.memberId.Empty();
  s.accessTicket.Empty();
  s.mcSecret.Empty();
  s.selfProtectedMsgSize.Empty();
  s.otherProtectedMsgSize.Empty();
}

KVString VMMsgcenterNetwork::GetLastRequestVorbId() {
  NetState& s = state();
  KVMutexLocker lock(s.mutex);
  return s.requestParams.vorbId;
}

void VMMsgcenterNetwork::ResetClassState() {
  ResetReplyIdentity();
  NetState& s = state();
  KVMutexLocker lock(s.mutex);
  s.isRequestNext = 0;
  s.hasPublicMsg = 0;
  s.hasPrivateMsg = 0;
  s.msgModeType = KVString(u"3");
  s.requestParams = tagVMMsgRequestParams();
  s.msgData.Release();
}

void VMMsgcenterNetwork::Fail(const char* step) {
  VMMSG_LOG(step);
  post(kFirstPageDone, static_cast<KVUInt32>(-1));
}

KVInt32 VMMsgcenterNetwork::RequestMessage(const tagVMMsgRequestParams& request) {
  VMMSG_LOG("VMMsgcenterNetwork::RequestMessage");
  NetState& s = state();
  tagVMMsgNextRequestParams next;
  {
    KVMutexLocker lock(s.mutex);
    if (request.vorbId != s.requestParams.vorbId) {
      // Another account: nothing of the last one's replies may be stored under or sent for it.
      ResetReplyIdentity();
      VMMSG_LOG("VMMsgcenterNetwork::RequestMessage::account changed, reply identity forgotten");
    }
    s.requestParams = request;
    m_nPrivatePage = 0;
    m_nPublicPage = 0;
    s.hasPublicMsg = 1;
    s.hasPrivateMsg = 1;
    if (request.vorbId.IsEmpty()) {
      s.msgModeType = KVString(u"1");
      m_nPublicPage = 1;
    } else {
      s.msgModeType = KVString(u"3");
      m_nPublicPage = 1;
      m_nPrivatePage = 1;
    }
    next.model = s.msgModeType;
    next.publicPageNum = number(m_nPublicPage);
    next.privatePageNum = number(m_nPrivatePage);
  }
  next.publicStartTime = request.publicStartTime;
  next.privateStartTime = request.privateStartTime;

  VMMsgcenter* center = VMMsgcenter::GetInstance();
  tagVMMsgDBOperationParams params;
  params.vorbId = request.vorbId;
  if (!center->GetPrivateMsgPullTimeData(params, next.privateEndTime)) next.privateEndTime.Empty();
  // The public end time is the public kind's pull time; the kind-less row an
  // older store's pull time was migrated into stands in only while none exists.
  params.pullMsgType = KVString(u"0");
  if (!center->GetMsgPullTimeDataByVorbIdAndMsgType(params, next.publicEndTime)) {
    params.pullMsgType.Empty();
    if (!center->GetMsgPullTimeDataByVorbIdAndMsgType(params, next.publicEndTime)) next.publicEndTime.Empty();
  }
  VMMSG_LOG("VMMsgcenterNetwork::RequestMessage::url " + platform::loggableUrl(request.url.ToUtf8()) + " model " +
            next.model.ToUtf8() + " public " + next.publicStartTime.ToUtf8() + "-" + next.publicEndTime.ToUtf8() +
            " private " + next.privateStartTime.ToUtf8() + "-" + next.privateEndTime.ToUtf8());

  KVNetworkParams form;
  GetReuestParamters(request, next, form);
  {
    KVMutexLocker lock(s.mutex);
    s.isRequestNext = 0;
  }
  return Request(request.url, form) ? 1 : 0;
}

KVInt32 VMMsgcenterNetwork::RequestNextMessage(const tagVMMsgRequestParams& request,
                                               const tagVMMsgNextRequestParams& next) {
  NetState& s = state();
  KVNetworkParams form;
  GetReuestParamters(request, next, form);
  {
    KVMutexLocker lock(s.mutex);
    s.isRequestNext = 1;
  }
  if (!Request(request.url, form)) return 0;
  {
    KVMutexLocker lock(s.mutex);
    s.requestParams.privateStartTime = next.privateStartTime;
    s.requestParams.publicStartTime = next.publicStartTime;
    s.msgModeType = next.model;
  }
  VMMSG_LOG("VMMsgcenterNetwork::RequestNextMessage::url " + platform::loggableUrl(request.url.ToUtf8()) +
            " model " + next.model.ToUtf8() + " pages " + next.publicPageNum.ToUtf8() + "/" +
            next.privatePageNum.ToUtf8() + " public " + next.publicStartTime.ToUtf8() + "-" +
            next.publicEndTime.ToUtf8() + " private " + next.privateStartTime.ToUtf8() + "-" +
            next.privateEndTime.ToUtf8());
  return 1;
}

KVInt32 VMMsgcenterNetwork::GetReuestParamters(const tagVMMsgRequestParams& r, const tagVMMsgNextRequestParams& n,
                                               KVNetworkParams& form) {
  const std::pair<const char16_t*, const KVString*> fields[] = {
      {u"model", &n.model},
      {u"privatePageNum", &n.privatePageNum},
      {u"publicPageNum", &n.publicPageNum},
      {u"privateStartTime", &n.privateStartTime},
      {u"publicStartTime", &n.publicStartTime},
      {u"privateEndTime", &n.privateEndTime},
      {u"publicEndTime", &n.publicEndTime},
      {u"userId", &r.userId},
      {u"deviceId", &r.deviceId},
      {u"deviceType", &r.deviceType},
      {u"osVersion", &r.osVersion},
      {u"appId", &r.appId},
      {u"appVersion", &r.appVersion},
      {u"sdkVersion", &r.sdkVersion},
      {u"isH5", &r.isH5},
      {u"token", &r.token},
      {u"pushAppId", &r.pushAppId},
      {u"signature", &r.signature},
      {u"ssoTicket", &r.ssoTicket},
      {u"timestamp", &r.timestamp},
      {u"accessTicket", &r.accessTicket},
      {u"mcSign", &r.mcSign},
      {u"mcSecret", &r.mcSecret},
  };
  for (const auto& [key, value] : fields) form.Put(KVString(key), *value);
  form.Put(KVString(u"osType"), KVString(u"i"));
  form.Put(KVString(u"requestFrom"), KVString(u"sdk"));
  return 1;
}

KVInt32 VMMsgcenterNetwork::Request(const KVString& url, const KVNetworkParams& form) {
  if (url.IsEmpty()) return 0;
  return m_network.PostRequest(url, form, kTimeoutSeconds, RequestCallback) ? 1 : 0;
}

void VMMsgcenterNetwork::RequestCallback(KVString data, KVString /*header*/, KVInt32 /*status*/) {
  VMMSG_LOG("VMMsgcenterNetwork::RequestCallback::body::" + std::to_string(data.GetLength()) + " units");
  if (data.IsEmpty()) return Fail("VMMsgcenterNetwork::RequestCallback::body::null");

  // UTF-8 takes at most three bytes for each UTF-16 unit.
  const KVInt32 room = data.GetLength() * 3;
  std::unique_ptr<char, Utf8Buffer> buffer(
      static_cast<char*>(KVMem::Allocate(static_cast<std::size_t>(room) + 1, __FILE__, __LINE__)));
  if (!buffer) return Fail("VMMsgcenterNetwork::RequestCallback::pancibuffer::null");
  std::memset(buffer.get(), 0, static_cast<std::size_t>(room) + 1);
  KVInt32 length = KVCharCode::UnicodeToUtf8(data.GetBuffer(), data.GetLength(), buffer.get(), room + 1);
  if (length < 1 || length > room) return Fail("VMMsgcenterNetwork::RequestCallback::utf8len::null");

  KVVector<tagVMMsgData> messages;
  if (!ParseJson(buffer.get(), length, messages))
    return Fail("VMMsgcenterNetwork::RequestCallback::ParseJson::KV_FALSE");
  buffer.reset();

  VMMsgcenter* center = VMMsgcenter::GetInstance();
  if (center->isUpdateOldMsgDataUserIdStatus()) {
    tagVMMsgDBOperationParams params;
    params.userId = replyUserId();
    if (center->UpdateOldMsgDataUserIdStatus(params) == 1) {
      post(kOldRowsGotUserId, 2);
      VMMSG_LOG("更新q1消息中心旧数据的userId的值成功");
    }
  }
  DeletePushMsgData();
  if (!SaveMsgData(messages)) return Fail("VMMsgcenterNetwork::RequestCallback::SaveMsgData::KV_FALSE");

  NetState& s = state();
  KVInt32 isRequestNext, hasPublic, hasPrivate;
  KVString model;
  {
    KVMutexLocker lock(s.mutex);
    isRequestNext = s.isRequestNext;
    hasPublic = s.hasPublicMsg;
    hasPrivate = s.hasPrivateMsg;
    model = s.msgModeType;
  }
  VMMSG_LOG("VMMsgcenterNetwork::RequestCallback::stored " + std::to_string(messages.GetCount()) + " messages, model " +
            model.ToUtf8());
  if (!isRequestNext) return post(kFirstPageDone, 1);
  if (!hasPublic && !is(model, u"2") && !is(model, u"4") && !SaveMsgPullTimeData(1))
    return Fail("VMMsgcenterNetwork::RequestCallback::NoPublicmsg::SaveMsgPullTimeData::KV_FALSE");
  if (!hasPrivate && !is(model, u"1") && !SaveMsgPullTimeData(0))
    return Fail("VMMsgcenterNetwork::RequestCallback::NoPrivateMsg::SaveMsgPullTimeData::KV_FALSE");
  post(kNextPageDone, 1);
}

KVInt32 VMMsgcenterNetwork::ParseJson(const char* utf8, KVInt32 length, KVVector<tagVMMsgData>& out) {
  if (!utf8 || length < 1) return 0;
  std::unique_ptr<cJSON, void (*)(cJSON*)> root(cJSON_ParseWithLength(utf8, static_cast<std::size_t>(length)),
                                                cJSON_Delete);
  if (!cJSON_IsObject(root.get())) return 0;
  KVString code = text(item(root.get(), "code"));
  if (!is(code, u"0")) {
    VMMSG_LOG("VMMsgcenterNetwork::ParseJson::code " + code.ToUtf8());
    return 0;
  }
  const cJSON* body = item(root.get(), "body");
  if (!cJSON_IsObject(body)) {
    VMMSG_LOG("VMMsgcenterNetwork::ParseJson::body::null");
    return 0;
  }

  // Everything is read first and kept only when the whole reply was good.
  KVVector<tagVMMsgData> messages;
  KVInt32 privateCount = 0;
  KVInt32 publicCount = 0;
  const cJSON* privateList = item(body, "privateMsgList");
  if (cJSON_IsArray(privateList)) {
    if (!ParseMessageJson(privateList, messages)) return 0;
    privateCount = messages.GetCount();
  }
  const cJSON* publicList = item(body, "publicMsgList");
  if (cJSON_IsArray(publicList)) {
    if (!ParseMessageJson(publicList, messages)) return 0;
    publicCount = messages.GetCount() - privateCount;
  }
  const long priPageSize = readPageSize(body, "priPageSize");
  const long pubPageSize = readPageSize(body, "pubPageSize");

  NetState& s = state();
  {
    KVMutexLocker lock(s.mutex);
    s.code = code;
    readField(body, "clientNo", s.clientNo);
    readField(body, "memberId", s.memberId);
    readField(body, "accessTicket", s.accessTicket);
    readField(body, "mcSecret", s.mcSecret);
    readField(body, "selfProtectedMsgSize", s.selfProtectedMsgSize);
    readField(body, "otherProtectedMsgSize", s.otherProtectedMsgSize);
    if (s.isRequestNext) {
      s.hasPrivateMsg = priPageSize > 0 && privateCount >= priPageSize ? 1 : 0;
      s.hasPublicMsg = pubPageSize >= 1 && publicCount >= pubPageSize ? 1 : 0;
    }
  }
  VMMSG_LOG("VMMsgcenterNetwork::ParseJson::private " + std::to_string(privateCount) + "/" +
            std::to_string(priPageSize) + " public " + std::to_string(publicCount) + "/" + std::to_string(pubPageSize));
  out = std::move(messages);
  return 1;
}

KVInt32 VMMsgcenterNetwork::ParseMessageJson(const cJSON* list, KVVector<tagVMMsgData>& out) {
  const cJSON* element = nullptr;
  cJSON_ArrayForEach(element, list) {
    if (!cJSON_IsObject(element) || !cJSON_IsString(item(element, "pullMessageId"))) continue;
    tagVMMsgData m;
    m.pullMessageId = text(item(element, "pullMessageId"));
    m.isDisplayed = KVString(u"1");
    m.isReaded = KVString(u"1");
    const std::pair<const char*, KVString*> fields[] = {
        {"actionType", &m.actionType},   {"actionValue", &m.actionValue},
        {"msgContent", &m.msgContent},   {"appId", &m.appId},
        {"businessType", &m.businessType}, {"msgType", &m.msgType},
        {"imgUrl", &m.imgUrl},           {"tag", &m.tag},
        {"msgTitle", &m.msgTitle},       {"msgTime", &m.msgTime},
        {"userType", &m.userType},       {"userId", &m.userId},
        {"businessTypeTxt", &m.businessTypeTxt}, {"exParams", &m.exParams},
        {"isProtected", &m.isProtected}, {"msgDate", &m.msgTime},  // "msgDate" wins over "msgTime"
    };
    for (const auto& [key, field] : fields) {
      const cJSON* value = item(element, key);
      if (cJSON_IsString(value)) *field = text(value);
    }
    if (!out.Add(std::move(m))) return 0;
  }
  return 1;
}

KVInt32 VMMsgcenterNetwork::DeletePushMsgData() {
  tagVMMsgDBOperationParams params;
  params.msgType = KVString(u"3");
  return VMMsgcenter::GetInstance()->DeletePushMsgDataByMsgType(params);
}

KVInt32 VMMsgcenterNetwork::SaveMsgData(const KVVector<tagVMMsgData>& messages) {
  NetState& s = state();
  const KVString userId = replyUserId();
  if (userId.IsEmpty()) {
    VMMSG_LOG("VMMsgcenterNetwork::SaveMsgData::m_netclinetno&&m_netmemberid::null");
    return 0;
  }
  KVVector<tagVMMsgData> page;
  VMMsgcenter* center = VMMsgcenter::GetInstance();
  for (KVInt32 i = 0; i < messages.GetCount(); ++i) {
    const tagVMMsgData& received = *messages.GetAt(i);
    tagVMMsgData copy(received);
    if (copy.userId.IsEmpty()) copy.userId = userId;
    KVVector<tagVMMsgData> existing;
    if (center->AddMsgData(copy, existing)) {
      page.Add(received);
    } else if (existing.GetCount() == 0) {
      VMMSG_LOG("VMMsgcenterNetwork::SaveMsgData::insert failed at message " + std::to_string(i));
      return 0;
    } else if (!is(existing.GetAt(0)->isReaded, u"3")) {
      page.Add(*existing.GetAt(0));  // stored before: handed over as stored, unless deleted here
    }
  }
  KVMutexLocker lock(s.mutex);
  s.msgData = std::move(page);
  return 1;
}

KVInt32 VMMsgcenterNetwork::SaveMsgPullTimeData(KVInt32 isPublic) {
  NetState& s = state();
  tagVMMsgPullTimeData record;
  KVString clientNo, model;
  {
    KVMutexLocker lock(s.mutex);
    record.vorbId = s.requestParams.vorbId;
    record.pullMsgTime = isPublic == 1 ? s.requestParams.publicStartTime : s.requestParams.privateStartTime;
    clientNo = s.clientNo;
    model = s.msgModeType;
  }
  VMMsgcenter* center = VMMsgcenter::GetInstance();
  const char16_t* kinds[2] = {nullptr, nullptr};
  if (isPublic == 1) kinds[0] = u"0";
  else if (clientNo.IsEmpty()) kinds[0] = u"1";
  else if (is(model, u"4")) kinds[0] = u"3";
  else {
    kinds[0] = u"2";
    kinds[1] = u"3";
  }
  KVInt32 result = 0;
  for (const char16_t* kind : kinds) {
    if (!kind) break;
    record.pullMsgType = KVString(kind);
    result = center->AddMsgPullTimeData(record);
  }
  return result;
}

KVInt32 VMMsgcenterNetwork::GetRequestReturnLoginInfo(KVHashmap<KVString, KVString>& info,
                                                      KVVector<tagVMMsgData>& messages) {
  NetState& s = state();
  KVMutexLocker lock(s.mutex);
  info.Put(KVString(u"code"), s.code);
  info.Put(KVString(u"clientno"), s.clientNo);
  info.Put(KVString(u"memberid"), s.memberId);
  info.Put(KVString(u"accessticket"), s.accessTicket);
  info.Put(KVString(u"mcSecret"), s.mcSecret);
  info.Put(KVString(u"selfProtectedMsgSize"), s.selfProtectedMsgSize);
  info.Put(KVString(u"otherProtectedMsgSize"), s.otherProtectedMsgSize);
  const char16_t* type = u"0";
  if (s.hasPublicMsg && s.hasPrivateMsg) type = u"3";
  else if (s.hasPublicMsg) type = u"1";
  else if (s.hasPrivateMsg) type = is(s.msgModeType, u"4") ? u"4" : u"2";
  info.Put(KVString(u"messagetype"), KVString(type));
  messages.Copy(s.msgData);
  return 1;
}

}  // namespace _jq_vm
