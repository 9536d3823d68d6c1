#include "plugin-sdk/message-center/core/VMMsgcenter.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "plugin-sdk/message-center/core/VMMsgcenterNetwork.h"
#include "plugin-sdk/message-center/core/VMMsgcenterStorage.h"

using namespace _jq_kv;

namespace _jq_vm {

VMMsgcenter* VMMsgcenter::GetInstance() {
  static VMMsgcenter* instance = [] {
    auto* made = new VMMsgcenter();
    platform::ProcessServices::add([made] { made->Reset(); });
    return made;
  }();
  return instance;
}

void VMMsgcenter::Reset() {
  std::shared_ptr<VMMsgcenterStorage> storage;
  std::shared_ptr<VMMsgcenterNetwork> network;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    storage.swap(m_pStorage);
    network.swap(m_pNetwork);
  }
  setMsgLogOpen(0);
  m_nUpdateOldMsgDataUserIdStatus = 0;
  VMMsgcenterNetwork::ResetClassState();
}

KVInt32 VMMsgcenter::Init(const KVString& dbDirectory, const KVString& dbName, const KVString& key) {
  if (dbDirectory.IsEmpty() || dbName.IsEmpty()) return 0;
  auto storage = std::make_shared<VMMsgcenterStorage>();
  auto network = std::make_shared<VMMsgcenterNetwork>();
  KVInt32 ok = storage->Init(dbDirectory, dbName, key) ? 1 : 0;
  {
    // The earlier ones go when their last operation lets them go (here, at
    // the latest, outside the lock).
    std::lock_guard<std::mutex> lock(m_mutex);
    storage.swap(m_pStorage);
    network.swap(m_pNetwork);
  }
  VMMSG_LOG(ok ? "message store opened" : "message store not opened");
  return ok;
}

std::shared_ptr<VMMsgcenterStorage> VMMsgcenter::Storage() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pStorage;
}

std::shared_ptr<VMMsgcenterNetwork> VMMsgcenter::Network() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pNetwork;
}

void VMMsgcenter::setMsgLogOpen(KVInt32 open) {
  m_nMsgLogOpen = open ? 1 : 0;
  platform::log::setEnabled(kLogComponent, open != 0);
}

void VMMsgcenter::printLog(const KVString& text) const { printLogAt("VMMsgcenter", 0, text.ToUtf8()); }

void VMMsgcenter::printLogAt(const char* function, int line, const std::string& text) const {
  if (isMsgLogOpen()) platform::log::write(kLogComponent, function, line, text);
}

KVInt32 VMMsgcenter::RequestMessage(const tagVMMsgRequestParams& request) {
  auto network = Network();
  if (!network) return 0;
  VMMSG_LOG("VMMsgcenter::RequestMessage:before");
  KVInt32 started = network->RequestMessage(request);
  VMMSG_LOG("VMMsgcenter::RequestMessage:after");
  return started;
}

KVInt32 VMMsgcenter::RequestNextMessage(const tagVMMsgRequestParams& request, const tagVMMsgNextRequestParams& next) {
  auto network = Network();
  if (!network) return 0;
  VMMSG_LOG("VMMsgcenter::RequestNextMessage:before");
  KVInt32 started = network->RequestNextMessage(request, next);
  VMMSG_LOG("VMMsgcenter::RequestNextMessage:after");
  return started;
}

KVInt32 VMMsgcenter::GetRequestReturnLoginInfo(KVHashmap<KVString, KVString>& info, KVVector<tagVMMsgData>& messages) {
  auto network = Network();
  return network ? network->GetRequestReturnLoginInfo(info, messages) : 0;
}

void VMMsgcenter::ResetReplyIdentity() { VMMsgcenterNetwork::ResetReplyIdentity(); }

KVString VMMsgcenter::GetLastRequestVorbId() const { return VMMsgcenterNetwork::GetLastRequestVorbId(); }

// The storage operations, each forwarded to its table of the storage it
// started with.
#define VMMSG_MSGDATA(call)        \
  auto storage_ = Storage();       \
  return storage_ ? storage_->GetMsgData().call : 0
#define VMMSG_PULLTIME(call)       \
  auto storage_ = Storage();       \
  return storage_ ? storage_->GetMsgPullTime().call : 0

KVInt32 VMMsgcenter::AddMsgData(const tagVMMsgData& record, KVVector<tagVMMsgData>& existing) {
  VMMSG_MSGDATA(AddMsgData(record, existing));
}
KVInt32 VMMsgcenter::DeletePushMsgDataByMsgType(const tagVMMsgDBOperationParams& p) {
  VMMSG_MSGDATA(DeletePushMsgDataByMsgType(p));
}
KVInt32 VMMsgcenter::DeleteMsgDataByMsgTime(const tagVMMsgDBOperationParams& p) {
  VMMSG_MSGDATA(DeleteMsgDataByMsgTime(p));
}
KVInt32 VMMsgcenter::DeleteMsgData(const tagVMMsgDBOperationParams& p) { VMMSG_MSGDATA(DeleteMsgData(p)); }
KVInt32 VMMsgcenter::GetMsgDataByRead(const tagVMMsgDBOperationParams& p, KVVector<tagVMMsgData>& out) {
  VMMSG_MSGDATA(GetMsgDataByRead(p, out));
}
KVInt32 VMMsgcenter::GetMsgDataByReadStatus(const tagVMMsgDBOperationParams& p, KVVector<tagVMMsgData>& out) {
  VMMSG_MSGDATA(GetMsgDataByReadStatus(p, out));
}
KVInt32 VMMsgcenter::GetMsgDataByHostType(const tagVMMsgDBOperationParams& p, KVVector<tagVMMsgData>& out,
                                          KVVector<KVInt32>& counts) {
  VMMSG_MSGDATA(GetMsgDataByHostType(p, out, counts));
}
KVInt32 VMMsgcenter::GetMsgDataByPullmsgidAndUserId(const tagVMMsgDBOperationParams& p,
                                                    KVVector<tagVMMsgData>& out) {
  VMMSG_MSGDATA(GetMsgDataByPullmsgidAndUserId(p, out));
}
KVInt32 VMMsgcenter::GetMsgDataByBusinesstype(const tagVMMsgDBOperationParams& p, KVVector<tagVMMsgData>& out) {
  VMMSG_MSGDATA(GetMsgDataByBusinesstype(p, out));
}
KVInt32 VMMsgcenter::GetMsgDataByMsgContext(const tagVMMsgDBOperationParams& p, KVVector<tagVMMsgData>& out) {
  VMMSG_MSGDATA(GetMsgDataByMsgContext(p, out));
}
KVInt32 VMMsgcenter::UpdateOldMsgDataUserIdStatus(const tagVMMsgDBOperationParams& p) {
  VMMSG_MSGDATA(UpdateOldMsgDataUserIdStatus(p));
}
KVInt32 VMMsgcenter::UpdateMsgDataReadedStatusByMsgTime(const tagVMMsgDBOperationParams& p) {
  VMMSG_MSGDATA(UpdateMsgDataReadedStatusByMsgTime(p));
}
KVInt32 VMMsgcenter::UpdateMsgDataReadedStatus(const tagVMMsgDBOperationParams& p) {
  VMMSG_MSGDATA(UpdateMsgDataReadedStatus(p));
}
KVInt32 VMMsgcenter::UpdateMsgDataDisplayedStatusByUserId(const tagVMMsgDBOperationParams& p) {
  VMMSG_MSGDATA(UpdateMsgDataDisplayedStatusByUserId(p));
}
KVInt32 VMMsgcenter::UpdateMsgDataDisplayedStatus(const tagVMMsgDBOperationParams& p) {
  VMMSG_MSGDATA(UpdateMsgDataDisplayedStatus(p));
}

KVInt32 VMMsgcenter::AddMsgPullTimeData(const tagVMMsgPullTimeData& record) {
  VMMSG_PULLTIME(AddMsgPullTimeData(record));
}
KVInt32 VMMsgcenter::GetMsgPullTimeDataByVorbId(const tagVMMsgDBOperationParams& p, KVString& out) {
  VMMSG_PULLTIME(GetMsgPullTimeDataByVorbId(p, out));
}
KVInt32 VMMsgcenter::GetMsgPullTimeDataByVorbIdAndMsgType(const tagVMMsgDBOperationParams& p, KVString& out) {
  VMMSG_PULLTIME(GetMsgPullTimeDataByVorbIdAndMsgType(p, out));
}
KVInt32 VMMsgcenter::GetPrivateMsgPullTimeData(const tagVMMsgDBOperationParams& p, KVString& out) {
  VMMSG_PULLTIME(GetPrivateMsgPullTimeData(p, out));
}
KVInt32 VMMsgcenter::DeleteAllMsgPullTimeData() { VMMSG_PULLTIME(DeleteAllMsgPullTimeData()); }
KVInt32 VMMsgcenter::DeleteMsgPullTimeData(const tagVMMsgDBOperationParams& p) {
  VMMSG_PULLTIME(DeleteMsgPullTimeData(p));
}

#undef VMMSG_MSGDATA
#undef VMMSG_PULLTIME

}  // namespace _jq_vm
