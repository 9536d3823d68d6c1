/*
 * Reads columns of the row a SQLite statement currently stands on and moves that statement
 * forward. KVDBStatement::ExecQuery takes the first step and then calls Bind, so reads can begin
 * at once; Next and GetRowCount step the same statement afterwards. Statement and result set
 * therefore share one cursor, and resetting the statement elsewhere also ends the rows here.
 */
#include "hybrid-framework/core/db/KVDBResultSet.h"

#include <sqlite3.h>

#include <cstring>

#include "hybrid-framework/core/db/KVDBStatement.h"

namespace _jq_kv {

// Resets the statement but leaves finalising to its owner. A result set that may outlive its
// statement has to be detached first with Bind(nullptr, false).
KVDBResultSet::~KVDBResultSet() {
  if (m_pStatement) m_pStatement->Reset();
}

// With atEnd true, Next answers 0 without stepping; a step there would run the finished query
// again from its start.
void KVDBResultSet::Bind(KVDBStatement* statement, bool atEnd) {
  m_pStatement = statement;
  m_bAtEnd = atEnd;
}

namespace {
sqlite3_stmt* handleOf(const KVDBStatement* statement) { return statement ? statement->GetHandle() : nullptr; }
}  // namespace

KVInt32 KVDBResultSet::GetIntValue(KVInt32 column) const {
  sqlite3_stmt* s = handleOf(m_pStatement);
  return s ? sqlite3_column_int(s, column) : 0;
}

KVInt64 KVDBResultSet::GetInt64Value(KVInt32 column) const {
  sqlite3_stmt* s = handleOf(m_pStatement);
  return s ? sqlite3_column_int64(s, column) : 0;
}

double KVDBResultSet::GetDoubleValue(KVInt32 column) const {
  sqlite3_stmt* s = handleOf(m_pStatement);
  return s ? sqlite3_column_double(s, column) : 0.0;
}

void KVDBResultSet::GetStringValue(KVInt32 column, KVString& text) const {
  sqlite3_stmt* s = handleOf(m_pStatement);
  if (!s) return;
  // The text call comes first because it may convert the value to UTF-16; the size then belongs to
  // the converted text. "abc" gives 6 bytes, so 3 units.
  const void* units = sqlite3_column_text16(s, column);
  int bytes = sqlite3_column_bytes16(s, column);
  if (!units || bytes <= 0) {
    text.Empty();
    return;
  }
  text = KVString(static_cast<const KVChar*>(units), bytes / 2);
}

const KVChar* KVDBResultSet::GetTextUnits(KVInt32 column, KVInt32& count) const {
  count = 0;
  sqlite3_stmt* s = handleOf(m_pStatement);
  if (!s) return nullptr;
  const void* units = sqlite3_column_text16(s, column);
  const int bytes = sqlite3_column_bytes16(s, column);
  if (!units || bytes <= 0) return nullptr;
  count = bytes / 2;
  return static_cast<const KVChar*>(units);
}

void KVDBResultSet::GetBlobValue(KVInt32 column, void* buffer, KVInt32& length) const {
  sqlite3_stmt* s = handleOf(m_pStatement);
  if (!s) return;
  // `length` is read as the capacity and written as the size: a 10-byte blob with length 4 copies
  // nothing and sets length to 10, so the caller can retry with a larger buffer.
  const void* data = sqlite3_column_blob(s, column);
  int size = sqlite3_column_bytes(s, column);
  if (buffer && length >= size && size > 0 && data) std::memcpy(buffer, data, static_cast<std::size_t>(size));
  length = size;
}

KVInt32 KVDBResultSet::GetColumnIndexByKey(const char* name) const {
  sqlite3_stmt* s = handleOf(m_pStatement);
  if (!s || !name || *name == 0) return -1;
  int n = sqlite3_column_count(s);
  for (int i = 0; i < n; ++i) {
    const char* column = sqlite3_column_name(s, i);
    if (column && std::strcmp(column, name) == 0) return i;
  }
  return -1;
}

KVInt32 KVDBResultSet::GetColumnIndexByKey(const KVString& name) const {
  if (name.IsEmpty()) return -1;
  std::string utf8 = name.ToUtf8();
  return utf8.empty() ? -1 : GetColumnIndexByKey(utf8.c_str());
}

KVInt32 KVDBResultSet::GetColumnCount() const {
  sqlite3_stmt* s = handleOf(m_pStatement);
  return s ? sqlite3_column_count(s) : 0;
}

KVInt32 KVDBResultSet::Next() {
  if (!handleOf(m_pStatement) || m_bAtEnd) return 0;
  KVInt32 rc = m_pStatement->Step();
  if (rc == SQLITE_ROW) return 1;
  // At the end (or on an error) the statement is reset; it stays at its end
  // rather than starting over on the next call.
  m_pStatement->Reset();
  m_bAtEnd = true;
  return 0;
}

// Any position reached with Next is lost. For three rows the statement steps four times to reach
// its end, is reset, and steps once more onto row one; bound values survive the resets.
KVInt32 KVDBResultSet::GetRowCount() {
  if (!handleOf(m_pStatement)) return 0;
  m_pStatement->Reset();
  KVInt32 count = 0;
  while (m_pStatement->Step() == SQLITE_ROW) ++count;
  m_pStatement->Reset();
  m_bAtEnd = m_pStatement->Step() != SQLITE_ROW;  // the first row is current again
  return count;
}

}  // namespace _jq_kv
