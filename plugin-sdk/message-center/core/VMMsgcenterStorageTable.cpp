#include "plugin-sdk/message-center/core/VMMsgcenterStorageTable.h"

#include "plugin-sdk/message-center/core/VMMsgcenterStorage.h"

using namespace _jq_kv;

namespace _jq_vm {

VMMsgcenterStorageTable::VMMsgcenterStorageTable(KVMutex& mutex, const char* columns, const Index* indexes)
    : m_mutex(mutex), m_pColumns(columns), m_pIndexes(indexes) {}

KVInt32 VMMsgcenterStorageTable::Init(KVDBHandle database, const KVString& tableName, const KVString& key) {
  KVMutexLocker lock(m_mutex);
  if (m_strKey.IsEmpty()) m_strKey = key;
  m_hDataBase = database;
  if (!database || tableName.IsEmpty()) return 0;
  if (tableName == m_strTableName) return 0;
  m_strTableName = tableName;
  if (!KVDBIsTableExists(database, tableName) &&
      !KVDBExecDML(database, "CREATE TABLE IF NOT EXISTS " + tableName + " " + m_pColumns))
    return 0;
  CreateIndexes(database);
  return 1;
}

void VMMsgcenterStorageTable::CreateIndexes(KVDBHandle database) const {
  for (const Index* index = m_pIndexes; index && index->suffix; ++index)
    KVDBExecDML(database, "CREATE INDEX IF NOT EXISTS " + m_strTableName + "_" + index->suffix + " ON " +
                              m_strTableName + " " + index->columns);
}

void VMMsgcenterStorageTable::Release() {
  KVMutexLocker lock(m_mutex);
  m_hDataBase = nullptr;
}

KVString VMMsgcenterStorageTable::Scramble(const KVString& plain) const {
  KVString text(plain);
  return VMMsgcenterStorage::encrypt(text, m_strKey);
}

KVString VMMsgcenterStorageTable::Unscramble(const KVString& stored) const {
  KVString text(stored);
  return VMMsgcenterStorage::decrypt(text, m_strKey);
}

VMMsgcenterSql VMMsgcenterStorageTable::Select(const char* what) const {
  return VMMsgcenterSql(KVString("select ") + what + " from " + m_strTableName + " where 1 = 1");
}

bool VMMsgcenterStorageTable::BindAll(KVDBQueryHandle query, const VMMsgcenterSql& sql) const {
  const KVVector<KVString>& values = sql.GetValues();
  for (KVInt32 i = 0; i < values.GetCount(); ++i) {
    const KVString* value = values.GetAt(i);
    if (!KVDBBindTextUnits(query, i + 1, value->GetBuffer(), value->GetLength())) return false;
  }
  return true;
}

KVInt32 VMMsgcenterStorageTable::Execute(const VMMsgcenterSql& sql) {
  KVMutexLocker lock(m_mutex);
  if (!m_hDataBase || !KVDBOpen(m_hDataBase)) return 0;
  KVDBQueryHandle query = KVDBCreateQueryHandle();
  if (!query) return 0;
  KVInt32 ok = KVDBPrepare(m_hDataBase, sql.GetText(), query) && BindAll(query, sql) && KVDBExecPreparedUpdate(query)
                   ? 1
                   : 0;
  KVDBReleaseQueryHandle(query);
  return ok;
}

KVInt32 VMMsgcenterStorageTable::Query(const VMMsgcenterSql& sql, const RowReader& onRow) {
  KVMutexLocker lock(m_mutex);
  if (!m_hDataBase || !KVDBOpen(m_hDataBase)) return 0;
  KVDBQueryHandle query = KVDBCreateQueryHandle();
  if (!query) return 0;
  KVInt32 found = 0;
  if (KVDBPrepare(m_hDataBase, sql.GetText(), query) && BindAll(query, sql) && KVDBExecPrepared(query)) {
    found = 1;
    do {
      onRow(query);
    } while (KVDBResultSetNext(query));
  }
  KVDBReleaseQueryHandle(query);
  return found;
}

}  // namespace _jq_vm
