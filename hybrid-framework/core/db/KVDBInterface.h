#pragma once
// The flat interface of the SQLite wrapper, over opaque handles.
//
// Database: KVDBCreate (the handle is written also when it fails; release it
// either way with KVDBRelease).
// Query: KVDBCreateQueryHandle; KVDBExecQuery (1: the first row is current);
// read columns; KVDBResultSetNext for each further row (or
// KVDBResultSetGetRowCount first, which leaves the first row current);
// KVDBReleaseQueryHandle.
// Bound values: KVDBPrepare; KVDBBindText / KVDBBindInt for each "?";
// KVDBExecPrepared (a query) or KVDBExecPreparedUpdate (a statement); bind and
// run again as often as needed; KVDBReleaseQueryHandle.
//
// Functions: KVDBCreateFunction adds a scalar SQL function over texts to the
// connection; it stays registered when the connection is closed and opened again.
//
// Every function answers 0 (or its empty value) for a null handle.
#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/db/KVDataBaseCtrl.h"

namespace _jq_kv {

struct KVDBHandleOpaque;
struct KVDBQueryHandleOpaque;
using KVDBHandle = KVDBHandleOpaque*;
using KVDBQueryHandle = KVDBQueryHandleOpaque*;

KVInt32 KVDBCreate(KVDBHandle* handle, const KVString& directory, const KVString& fileName, KVUInt32 version,
                   DB_CREATE_STATUS* status, KVUInt32* oldVersion);
KVInt32 KVDBRelease(KVDBHandle handle);
KVInt32 KVDBOpen(KVDBHandle handle);
KVInt32 KVDBClose(KVDBHandle handle);
KVInt32 KVDBIsTableExists(KVDBHandle handle, const KVString& name);
KVInt32 KVDBBeginTransaction(KVDBHandle handle);
KVInt32 KVDBCommitTransaction(KVDBHandle handle);
KVInt32 KVDBRollbackTransaction(KVDBHandle handle);
KVInt32 KVDBIsInTransaction(KVDBHandle handle);
KVInt32 KVDBExecDML(KVDBHandle handle, const KVString& sql);

KVDBQueryHandle KVDBCreateQueryHandle();
KVInt32 KVDBReleaseQueryHandle(KVDBQueryHandle query);
KVInt32 KVDBExecQuery(KVDBHandle handle, const KVString& sql, KVDBQueryHandle query);

// Registers `function` under `name` (ASCII) for exactly `argCount` arguments
// (1 to KV_DB_FUNCTION_MAX_ARGS) as a deterministic function (see
// KVDBTextFunction in KVDataBaseCtrl.h); a later
// registration of the same name and count replaces it. 1 on success.
KVInt32 KVDBCreateFunction(KVDBHandle handle, const KVString& name, KVInt32 argCount, KVDBTextFunction function);

// Bound values. Each answers 1 on success, 0 on failure.
KVInt32 KVDBPrepare(KVDBHandle handle, const KVString& sql, KVDBQueryHandle query);
KVInt32 KVDBBindInt(KVDBQueryHandle query, KVInt32 index, KVInt32 value);
KVInt32 KVDBBindInt64(KVDBQueryHandle query, KVInt32 index, KVInt64 value);
KVInt32 KVDBBindNull(KVDBQueryHandle query, KVInt32 index);
// The whole text, every unit kept; an empty text binds ''.
KVInt32 KVDBBindText(KVDBQueryHandle query, KVInt32 index, const KVString& text);
KVInt32 KVDBBindTextUnits(KVDBQueryHandle query, KVInt32 index, const KVChar* units, KVInt32 count);
// The same without a copy: the units must stay unchanged until the statement
// has run and KVDBClearBindings dropped them (or they were bound again).
KVInt32 KVDBBindTextUnitsInPlace(KVDBQueryHandle query, KVInt32 index, const KVChar* units, KVInt32 count);
// Sets every bound value back to NULL.
KVInt32 KVDBClearBindings(KVDBQueryHandle query);
// Runs the prepared query: 1 with the first row current, 0 for no row or an error.
KVInt32 KVDBExecPrepared(KVDBQueryHandle query);
// Runs the prepared statement: 1 when it ran to completion.
KVInt32 KVDBExecPreparedUpdate(KVDBQueryHandle query);
// Runs the prepared query for whether it finds a row: 1 when it does, 0 for
// none or an error; the statement is reset at once (no row stays current).
KVInt32 KVDBExecPreparedFindsRow(KVDBQueryHandle query);

KVInt32 KVDBResultSetGetIntValue(KVDBQueryHandle query, KVInt32 column);      // -1 without a result set
KVInt64 KVDBResultSetGetInt64Value(KVDBQueryHandle query, KVInt32 column);    // -1 without a result set
double KVDBResultSetGetDoubleValue(KVDBQueryHandle query, KVInt32 column);    // -1.0 without a result set
void KVDBResultSetGetStringValue(KVDBQueryHandle query, KVInt32 column, KVString& text);
// The column's UTF-16 units without a copy, valid until the next step or read
// of the row; null with *count 0 for NULL, an empty text or no result set.
const KVChar* KVDBResultSetGetTextUnits(KVDBQueryHandle query, KVInt32 column, KVInt32* count);
void KVDBResultSetGetBlobValue(KVDBQueryHandle query, KVInt32 column, void* buffer, KVInt32* length);
KVInt32 KVDBResultSetGetColumnIndexByKey(KVDBQueryHandle query, const char* name);  // -1 when missing
KVInt32 KVDBResultSetGetColumnCount(KVDBQueryHandle query);
KVInt32 KVDBResultSetGetRowCount(KVDBQueryHandle query);
KVInt32 KVDBResultSetNext(KVDBQueryHandle query);

}  // namespace _jq_kv
