#pragma once
// The rows of a query, read from the current row of its statement by 0-based
// column index or by column name. Without a statement every read gives its
// empty value. The statement is not owned and must outlive the result set.
#include "hybrid-framework/core/base/KVString.h"

namespace _jq_kv {

class KVDBStatement;

class KVDBResultSet {
 public:
  KVDBResultSet() = default;
  virtual ~KVDBResultSet();
  KVDBResultSet(const KVDBResultSet&) = delete;
  KVDBResultSet& operator=(const KVDBResultSet&) = delete;

  KVInt32 GetIntValue(KVInt32 column) const;       // 0 without a statement
  KVInt64 GetInt64Value(KVInt32 column) const;     // 0 without a statement
  double GetDoubleValue(KVInt32 column) const;     // 0 without a statement
  // The column's text, every unit kept; a NULL column gives an empty text.
  // Without a statement `text` is left unchanged.
  void GetStringValue(KVInt32 column, KVString& text) const;
  // The column's units where SQLite keeps them (valid until the next step or
  // read of the row); null and 0 for NULL, an empty text or no statement.
  const KVChar* GetTextUnits(KVInt32 column, KVInt32& count) const;
  // A null buffer asks for the size; a buffer of at least the size receives
  // the bytes; a smaller one receives nothing. `length` is set to the size.
  void GetBlobValue(KVInt32 column, void* buffer, KVInt32& length) const;
  // Index of the first column with exactly this (UTF-8) name, else -1.
  KVInt32 GetColumnIndexByKey(const char* name) const;
  KVInt32 GetColumnIndexByKey(const KVString& name) const;
  KVInt32 GetColumnCount() const;
  // 1 when another row is current; 0 at the end (the statement is reset and
  // stays at its end) or on an error.
  KVInt32 Next();
  // Runs the query again to count its rows and leaves the first row current.
  KVInt32 GetRowCount();

  // Called by KVDBStatement::ExecQuery.
  void Bind(KVDBStatement* statement, bool atEnd);
  KVDBStatement* GetStatement() const { return m_pStatement; }

 private:
  KVDBStatement* m_pStatement = nullptr;
  bool m_bAtEnd = false;
};

}  // namespace _jq_kv
