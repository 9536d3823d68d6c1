/*
 * Carries one SQLite statement from compiling through binding and stepping to finalising.
 * m_bStepped notes a step since the last reset, and the bind and run methods use it to reset
 * first, so callers can bind and run repeatedly without resetting themselves. ExecUpdate leaves
 * the statement reset, while ExecQuery leaves it on its first row for a KVDBResultSet to read.
 */
#include "hybrid-framework/core/db/KVDBStatement.h"

#include <sqlite3.h>

#include <cstring>

#include "hybrid-framework/core/base/KVLog.h"
#include "hybrid-framework/core/base/KVMem.h"
#include "hybrid-framework/core/db/KVDBResultSet.h"
#include "hybrid-framework/core/db/KVDataBase.h"

namespace _jq_kv {

KVDBStatement::~KVDBStatement() {
  if (m_pStatement) sqlite3_finalize(m_pStatement);
}

// The text is read up to its terminating zero, and anything after the first statement is ignored.
// A failure leaves no statement, so later binds answer SQLITE_MISUSE and runs answer 0.
KVInt32 KVDBStatement::CompileSQL(KVDataBase& database, const KVString& sql) {
  if (m_pStatement) {
    sqlite3_finalize(m_pStatement);
    m_pStatement = nullptr;
  }
  m_bStepped = false;
  m_pConnection = database.GetConnection();
  if (!m_pConnection) return SQLITE_MISUSE;
  if (sql.IsEmpty()) return SQLITE_ERROR;
  return sqlite3_prepare16_v2(m_pConnection, sql.GetBuffer(), -1, &m_pStatement, nullptr);
}

// SQLite refuses to bind while a statement is part way through a run. The reset keeps the other
// bound values, so changing one parameter and running again is enough.
void KVDBStatement::PrepareToBind() {
  if (m_bStepped) Reset();
}

KVInt32 KVDBStatement::Bind(KVInt32 index, KVInt32 value) {
  if (!m_pStatement) return SQLITE_MISUSE;
  PrepareToBind();
  return sqlite3_bind_int(m_pStatement, index, value);
}

KVInt32 KVDBStatement::BindInt64(KVInt32 index, KVInt64 value) {
  if (!m_pStatement) return SQLITE_MISUSE;
  PrepareToBind();
  return sqlite3_bind_int64(m_pStatement, index, value);
}

KVInt32 KVDBStatement::BindDouble(KVInt32 index, double value) {
  if (!m_pStatement) return SQLITE_MISUSE;
  PrepareToBind();
  return sqlite3_bind_double(m_pStatement, index, value);
}

KVInt32 KVDBStatement::BindNull(KVInt32 index) {
  if (!m_pStatement) return SQLITE_MISUSE;
  PrepareToBind();
  return sqlite3_bind_null(m_pStatement, index);
}

KVInt32 KVDBStatement::BindText(KVInt32 index, const KVString& text) {
  return BindText(index, text.GetBuffer(), text.GetLength());
}

KVInt32 KVDBStatement::BindText(KVInt32 index, const KVChar* units, KVInt32 count) {
  if (!m_pStatement) return SQLITE_MISUSE;
  if (count < 0) return SQLITE_RANGE;
  PrepareToBind();
  static const KVChar kEmpty[1] = {0};
  // A null pointer would bind NULL instead of ''. SQLITE_STATIC fits because kEmpty lives as long
  // as the program.
  if (!units || count == 0) return sqlite3_bind_text16(m_pStatement, index, kEmpty, 0, SQLITE_STATIC);
  // Widened before doubling: 1,500,000,000 units make 3,000,000,000 bytes, more than a signed
  // 32-bit integer holds.
  auto bytes = static_cast<sqlite3_uint64>(count) * 2;
  if (units[0] != 0xFEFF && units[0] != 0xFFFE)
    return sqlite3_bind_text64(m_pStatement, index, reinterpret_cast<const char*>(units), bytes, SQLITE_TRANSIENT,
                               SQLITE_UTF16LE);
  // SQLite takes a leading U+FEFF or U+FFFE for a byte-order mark and drops
  // it; a byte-order mark of our own in front keeps the unit as text.
  auto* marked = static_cast<KVChar*>(KVMem::Allocate(static_cast<std::size_t>(bytes) + 2, __FILE__, __LINE__));
  if (!marked) return SQLITE_NOMEM;
  // For the units FEFF 0041 the buffer holds FEFF FEFF 0041, 6 bytes; SQLite drops the first and
  // keeps the other two.
  marked[0] = 0xFEFF;
  std::memcpy(marked + 1, units, static_cast<std::size_t>(bytes));
  KVInt32 rc = sqlite3_bind_text64(m_pStatement, index, reinterpret_cast<const char*>(marked), bytes + 2,
                                   SQLITE_TRANSIENT, SQLITE_UTF16LE);
  // SQLITE_TRANSIENT made SQLite take its own copy during the call, so the buffer can go now.
  KVMem::Deallocate(marked);
  return rc;
}

// Null, empty and negative input also goes to BindText, which binds '' or gives the error code.
KVInt32 KVDBStatement::BindTextInPlace(KVInt32 index, const KVChar* units, KVInt32 count) {
  // A leading unit SQLite would take for a byte-order mark needs the copy with a mark of our own.
  if (!m_pStatement || count <= 0 || !units || units[0] == 0xFEFF || units[0] == 0xFFFE)
    return BindText(index, units, count);
  PrepareToBind();
  return sqlite3_bind_text64(m_pStatement, index, reinterpret_cast<const char*>(units),
                             static_cast<sqlite3_uint64>(count) * 2, SQLITE_STATIC, SQLITE_UTF16LE);
}

KVInt32 KVDBStatement::ClearBindings() {
  if (!m_pStatement) return SQLITE_MISUSE;
  PrepareToBind();
  return sqlite3_clear_bindings(m_pStatement);
}

KVInt32 KVDBStatement::GetParameterCount() const {
  return m_pStatement ? sqlite3_bind_parameter_count(m_pStatement) : 0;
}

// SQLite's reset returns the error of the last step, if it had one, rather than a failure of the
// reset itself. Bound values are kept.
KVInt32 KVDBStatement::Reset() {
  m_bStepped = false;
  if (!m_pStatement) return SQLITE_MISUSE;
  return sqlite3_reset(m_pStatement);
}

KVInt32 KVDBStatement::Step() {
  if (!m_pStatement) return SQLITE_MISUSE;
  m_bStepped = true;
  return sqlite3_step(m_pStatement);
}

// A statement that yields a row counts as a failure here: the step gives SQLITE_ROW, not
// SQLITE_DONE, so the answer is 0.
KVInt32 KVDBStatement::ExecUpdate() {
  if (!m_pStatement) return 0;
  if (m_bStepped) Reset();
  KVInt32 rc = Step();
  if (rc != SQLITE_DONE) {
    KVLOG(KV_LOG_PRIORITY_INFO, "ExecUpdate sqlite3_step = %d", rc);
    Reset();
    return 0;
  }
  return Reset() == SQLITE_OK ? 1 : 0;
}

// There is no reset after a row, since that would take the row away from the result set. On an
// error resultSet keeps whatever binding it had before.
KVInt32 KVDBStatement::ExecQuery(KVDBResultSet& resultSet) {
  if (!m_pStatement) return 0;
  if (m_bStepped) Reset();
  KVInt32 rc = Step();
  if (rc == SQLITE_ROW) {
    resultSet.Bind(this, false);
    return 1;
  }
  if (rc == SQLITE_DONE) {
    resultSet.Bind(this, true);
    return 0;
  }
  KVLOG(KV_LOG_PRIORITY_INFO, "ExecQuery sqlite3_step = %d", rc);
  Reset();
  return 0;
}

// A result set still bound to this object then finds a null handle and gives its empty values.
KVInt32 KVDBStatement::Close() {
  if (!m_pStatement) {
    m_pConnection = nullptr;
    return KV_DB_NO_STATEMENT;
  }
  KVInt32 rc = sqlite3_finalize(m_pStatement);
  m_pStatement = nullptr;
  m_bStepped = false;
  return rc;
}

}  // namespace _jq_kv
