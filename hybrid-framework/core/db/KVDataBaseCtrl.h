#pragma once
// Creates or opens a database file that records its schema version in the
// table "kv_db_info_t" (id integer primary key, version integer; the record
// with id 0 holds the version), and runs statements and queries on it.
#include <string>
#include <vector>

#include "hybrid-framework/core/base/KVString.h"

namespace _jq_kv {

class KVDataBase;
class KVDBCompose;

// A scalar SQL function of text arguments that answers an integer. It gets
// each argument's UTF-16 units exactly as stored in a UTF-16 database (zero
// units and unpaired surrogates kept; a non-text argument as its text, NULL as
// an empty text) with its length in units. Runs on the statement's thread.
using KVDBTextFunction = KVInt32 (*)(KVInt32 argCount, const KVChar* const* texts, const KVInt32* lengths);
constexpr KVInt32 KV_DB_FUNCTION_MAX_ARGS = 8;

// What Create found.
enum DB_CREATE_STATUS : KVInt32 {
  DB_CREATE_STATUS_CREATED = 0,  // the version record was made now (new file, or a table without its record)
  DB_CREATE_STATUS_UPGRADE = 1,  // the stored version was lower than the requested one
  DB_CREATE_STATUS_DOWNGRADE = 2,  // the stored version was higher; the record now holds the requested one
  DB_CREATE_STATUS_SAME = 3,     // the stored version equals the requested one
};

constexpr const char* KV_DB_INFO_TABLE = "kv_db_info_t";

class KVDataBaseCtrl {
 public:
  KVDataBaseCtrl() = default;
  ~KVDataBaseCtrl();
  KVDataBaseCtrl(const KVDataBaseCtrl&) = delete;
  KVDataBaseCtrl& operator=(const KVDataBaseCtrl&) = delete;

  // Opens (creating the directory and the file as needed) directory + fileName
  // (no separator is added) and stamps the version record with `version`.
  // 1 with the database open, 0 on failure (the connection is then closed).
  // Versions compare unsigned.
  KVInt32 Create(const KVString& directory, const KVString& fileName, KVUInt32 version, DB_CREATE_STATUS& status,
                 KVUInt32& oldVersion);

  // 1 when the connection is open or opens now; 0 before Create or when it fails.
  KVInt32 Open();
  // Commits an open transaction and closes; 1, or 0 before Create. Open reopens.
  KVInt32 Close();

  KVInt32 IsTableExists(const KVString& name);
  // 1 when the statement succeeded, else 0.
  KVInt32 BeginTransaction();
  KVInt32 CommitTransaction();
  KVInt32 RollbackTransaction();
  KVInt32 IsInTransaction() const;

  // Runs the first statement of the text; 1 when it ran to completion.
  KVInt32 ExecDML(const KVString& sql);
  // Compiles the query into the compose's statement and runs it: 1 with the
  // first row current, 0 for no row, an error or an incomplete compose.
  KVInt32 ExecQuery(const KVString& sql, KVDBCompose& compose);
  // Compiles the SQL into the compose's statement without running it, for
  // binding values; 1 when it compiled.
  KVInt32 Prepare(const KVString& sql, KVDBCompose& compose);

  // Registers a scalar text function on the open connection and keeps it, so
  // a connection opened later gets it too. 1 on success; 0 without an open
  // connection, for an empty or non-ASCII name, a bad argument count or a null function.
  KVInt32 CreateFunction(const KVString& name, KVInt32 argCount, KVDBTextFunction function);

  KVDataBase* GetDataBase() const { return m_pDataBase; }
  const KVString& GetPath() const { return m_strPath; }

 private:
  KVInt32 Fail(const char* message);
  KVInt32 CreateInfoRecord(KVUInt32 version, bool createTable);
  struct Function {
    std::string name;
    KVInt32 argCount;
    KVDBTextFunction function;
  };
  static bool Register(KVDataBase& database, const Function& function);
  void RegisterFunctions();

  KVDataBase* m_pDataBase = nullptr;  // count-prefixed KVMem block
  KVString m_strPath;
  std::vector<Function> m_functions;
};

}  // namespace _jq_kv
