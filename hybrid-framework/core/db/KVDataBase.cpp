/*
 * Owns one SQLite connection and runs table checks and transactions on it. m_pConnection is set
 * only after a successful open, so a non-null value means the connection is usable.
 * m_nInTransaction follows the begin, commit and rollback calls made through this class, not
 * transactions started by other SQL text.
 */
#include "hybrid-framework/core/db/KVDataBase.h"

#include <sqlite3.h>

#include "hybrid-framework/core/db/KVDBResultSet.h"
#include "hybrid-framework/core/db/KVDBStatement.h"

namespace _jq_kv {

KVDataBase::~KVDataBase() {
  if (m_pConnection) Close();
}

KVInt32 KVDataBase::Open(const KVString& path) {
  if (m_pConnection) return 0;
  if (path.IsEmpty()) return SQLITE_CANTOPEN;
  sqlite3* connection = nullptr;
  int rc = sqlite3_open16(path.GetBuffer(), &connection);
  if (rc != SQLITE_OK) {
    sqlite3_close(connection);  // SQLite hands out a handle even when opening fails
    return rc;
  }
  m_pConnection = connection;
  m_nInTransaction = 0;
  return rc;
}

KVInt32 KVDataBase::Close() {
  if (!m_pConnection) return KV_DB_NO_CONNECTION;
  // Statements still compiled on the connection are finalised by their owners;
  // sqlite3_close_v2 keeps the connection alive until they are.
  int rc = sqlite3_close_v2(m_pConnection);
  m_pConnection = nullptr;
  m_nInTransaction = 0;
  return rc;
}

// The name is compared exactly, including case, and a view of that name does not count.
KVInt32 KVDataBase::IsTableExists(const KVString& name) {
  if (!m_pConnection || name.IsEmpty()) return 0;
  KVDBStatement statement;
  if (CompileStatement(KVString(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), statement) !=
      SQLITE_OK)
    return 0;
  if (statement.BindText(1, name) != SQLITE_OK) return 0;
  KVDBResultSet rows;
  KVInt32 found = statement.ExecQuery(rows) == 1 && rows.GetRowCount() >= 1 ? 1 : 0;
  // Detaches the rows so that their destructor has nothing to reset; the statement's destructor
  // finalises it.
  rows.Bind(nullptr, false);
  return found;
}

KVInt32 KVDataBase::Exec(const char* sql) {
  if (!m_pConnection) return KV_DB_NO_CONNECTION;
  return sqlite3_exec(m_pConnection, sql, nullptr, nullptr, nullptr);
}

KVInt32 KVDataBase::BeginTransaction() {
  KVInt32 rc = Exec("begin transaction");
  if (rc == SQLITE_OK) m_nInTransaction = 1;
  return rc;
}

// The flag drops only on success: a commit refused because the database is busy leaves the
// transaction open, and it can be tried again.
KVInt32 KVDataBase::CommitTransaction() {
  KVInt32 rc = Exec("commit transaction");
  if (rc == SQLITE_OK) m_nInTransaction = 0;
  return rc;
}

KVInt32 KVDataBase::RollbackTransaction() {
  KVInt32 rc = Exec("rollback transaction");
  if (rc == SQLITE_OK) m_nInTransaction = 0;
  return rc;
}

// The 1 for an empty text differs from SQLITE_OK, so callers that compare with it see a failure.
// The statement passed in is not touched in that case.
KVInt32 KVDataBase::CompileStatement(const KVString& sql, KVDBStatement& statement) {
  if (sql.IsEmpty()) return 1;
  return statement.CompileSQL(*this, sql);
}

}  // namespace _jq_kv
