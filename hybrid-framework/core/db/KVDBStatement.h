#pragma once
// A compiled SQL statement and the values bound to it. Every value that comes
// from outside the code (server data, user input) is bound, never placed in
// the SQL text.
#include "hybrid-framework/core/base/KVString.h"

struct sqlite3;
struct sqlite3_stmt;

namespace _jq_kv {

class KVDataBase;
class KVDBResultSet;

class KVDBStatement {
 public:
  KVDBStatement() = default;
  virtual ~KVDBStatement();
  KVDBStatement(const KVDBStatement&) = delete;
  KVDBStatement& operator=(const KVDBStatement&) = delete;

  // Compiles the first statement of the UTF-16 SQL text on the database's
  // connection (a statement compiled before is finalised first). SQLite's
  // result code; SQLITE_MISUSE (21) when the database has no connection.
  KVInt32 CompileSQL(KVDataBase& database, const KVString& sql);

  // Binds to the 1-based parameter index; SQLite's result code (0 success).
  // A statement that has run is reset first, so it can be bound and run again.
  KVInt32 Bind(KVInt32 index, KVInt32 value);
  KVInt32 BindInt64(KVInt32 index, KVInt64 value);
  KVInt32 BindDouble(KVInt32 index, double value);
  KVInt32 BindNull(KVInt32 index);
  // The whole text, zero units and unpaired surrogates included; an empty
  // text binds '' (not NULL).
  KVInt32 BindText(KVInt32 index, const KVString& text);
  KVInt32 BindText(KVInt32 index, const KVChar* units, KVInt32 count);
  // The same, but SQLite reads the units where they are instead of copying
  // them: they must stay unchanged until the statement has run and its
  // bindings are cleared (ClearBindings) or bound again.
  KVInt32 BindTextInPlace(KVInt32 index, const KVChar* units, KVInt32 count);
  KVInt32 ClearBindings();
  KVInt32 GetParameterCount() const;

  // Steps once: 1 when the statement ran to completion (and was reset), else 0.
  KVInt32 ExecUpdate();
  // Steps once: 1 with a row ready in `resultSet`; 0 when there is no row
  // (the result set is bound and at its end) or on an error (not bound).
  KVInt32 ExecQuery(KVDBResultSet& resultSet);

  // Finalises the statement: SQLite's result code, or KV_DB_NO_STATEMENT.
  KVInt32 Close();

  KVInt32 Reset();
  // One step; SQLite's result code (100 row, 101 done).
  KVInt32 Step();

  sqlite3_stmt* GetHandle() const { return m_pStatement; }
  sqlite3* GetConnection() const { return m_pConnection; }

 private:
  void PrepareToBind();

  sqlite3_stmt* m_pStatement = nullptr;
  sqlite3* m_pConnection = nullptr;
  bool m_bStepped = false;
};

}  // namespace _jq_kv
