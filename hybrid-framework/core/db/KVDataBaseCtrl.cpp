/*
 * Manages a database file together with a version record and a list of text functions. Create must
 * come first: it opens the file, compares the stored version with the requested one and stores the
 * new one; Close and Open can then alternate on the remembered path. Functions in m_functions are
 * registered again on each new connection, since SQLite keeps them per connection. Most other
 * methods turn SQLite's result codes into 1 or 0, and queries run in the statement and result set
 * of the caller's KVDBCompose.
 */
#include "hybrid-framework/core/db/KVDataBaseCtrl.h"

#include <sqlite3.h>

#include <new>

#include "hybrid-framework/core/base/KVFile.h"
#include "hybrid-framework/core/base/KVLog.h"
#include "hybrid-framework/core/base/KVMem.h"
#include "hybrid-framework/core/db/KVDBCompose.h"
#include "hybrid-framework/core/db/KVDBResultSet.h"
#include "hybrid-framework/core/db/KVDBStatement.h"
#include "hybrid-framework/core/db/KVDataBase.h"

namespace _jq_kv {
namespace {

// SQLite's side of a registered text function: the arguments as UTF-16LE units.
void callTextFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  // The user data is the heap copy made in Register, which SQLite keeps until it calls
  // destroyTextFunction.
  auto* function = static_cast<KVDBTextFunction*>(sqlite3_user_data(context));
  const KVChar* texts[KV_DB_FUNCTION_MAX_ARGS];
  KVInt32 lengths[KV_DB_FUNCTION_MAX_ARGS];
  static const KVChar kEmpty[1] = {0};
  // The two arrays above have room for KV_DB_FUNCTION_MAX_ARGS entries, so a larger count must not
  // reach the loop.
  if (argc < 0 || argc > KV_DB_FUNCTION_MAX_ARGS) {
    sqlite3_result_error(context, "bad argument count", -1);
    return;
  }
  for (int i = 0; i < argc; ++i) {
    // The units first, then their size, as SQLite asks.
    const void* units = sqlite3_value_text16le(argv[i]);
    int bytes = sqlite3_value_bytes16(argv[i]);
    // Null units mean either an SQL NULL or a failed conversion, and the type tells them apart. A
    // NULL goes on as an empty text, so the function cannot distinguish it from ''.
    if (!units && sqlite3_value_type(argv[i]) != SQLITE_NULL) {
      sqlite3_result_error_nomem(context);
      return;
    }
    texts[i] = units ? static_cast<const KVChar*>(units) : kEmpty;
    lengths[i] = units ? bytes / 2 : 0;
  }
  sqlite3_result_int(context, (*function)(argc, texts, lengths));
}

// SQLite calls this when the function is replaced, when its connection is closed or when
// registering it fails.
void destroyTextFunction(void* function) { delete static_cast<KVDBTextFunction*>(function); }

}  // namespace

KVDataBaseCtrl::~KVDataBaseCtrl() {
  Close();
  KVMem::ReleaseObjects(m_pDataBase);
  m_pDataBase = nullptr;
}

// Returns 0 so that callers can leave with "return Fail(...)". The KVDataBase object stays, only
// its connection is closed, so nothing may be run on it until it is opened again.
KVInt32 KVDataBaseCtrl::Fail(const char* message) {
  KVLOG(KV_LOG_PRIORITY_INFO, "%s", message);
  if (m_pDataBase) {
    if (m_pDataBase->IsInTransaction()) m_pDataBase->CommitTransaction();
    m_pDataBase->Close();
  }
  return 0;
}

// Writes the single record with id 0 that Create looks up. createTable is false when the table
// exists but the record does not. The table is committed before the insert is compiled, because
// compiling needs the table to exist. After a 0 the connection is already closed by Fail.
KVInt32 KVDataBaseCtrl::CreateInfoRecord(KVUInt32 version, bool createTable) {
  KVString table(KV_DB_INFO_TABLE);
  if (createTable) {
    if (m_pDataBase->BeginTransaction() != SQLITE_OK) return Fail("CREATE TABLE error!");
    if (!ExecDML("CREATE TABLE IF NOT EXISTS " + table + " (id integer primary key,version integer) "))
      return Fail("CREATE TABLE error!");
    m_pDataBase->CommitTransaction();
  }
  if (m_pDataBase->BeginTransaction() != SQLITE_OK) return Fail("bind error!");
  KVDBStatement insert;
  KVInt32 ok = m_pDataBase->CompileStatement("INSERT INTO " + table + " ( id,version ) VALUES ( ?,? ) ", insert) ==
                       SQLITE_OK &&
                   insert.Bind(1, 0) == SQLITE_OK && insert.Bind(2, static_cast<KVInt32>(version)) == SQLITE_OK &&
                   insert.ExecUpdate() == 1;
  // Finalised before Fail can close the connection; a statement still compiled would keep that
  // connection alive.
  insert.Close();
  if (!ok) return Fail("bind error!");
  m_pDataBase->CommitTransaction();
  return 1;
}

// A caller should use status and oldVersion only when the answer is 1, as both may already be
// written when storing the new version fails.
KVInt32 KVDataBaseCtrl::Create(const KVString& directory, const KVString& fileName, KVUInt32 version,
                               DB_CREATE_STATUS& status, KVUInt32& oldVersion) {
  KVLOG(KV_LOG_PRIORITY_INFO, "KVDataBaseCtrl Create \n");
  if (directory.IsEmpty() || fileName.IsEmpty()) return 0;
  m_strPath = directory;
  if (!KVFile::IsDirectoryExist(m_strPath) && !KVFile::CreateDirectory(m_strPath)) {
    KVLOG(KV_LOG_PRIORITY_INFO, "root create error! \n");
    return 0;
  }
  if (m_pDataBase) {  // a second Create starts from a fresh connection
    Close();
    KVMem::ReleaseObjects(m_pDataBase);
  }
  m_pDataBase = KVMem::NewObjects<KVDataBase>(1);
  if (!m_pDataBase) {
    KVLOG(KV_LOG_PRIORITY_INFO, "new database error!");
    return 0;
  }
  // No separator is added, so the directory has to end with one: "/data/kv" and "a.db" would give
  // "/data/kva.db".
  m_strPath += fileName;
  if (m_pDataBase->Open(m_strPath) != SQLITE_OK) return Fail("open database error!");
  // Functions kept from an earlier connection are registered before any SQL runs on this one.
  RegisterFunctions();

  KVString table(KV_DB_INFO_TABLE);
  if (m_pDataBase->IsTableExists(table)) {
    KVDBStatement select;
    KVDBResultSet rows;
    KVInt32 count = 0;
    // Column 0 is id and column 1 is version, the order in which CreateInfoRecord declares them.
    // GetRowCount leaves the first row current, which the read of column 1 below depends on.
    if (m_pDataBase->CompileStatement("SELECT * FROM " + table + " WHERE id = 0", select) == SQLITE_OK &&
        select.ExecQuery(rows) == 1)
      count = rows.GetRowCount();
    KVLOG(KV_LOG_PRIORITY_INFO, "info table exists and count = %d", count);
    if (count == 0) {
      rows.Bind(nullptr, false);
      select.Close();
      if (!CreateInfoRecord(version, false)) return 0;
      status = DB_CREATE_STATUS_CREATED;
      oldVersion = version;
    } else {
      // Versions are stored as signed and read back as unsigned: 3000000000 is stored as
      // -1294967296 and returns as 3000000000, so the comparison below stays in order.
      oldVersion = static_cast<KVUInt32>(rows.GetIntValue(1));
      // The value has been read, so the select is detached and finalised before the update begins
      // its own transaction.
      rows.Bind(nullptr, false);
      select.Close();
      KVLOG(KV_LOG_PRIORITY_INFO, "nOldVersion = %d", static_cast<KVInt32>(oldVersion));
      status = oldVersion < version   ? DB_CREATE_STATUS_UPGRADE
               : oldVersion > version ? DB_CREATE_STATUS_DOWNGRADE
                                      : DB_CREATE_STATUS_SAME;
      // The new version is stored before the caller sees the status. With 3 stored and 5
      // requested, this call gives UPGRADE with oldVersion 3, and the next Create with 5 gives
      // SAME. Changes to the caller's tables have to follow this one answer.
      if (m_pDataBase->BeginTransaction() != SQLITE_OK) return Fail("update database error!");
      KVDBStatement update;
      bool ok = m_pDataBase->CompileStatement("update " + table + " set version=? where id=0", update) == SQLITE_OK &&
                update.Bind(1, static_cast<KVInt32>(version)) == SQLITE_OK && update.ExecUpdate() == 1;
      update.Close();
      if (!ok) return Fail("update database error!");
      m_pDataBase->CommitTransaction();
    }
  } else {
    if (!CreateInfoRecord(version, true)) return 0;
    status = DB_CREATE_STATUS_CREATED;
    oldVersion = version;
  }
  KVLOG(KV_LOG_PRIORITY_INFO, "version = %d", static_cast<KVInt32>(version));
  KVLOG(KV_LOG_PRIORITY_INFO, "after data base open");
  return 1;
}

// Reopens the path remembered by Create without looking at the version record. An open connection
// is left as it is and answers 1.
KVInt32 KVDataBaseCtrl::Open() {
  if (m_strPath.IsEmpty() || !m_pDataBase) return 0;
  if (m_pDataBase->GetConnection()) return 1;
  if (m_pDataBase->Open(m_strPath) != SQLITE_OK) {
    m_pDataBase->Close();
    return 0;
  }
  RegisterFunctions();
  return 1;
}

// Each registration gets its own heap copy because SQLite deletes it separately.
// SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets SQLite reuse
// results, so a function that depends on changing state must not be registered here.
bool KVDataBaseCtrl::Register(KVDataBase& database, const Function& function) {
  sqlite3* connection = database.GetConnection();
  if (!connection) return false;
  auto* data = new (std::nothrow) KVDBTextFunction(function.function);
  if (!data) return false;
  // SQLite calls destroyTextFunction for `data` also when the registration fails.
  return sqlite3_create_function_v2(connection, function.name.c_str(), function.argCount,
                                    SQLITE_UTF16LE | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, data, callTextFunction,
                                    nullptr, nullptr, destroyTextFunction) == SQLITE_OK;
}

// A failure is only logged and the open still succeeds; SQL that uses the function then fails when
// it is compiled.
void KVDataBaseCtrl::RegisterFunctions() {
  for (const Function& function : m_functions)
    if (!Register(*m_pDataBase, function)) KVLOG(KV_LOG_PRIORITY_INFO, "function registration error!");
}

KVInt32 KVDataBaseCtrl::CreateFunction(const KVString& name, KVInt32 argCount, KVDBTextFunction function) {
  if (!m_pDataBase || !m_pDataBase->GetConnection() || !function || argCount < 1 ||
      argCount > KV_DB_FUNCTION_MAX_ARGS || name.IsEmpty())
    return 0;
  std::string ascii;
  for (KVInt32 i = 0; i < name.GetLength(); ++i) {
    KVChar unit = name.GetBuffer()[i];
    // A zero unit would cut the name short at c_str() in Register, and units from 0x80 up are not
    // ASCII.
    if (unit == 0 || unit >= 0x80) return 0;
    ascii.push_back(static_cast<char>(unit));
  }
  Function entry{ascii, argCount, function};
  // Registered first and remembered second, so a function SQLite rejects is not tried again at the
  // next Open.
  if (!Register(*m_pDataBase, entry)) return 0;
  // Replacing the entry keeps one per name and argument count; the same name with another count is
  // a separate function.
  for (Function& kept : m_functions) {
    if (kept.name == ascii && kept.argCount == argCount) {
      kept.function = function;
      return 1;
    }
  }
  m_functions.push_back(entry);
  return 1;
}

// Keeps the KVDataBase object, the path and the function list, which Open needs. An open
// transaction is committed first, because SQLite rolls back what is uncommitted when a connection
// closes. The answer is 1 even if no connection was open.
KVInt32 KVDataBaseCtrl::Close() {
  if (!m_pDataBase) return 0;
  if (m_pDataBase->IsInTransaction()) m_pDataBase->CommitTransaction();
  m_pDataBase->Close();
  return 1;
}

KVInt32 KVDataBaseCtrl::IsTableExists(const KVString& name) { return m_pDataBase ? m_pDataBase->IsTableExists(name) : 0; }

KVInt32 KVDataBaseCtrl::BeginTransaction() {
  return m_pDataBase && m_pDataBase->BeginTransaction() == SQLITE_OK ? 1 : 0;
}

KVInt32 KVDataBaseCtrl::CommitTransaction() {
  return m_pDataBase && m_pDataBase->CommitTransaction() == SQLITE_OK ? 1 : 0;
}

KVInt32 KVDataBaseCtrl::RollbackTransaction() {
  return m_pDataBase && m_pDataBase->RollbackTransaction() == SQLITE_OK ? 1 : 0;
}

KVInt32 KVDataBaseCtrl::IsInTransaction() const { return m_pDataBase ? m_pDataBase->IsInTransaction() : 0; }

// Runs the first statement of the text only. An empty text fails, as CompileStatement answers 1
// for it.
KVInt32 KVDataBaseCtrl::ExecDML(const KVString& sql) {
  if (!m_pDataBase) return 0;
  KVDBStatement statement;
  KVInt32 ok = m_pDataBase->CompileStatement(sql, statement) == SQLITE_OK && statement.ExecUpdate() == 1 ? 1 : 0;
  statement.Close();
  if (!ok) KVLOG(KV_LOG_PRIORITY_INFO, "ExecDML error!");
  return ok;
}

// A 0 can mean no rows or an error; after a query without rows the result set is still bound, at
// its end.
KVInt32 KVDataBaseCtrl::ExecQuery(const KVString& sql, KVDBCompose& compose) {
  if (!compose.GetStatement() || !compose.GetResultSet() || !m_pDataBase) return 0;
  if (!Prepare(sql, compose)) return 0;
  return compose.GetStatement()->ExecQuery(*compose.GetResultSet());
}

KVInt32 KVDataBaseCtrl::Prepare(const KVString& sql, KVDBCompose& compose) {
  if (!compose.GetStatement() || !compose.GetResultSet() || !m_pDataBase) return 0;
  compose.GetResultSet()->Bind(nullptr, false);  // the old rows go with the old statement
  // A text holding just a comment compiles with SQLITE_OK but yields no statement, so the handle
  // is checked too.
  return m_pDataBase->CompileStatement(sql, *compose.GetStatement()) == SQLITE_OK &&
                 compose.GetStatement()->GetHandle() != nullptr
             ? 1
             : 0;
}

}  // namespace _jq_kv
