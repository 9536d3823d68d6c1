#include "hybrid-framework/core/db/KVDBInterface.h"

#include <sqlite3.h>

#include "hybrid-framework/core/base/KVMem.h"
#include "hybrid-framework/core/db/KVDBCompose.h"
#include "hybrid-framework/core/db/KVDBResultSet.h"
#include "hybrid-framework/core/db/KVDBStatement.h"

namespace _jq_kv {
namespace {

KVDataBaseCtrl* ctrl(KVDBHandle handle) { return reinterpret_cast<KVDataBaseCtrl*>(handle); }
KVDBCompose* compose(KVDBQueryHandle query) { return reinterpret_cast<KVDBCompose*>(query); }
KVDBResultSet* rows(KVDBQueryHandle query) { return query ? compose(query)->GetResultSet() : nullptr; }
KVDBStatement* statement(KVDBQueryHandle query) { return query ? compose(query)->GetStatement() : nullptr; }

}  // namespace

KVInt32 KVDBCreate(KVDBHandle* handle, const KVString& directory, const KVString& fileName, KVUInt32 version,
                   DB_CREATE_STATUS* status, KVUInt32* oldVersion) {
  if (!handle) return 0;
  *handle = nullptr;
  KVDataBaseCtrl* made = KVMem::NewObjects<KVDataBaseCtrl>(1);
  if (!made) return 0;
  *handle = reinterpret_cast<KVDBHandle>(made);
  DB_CREATE_STATUS s = DB_CREATE_STATUS_CREATED;
  KVUInt32 old = 0;
  KVInt32 ok = made->Create(directory, fileName, version, s, old);
  if (status) *status = s;
  if (oldVersion) *oldVersion = old;
  return ok;
}

KVInt32 KVDBRelease(KVDBHandle handle) {
  if (!handle) return 0;
  KVMem::ReleaseObjects(ctrl(handle));
  return 1;
}

KVInt32 KVDBOpen(KVDBHandle handle) { return handle ? ctrl(handle)->Open() : 0; }
KVInt32 KVDBClose(KVDBHandle handle) { return handle ? ctrl(handle)->Close() : 0; }
KVInt32 KVDBIsTableExists(KVDBHandle handle, const KVString& name) {
  return handle ? ctrl(handle)->IsTableExists(name) : 0;
}
KVInt32 KVDBBeginTransaction(KVDBHandle handle) { return handle ? ctrl(handle)->BeginTransaction() : 0; }
KVInt32 KVDBCommitTransaction(KVDBHandle handle) { return handle ? ctrl(handle)->CommitTransaction() : 0; }
KVInt32 KVDBRollbackTransaction(KVDBHandle handle) { return handle ? ctrl(handle)->RollbackTransaction() : 0; }
KVInt32 KVDBIsInTransaction(KVDBHandle handle) { return handle ? ctrl(handle)->IsInTransaction() : 0; }
KVInt32 KVDBExecDML(KVDBHandle handle, const KVString& sql) { return handle ? ctrl(handle)->ExecDML(sql) : 0; }

KVInt32 KVDBCreateFunction(KVDBHandle handle, const KVString& name, KVInt32 argCount, KVDBTextFunction function) {
  return handle ? ctrl(handle)->CreateFunction(name, argCount, function) : 0;
}

KVDBQueryHandle KVDBCreateQueryHandle() {
  KVDBStatement* s = KVMem::NewObjects<KVDBStatement>(1);
  KVDBResultSet* r = s ? KVMem::NewObjects<KVDBResultSet>(1) : nullptr;
  KVDBCompose* c = r ? KVMem::NewObjects<KVDBCompose>(1, r, s) : nullptr;
  if (!c) {
    KVMem::ReleaseObjects(r);
    KVMem::ReleaseObjects(s);
    return nullptr;
  }
  return reinterpret_cast<KVDBQueryHandle>(c);
}

KVInt32 KVDBReleaseQueryHandle(KVDBQueryHandle query) {
  if (!query) return 0;
  KVMem::ReleaseObjects(rows(query));       // resets the statement
  KVMem::ReleaseObjects(statement(query));  // finalises it
  KVMem::ReleaseObjects(compose(query));
  return 0;
}

KVInt32 KVDBExecQuery(KVDBHandle handle, const KVString& sql, KVDBQueryHandle query) {
  if (!handle || !query) return 0;
  return ctrl(handle)->ExecQuery(sql, *compose(query));
}

KVInt32 KVDBPrepare(KVDBHandle handle, const KVString& sql, KVDBQueryHandle query) {
  if (!handle || !query) return 0;
  return ctrl(handle)->Prepare(sql, *compose(query));
}

KVInt32 KVDBBindInt(KVDBQueryHandle query, KVInt32 index, KVInt32 value) {
  KVDBStatement* s = statement(query);
  return s && s->Bind(index, value) == SQLITE_OK ? 1 : 0;
}

KVInt32 KVDBBindInt64(KVDBQueryHandle query, KVInt32 index, KVInt64 value) {
  KVDBStatement* s = statement(query);
  return s && s->BindInt64(index, value) == SQLITE_OK ? 1 : 0;
}

KVInt32 KVDBBindNull(KVDBQueryHandle query, KVInt32 index) {
  KVDBStatement* s = statement(query);
  return s && s->BindNull(index) == SQLITE_OK ? 1 : 0;
}

KVInt32 KVDBBindText(KVDBQueryHandle query, KVInt32 index, const KVString& text) {
  KVDBStatement* s = statement(query);
  return s && s->BindText(index, text) == SQLITE_OK ? 1 : 0;
}

KVInt32 KVDBBindTextUnits(KVDBQueryHandle query, KVInt32 index, const KVChar* units, KVInt32 count) {
  KVDBStatement* s = statement(query);
  return s && s->BindText(index, units, count) == SQLITE_OK ? 1 : 0;
}

KVInt32 KVDBBindTextUnitsInPlace(KVDBQueryHandle query, KVInt32 index, const KVChar* units, KVInt32 count) {
  KVDBStatement* s = statement(query);
  return s && s->BindTextInPlace(index, units, count) == SQLITE_OK ? 1 : 0;
}

KVInt32 KVDBClearBindings(KVDBQueryHandle query) {
  KVDBStatement* s = statement(query);
  return s && s->ClearBindings() == SQLITE_OK ? 1 : 0;
}

KVInt32 KVDBExecPrepared(KVDBQueryHandle query) {
  KVDBStatement* s = statement(query);
  KVDBResultSet* r = rows(query);
  return s && r ? s->ExecQuery(*r) : 0;
}

KVInt32 KVDBExecPreparedUpdate(KVDBQueryHandle query) {
  KVDBStatement* s = statement(query);
  if (!s) return 0;
  if (KVDBResultSet* r = rows(query)) r->Bind(nullptr, false);
  return s->ExecUpdate();
}

KVInt32 KVDBExecPreparedFindsRow(KVDBQueryHandle query) {
  KVDBStatement* s = statement(query);
  KVDBResultSet* r = rows(query);
  if (!s || !r) return 0;
  KVInt32 found = s->ExecQuery(*r);
  r->Bind(nullptr, false);
  s->Reset();
  return found;
}

KVInt32 KVDBResultSetGetIntValue(KVDBQueryHandle query, KVInt32 column) {
  KVDBResultSet* r = rows(query);
  return r ? r->GetIntValue(column) : -1;
}

KVInt64 KVDBResultSetGetInt64Value(KVDBQueryHandle query, KVInt32 column) {
  KVDBResultSet* r = rows(query);
  return r ? r->GetInt64Value(column) : -1;
}

double KVDBResultSetGetDoubleValue(KVDBQueryHandle query, KVInt32 column) {
  KVDBResultSet* r = rows(query);
  return r ? r->GetDoubleValue(column) : -1.0;
}

void KVDBResultSetGetStringValue(KVDBQueryHandle query, KVInt32 column, KVString& text) {
  if (KVDBResultSet* r = rows(query)) r->GetStringValue(column, text);
}

const KVChar* KVDBResultSetGetTextUnits(KVDBQueryHandle query, KVInt32 column, KVInt32* count) {
  KVInt32 n = 0;
  KVDBResultSet* r = rows(query);
  const KVChar* units = r ? r->GetTextUnits(column, n) : nullptr;
  if (count) *count = n;
  return units;
}

void KVDBResultSetGetBlobValue(KVDBQueryHandle query, KVInt32 column, void* buffer, KVInt32* length) {
  KVDBResultSet* r = rows(query);
  if (r && length) r->GetBlobValue(column, buffer, *length);
}

KVInt32 KVDBResultSetGetColumnIndexByKey(KVDBQueryHandle query, const char* name) {
  KVDBResultSet* r = rows(query);
  return r ? r->GetColumnIndexByKey(name) : -1;
}

KVInt32 KVDBResultSetGetColumnCount(KVDBQueryHandle query) {
  KVDBResultSet* r = rows(query);
  return r ? r->GetColumnCount() : 0;
}

KVInt32 KVDBResultSetGetRowCount(KVDBQueryHandle query) {
  KVDBResultSet* r = rows(query);
  return r ? r->GetRowCount() : 0;
}

KVInt32 KVDBResultSetNext(KVDBQueryHandle query) {
  KVDBResultSet* r = rows(query);
  return r ? r->Next() : 0;
}

}  // namespace _jq_kv
