#pragma once
// The pull-time table of the message store: per account (vorbId, stored
// scrambled) and pull kind ("0" public; "1", "2", "3" private kinds) the time
// up to which messages were pulled, so that the next pull only asks for newer
// ones. One row per (vorbId, kind), kept so by AddMsgPullTimeData.
//
// Results: 1 for success, 0 for failure or no row. Queries answer the first
// column of the first stored matching row into `out`, which is emptied first;
// with no row `out` is left as it was.
//
// Thread rules: any thread; every operation holds the store's mutex.
#include "plugin-sdk/message-center/core/VMMsgcenterRecords.h"
#include "plugin-sdk/message-center/core/VMMsgcenterStorageTable.h"

namespace _jq_vm {

class VMMsgcenterStorageMsgPullTime : public VMMsgcenterStorageTable {
 public:
  explicit VMMsgcenterStorageMsgPullTime(_jq_kv::KVMutex& mutex);

  // Updates the row of the same vorbId and kind, else inserts one; 0 for an empty time.
  _jq_kv::KVInt32 AddMsgPullTimeData(const tagVMMsgPullTimeData& record);
  _jq_kv::KVInt32 InsertMsgPullTimeData(const _jq_kv::KVString& vorbId, const _jq_kv::KVString& pullMsgTime,
                                        const _jq_kv::KVString& pullMsgType);
  // Any pull time of the params' vorbId (the first stored); 0 for an empty vorbId.
  _jq_kv::KVInt32 GetMsgPullTimeDataByVorbId(const tagVMMsgDBOperationParams& params, _jq_kv::KVString& out);
  // The pull time of the params' vorbId and pullMsgType.
  _jq_kv::KVInt32 GetMsgPullTimeDataByVorbIdAndMsgType(const tagVMMsgDBOperationParams& params,
                                                       _jq_kv::KVString& out);
  // The earlier (text order) of the vorbId's times of kinds "1" and "2"; with
  // neither stored the answer is 1 with an empty time. 0 for an empty vorbId.
  _jq_kv::KVInt32 GetPrivateMsgPullTimeData(const tagVMMsgDBOperationParams& params, _jq_kv::KVString& out);
  // Removes every row / the rows of the params' vorbId (0 for an empty one).
  _jq_kv::KVInt32 DeleteAllMsgPullTimeData();
  _jq_kv::KVInt32 DeleteMsgPullTimeData(const tagVMMsgDBOperationParams& params);

 private:
  _jq_kv::KVInt32 QueryTime(const VMMsgcenterSql& sql, _jq_kv::KVString& out);
  _jq_kv::KVInt32 FindTime(const _jq_kv::KVString& vorbId, const _jq_kv::KVString& pullMsgType,
                           _jq_kv::KVString& out);
};

}  // namespace _jq_vm
