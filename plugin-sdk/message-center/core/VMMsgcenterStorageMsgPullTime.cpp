#include "plugin-sdk/message-center/core/VMMsgcenterStorageMsgPullTime.h"

using namespace _jq_kv;

namespace _jq_vm {
namespace {

const char* const kColumns = "(vorbId VARCHAR, pullMsgTime VARCHAR, pullMsgType VARCHAR)";

}  // namespace

VMMsgcenterStorageMsgPullTime::VMMsgcenterStorageMsgPullTime(KVMutex& mutex)
    : VMMsgcenterStorageTable(mutex, kColumns) {}

KVInt32 VMMsgcenterStorageMsgPullTime::QueryTime(const VMMsgcenterSql& sql, KVString& out) {
  bool first = true;
  KVString time;
  KVInt32 found = Query(sql, [&](KVDBQueryHandle row) {
    if (first) KVDBResultSetGetStringValue(row, 0, time);
    first = false;
  });
  if (found) out = time;
  return found;
}

KVInt32 VMMsgcenterStorageMsgPullTime::AddMsgPullTimeData(const tagVMMsgPullTimeData& record) {
  if (record.pullMsgTime.IsEmpty()) return 0;
  KVMutexLocker lock(m_mutex);  // the look-up and the write as one step
  KVString stored;
  // Matched exactly, the empty vorbId of a pull without an account too, so that one row per pair is kept.
  if (!FindTime(record.vorbId, record.pullMsgType, stored))
    return InsertMsgPullTimeData(record.vorbId, record.pullMsgTime, record.pullMsgType);
  VMMsgcenterSql sql(KVString("update ") + GetTableName());
  sql.Bound(" set pullMsgTime = ?", record.pullMsgTime)
      .Bound(" where vorbId = ?", Scramble(record.vorbId))
      .Bound(" AND pullMsgType = ?", record.pullMsgType);
  return Execute(sql);
}

KVInt32 VMMsgcenterStorageMsgPullTime::InsertMsgPullTimeData(const KVString& vorbId, const KVString& pullMsgTime,
                                                             const KVString& pullMsgType) {
  VMMsgcenterSql sql(KVString("INSERT INTO ") + GetTableName() + " (vorbId, pullMsgTime, pullMsgType) VALUES (");
  sql.Bound("?", Scramble(vorbId)).Bound(", ?", pullMsgTime).Bound(", ?", pullMsgType).Text(")");
  return Execute(sql);
}

KVInt32 VMMsgcenterStorageMsgPullTime::GetMsgPullTimeDataByVorbId(const tagVMMsgDBOperationParams& params,
                                                                  KVString& out) {
  if (params.vorbId.IsEmpty()) return 0;
  VMMsgcenterSql sql = Select("pullMsgTime");
  sql.Bound(" AND vorbId = ?", Scramble(params.vorbId)).Text(" order by rowid");
  return QueryTime(sql, out);
}

KVInt32 VMMsgcenterStorageMsgPullTime::GetMsgPullTimeDataByVorbIdAndMsgType(const tagVMMsgDBOperationParams& params,
                                                                            KVString& out) {
  if (params.vorbId.IsEmpty()) return 0;
  return FindTime(params.vorbId, params.pullMsgType, out);
}

KVInt32 VMMsgcenterStorageMsgPullTime::FindTime(const KVString& vorbId, const KVString& pullMsgType, KVString& out) {
  VMMsgcenterSql sql = Select("pullMsgTime");
  sql.Bound(" AND vorbId = ?", Scramble(vorbId)).Bound(" AND pullMsgType = ?", pullMsgType).Text(" order by rowid");
  return QueryTime(sql, out);
}

KVInt32 VMMsgcenterStorageMsgPullTime::GetPrivateMsgPullTimeData(const tagVMMsgDBOperationParams& params,
                                                                 KVString& out) {
  if (params.vorbId.IsEmpty()) return 0;
  VMMsgcenterSql sql = Select("min(pullMsgTime)");
  sql.Bound(" AND vorbId = ?", Scramble(params.vorbId)).Text(" AND (pullMsgType = '1' OR pullMsgType = '2')");
  return QueryTime(sql, out);
}

KVInt32 VMMsgcenterStorageMsgPullTime::DeleteAllMsgPullTimeData() {
  return Execute(VMMsgcenterSql(KVString("delete from ") + GetTableName()));
}

KVInt32 VMMsgcenterStorageMsgPullTime::DeleteMsgPullTimeData(const tagVMMsgDBOperationParams& params) {
  if (params.vorbId.IsEmpty()) return 0;
  VMMsgcenterSql sql(KVString("delete from ") + GetTableName());
  sql.Bound(" where vorbId = ?", Scramble(params.vorbId));
  return Execute(sql);
}

}  // namespace _jq_vm
