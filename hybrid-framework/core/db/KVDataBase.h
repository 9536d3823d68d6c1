#pragma once
// One SQLite connection, opened through SQLite's UTF-16 interface (a new file
// therefore stores its text as UTF-16), with table checks and transactions.
// Used from one thread at a time.
#include "hybrid-framework/core/base/KVString.h"

struct sqlite3;

namespace _jq_kv {

class KVDBStatement;

// Result codes the wrapper adds to SQLite's.
constexpr KVInt32 KV_DB_NO_CONNECTION = 1001;
constexpr KVInt32 KV_DB_NO_STATEMENT = 1002;

class KVDataBase {
 public:
  KVDataBase() = default;
  ~KVDataBase();
  KVDataBase(const KVDataBase&) = delete;
  KVDataBase& operator=(const KVDataBase&) = delete;

  // 0 without doing anything when a connection is open; otherwise opens (or
  // creates) the file and returns SQLite's result code (0 success). A failed
  // open leaves no connection.
  KVInt32 Open(const KVString& path);
  // SQLite's result code; KV_DB_NO_CONNECTION when none is open.
  KVInt32 Close();

  // 1 when the schema lists a table of that name, else 0.
  KVInt32 IsTableExists(const KVString& name);

  // SQLite's result code of "begin / commit / rollback transaction".
  KVInt32 BeginTransaction();
  KVInt32 CommitTransaction();
  KVInt32 RollbackTransaction();
  KVInt32 IsInTransaction() const { return m_nInTransaction; }

  // 1 for an empty SQL text; otherwise the statement's CompileSQL result.
  KVInt32 CompileStatement(const KVString& sql, KVDBStatement& statement);

  sqlite3* GetConnection() const { return m_pConnection; }

 private:
  KVInt32 Exec(const char* sql);

  sqlite3* m_pConnection = nullptr;
  KVInt32 m_nInTransaction = 0;
};

}  // namespace _jq_kv
