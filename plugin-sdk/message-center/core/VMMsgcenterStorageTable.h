#pragma once
// What the two tables of the message store share: the database handle (owned
// by the storage), the table's name and key, the storage's one recursive mutex
// (the connection serves one thread at a time, so both tables lock the same
// mutex for every statement, from the open check to the last row read), and
// the runners of bound statements and queries.
//
// Every operation answers 0 at once while no database handle is held. Values
// are bound with their lengths, so zero units and unpaired surrogates that the
// scramble can produce survive.
#include <functional>

#include "hybrid-framework/core/base/KVMutex.h"
#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/db/KVDBInterface.h"
#include "plugin-sdk/message-center/core/VMMsgcenterSql.h"

namespace _jq_vm {

class VMMsgcenterStorageTable {
 public:
  // One index of the table: "<table>_<suffix>" on the column list `columns`.
  struct Index {
    const char* suffix;
    const char* columns;
  };
  // `columns`: the column list of the CREATE statement. `indexes`: the
  // table's indexes, ending with a null suffix (none when null).
  VMMsgcenterStorageTable(_jq_kv::KVMutex& mutex, const char* columns, const Index* indexes = nullptr);
  virtual ~VMMsgcenterStorageTable() = default;
  VMMsgcenterStorageTable(const VMMsgcenterStorageTable&) = delete;
  VMMsgcenterStorageTable& operator=(const VMMsgcenterStorageTable&) = delete;

  // Binds the table to the database: keeps the key when none is held yet and
  // the handle; 0 for a null handle, an empty name, or a name already set.
  // Creates the table when it does not exist; 1 when it exists afterwards.
  // Then adds each index the table lacks (a file written before an index was
  // known gains it here); an index that cannot be made is left out, since the
  // queries answer the same rows without it, only slower. Indexes are plain
  // column indexes, so older code and the sqlite3 shell read the file as before.
  _jq_kv::KVInt32 Init(_jq_kv::KVDBHandle database, const _jq_kv::KVString& tableName,
                       const _jq_kv::KVString& key);
  // Forgets the handle (the storage releases it).
  void Release();

  const _jq_kv::KVString& GetTableName() const { return m_strTableName; }

 protected:
  // The value as stored: scrambled with the table's key.
  _jq_kv::KVString Scramble(const _jq_kv::KVString& plain) const;
  _jq_kv::KVString Unscramble(const _jq_kv::KVString& stored) const;
  // "select <what> from <table> where 1 = 1", to add conditions to.
  VMMsgcenterSql Select(const char* what) const;

  // Runs a change: 1 when it ran, also when it touched no row.
  _jq_kv::KVInt32 Execute(const VMMsgcenterSql& sql);
  // Runs a query and calls `onRow` for each row, the row current in the
  // handle: 1 when there was at least one row, 0 for none or a failure.
  using RowReader = std::function<void(_jq_kv::KVDBQueryHandle row)>;
  _jq_kv::KVInt32 Query(const VMMsgcenterSql& sql, const RowReader& onRow);

  _jq_kv::KVMutex& m_mutex;

 private:
  bool BindAll(_jq_kv::KVDBQueryHandle query, const VMMsgcenterSql& sql) const;
  void CreateIndexes(_jq_kv::KVDBHandle database) const;

  const char* m_pColumns;            // the columns of the CREATE statement
  const Index* m_pIndexes;           // its indexes, ending with a null suffix
  _jq_kv::KVString m_strKey;
  _jq_kv::KVString m_strTableName;
  _jq_kv::KVDBHandle m_hDataBase = nullptr;
};

}  // namespace _jq_vm
