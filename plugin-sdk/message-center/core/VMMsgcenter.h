#pragma once
// The portable core of the message center: one process-wide object that owns
// the message database (VMMsgcenterStorage) and the pull protocol
// (VMMsgcenterNetwork). The facade and the pull protocol reach the database
// only through here. Every operation answers 0 (or nothing) before Init, or
// when Init could not open the database.
//
// Log lines go out under the component "vmmsgcenter" while the message log is
// on (setMsgLogOpen); they carry steps, codes, models and counts, never a
// ticket, secret, sign, user or device id, message text or reply body.
//
// Thread rules: GetInstance and Init run on the main thread; the storage
// operations run on any thread (the tables lock the store's mutex), the pull
// operations on the main thread. A second Init is safe while work on other
// threads uses the store: each operation holds the storage (or the pull
// protocol) it started with until it ends, so a replaced one closes only once
// its last operation is done, and operations started afterwards reach the new
// one. The object is never destroyed; tests reset it between cases.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "hybrid-framework/core/base/KVHashmap.h"
#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/base/KVVector.h"
#include "plugin-sdk/message-center/core/VMMsgcenterRecords.h"
#include "plugin-sdk/message-center/core/VMMsgcenterRequestRecords.h"

namespace _jq_vm {

class VMMsgcenterNetwork;
class VMMsgcenterStorage;

class VMMsgcenter {
 public:
  static constexpr const char* kLogComponent = "vmmsgcenter";

  static VMMsgcenter* GetInstance();

  // 0 when the directory or the name is empty; otherwise makes a new storage
  // and pull protocol, opens the storage, puts both in place of earlier ones
  // in one step and answers whether the storage opened: the two stay in place
  // also when it did not.
  _jq_kv::KVInt32 Init(const _jq_kv::KVString& dbDirectory, const _jq_kv::KVString& dbName,
                       const _jq_kv::KVString& key);

  void setMsgLogOpen(_jq_kv::KVInt32 open);
  _jq_kv::KVInt32 isMsgLogOpen() const { return m_nMsgLogOpen.load(); }
  // 1 while rows stored without a user id wait to receive one from a pull.
  void setUpdateOldMsgDataUserIdStatus(_jq_kv::KVInt32 status) { m_nUpdateOldMsgDataUserIdStatus = status; }
  _jq_kv::KVInt32 isUpdateOldMsgDataUserIdStatus() const { return m_nUpdateOldMsgDataUserIdStatus.load(); }

  // Writes the text while the message log is on.
  void printLog(const _jq_kv::KVString& text) const;
  void printLogAt(const char* function, int line, const std::string& text) const;

  // The pull (VMMsgcenterNetwork); 0 without a pull protocol.
  _jq_kv::KVInt32 RequestMessage(const tagVMMsgRequestParams& request);
  _jq_kv::KVInt32 RequestNextMessage(const tagVMMsgRequestParams& request, const tagVMMsgNextRequestParams& next);
  _jq_kv::KVInt32 GetRequestReturnLoginInfo(_jq_kv::KVHashmap<_jq_kv::KVString, _jq_kv::KVString>& info,
                                            _jq_kv::KVVector<tagVMMsgData>& messages);
  // Forgets the identity the last replies carried (client number, member id,
  // access ticket, secret, protected counts, code); for a logout.
  void ResetReplyIdentity();
  // The account of the last first page that was started ("" before any).
  _jq_kv::KVString GetLastRequestVorbId() const;

  // The message table (VMMsgcenterStorageMsgData); 0 without a storage.
  _jq_kv::KVInt32 AddMsgData(const tagVMMsgData& record, _jq_kv::KVVector<tagVMMsgData>& existing);
  _jq_kv::KVInt32 DeletePushMsgDataByMsgType(const tagVMMsgDBOperationParams& params);
  _jq_kv::KVInt32 DeleteMsgDataByMsgTime(const tagVMMsgDBOperationParams& params);
  _jq_kv::KVInt32 DeleteMsgData(const tagVMMsgDBOperationParams& params);
  _jq_kv::KVInt32 GetMsgDataByRead(const tagVMMsgDBOperationParams& params, _jq_kv::KVVector<tagVMMsgData>& out);
  _jq_kv::KVInt32 GetMsgDataByReadStatus(const tagVMMsgDBOperationParams& params,
                                         _jq_kv::KVVector<tagVMMsgData>& out);
  _jq_kv::KVInt32 GetMsgDataByHostType(const tagVMMsgDBOperationParams& params, _jq_kv::KVVector<tagVMMsgData>& out,
                                       _jq_kv::KVVector<_jq_kv::KVInt32>& counts);
  _jq_kv::KVInt32 GetMsgDataByPullmsgidAndUserId(const tagVMMsgDBOperationParams& params,
                                                 _jq_kv::KVVector<tagVMMsgData>& out);
  _jq_kv::KVInt32 GetMsgDataByBusinesstype(const tagVMMsgDBOperationParams& params,
                                           _jq_kv::KVVector<tagVMMsgData>& out);
  _jq_kv::KVInt32 GetMsgDataByMsgContext(const tagVMMsgDBOperationParams& params,
                                         _jq_kv::KVVector<tagVMMsgData>& out);
  _jq_kv::KVInt32 UpdateOldMsgDataUserIdStatus(const tagVMMsgDBOperationParams& params);
  _jq_kv::KVInt32 UpdateMsgDataReadedStatusByMsgTime(const tagVMMsgDBOperationParams& params);
  _jq_kv::KVInt32 UpdateMsgDataReadedStatus(const tagVMMsgDBOperationParams& params);
  _jq_kv::KVInt32 UpdateMsgDataDisplayedStatusByUserId(const tagVMMsgDBOperationParams& params);
  _jq_kv::KVInt32 UpdateMsgDataDisplayedStatus(const tagVMMsgDBOperationParams& params);

  // The pull-time table (VMMsgcenterStorageMsgPullTime); 0 without a storage.
  _jq_kv::KVInt32 AddMsgPullTimeData(const tagVMMsgPullTimeData& record);
  _jq_kv::KVInt32 GetMsgPullTimeDataByVorbId(const tagVMMsgDBOperationParams& params, _jq_kv::KVString& out);
  _jq_kv::KVInt32 GetMsgPullTimeDataByVorbIdAndMsgType(const tagVMMsgDBOperationParams& params,
                                                       _jq_kv::KVString& out);
  _jq_kv::KVInt32 GetPrivateMsgPullTimeData(const tagVMMsgDBOperationParams& params, _jq_kv::KVString& out);
  _jq_kv::KVInt32 DeleteAllMsgPullTimeData();
  _jq_kv::KVInt32 DeleteMsgPullTimeData(const tagVMMsgDBOperationParams& params);

  // The storage, null before Init (the SDK's migration and tests reach the
  // file through it); it stays valid until the next Init or reset.
  VMMsgcenterStorage* GetStorage() const { return Storage().get(); }

 private:
  VMMsgcenter() = default;
  void Reset();
  // The current storage and pull protocol, each read in one step.
  std::shared_ptr<VMMsgcenterStorage> Storage() const;
  std::shared_ptr<VMMsgcenterNetwork> Network() const;

  mutable std::mutex m_mutex;  // guards the two pointers, not the work done through them
  std::shared_ptr<VMMsgcenterStorage> m_pStorage;
  std::shared_ptr<VMMsgcenterNetwork> m_pNetwork;
  std::atomic<_jq_kv::KVInt32> m_nMsgLogOpen{0};
  std::atomic<_jq_kv::KVInt32> m_nUpdateOldMsgDataUserIdStatus{0};
};

}  // namespace _jq_vm

// VMMSG_LOG(text): a message-center log line naming the function and line,
// built only while the message log is on.
#define VMMSG_LOG(text)                                                                \
  do {                                                                                 \
    ::_jq_vm::VMMsgcenter* vmmsg_center_ = ::_jq_vm::VMMsgcenter::GetInstance();       \
    if (vmmsg_center_->isMsgLogOpen()) vmmsg_center_->printLogAt(__func__, __LINE__, (text)); \
  } while (0)
