#pragma once
// One SQLite database file of the SQLite wrapper, seen from the platform side:
// UTF-8 texts in, the wrapper's UTF-16 texts underneath.
//
// The file is dbPath + dbName joined as they are (no separator is added, so a
// name is usually given as "/name.sqlite"). Opening it the first time creates
// the folder and the file as needed and stamps its version table
// ("kv_db_info_t") with version 0.
//
// Values from outside go in as bound values (KVDBValue, one per "?"); only the
// first statement of an SQL text runs. A statement with bound values stays
// prepared for the next executeUpdate of the same text (at most
// kKeptStatements of them, all dropped on close), so a statement run once a
// row is compiled once; its texts are converted into one area kept for the
// next run and read there by SQLite, not copied again. Not locked: use one object from one thread at a time
// (KVInterface_DataBaseQueue does that).
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "hybrid-framework/core/db/KVDBInterface.h"
#include "hybrid-framework/database/KVDBValue.h"
#include "hybrid-framework/database/KVDataBaseResultSet.h"

class KVDataBaseCore {
 public:
  static constexpr std::size_t kKeptStatements = 16;
  // A run's texts of up to this many bytes together are converted into the
  // kept area (so it holds at most 64 KiB); longer ones into an area of the run.
  static constexpr std::size_t kKeptUnits = 32 * 1024;

  // Keeps the folder and the file name; opens nothing.
  static std::shared_ptr<KVDataBaseCore> initWithPath(const std::string& dbPath, const std::string& dbName);
  ~KVDataBaseCore();
  KVDataBaseCore(const KVDataBaseCore&) = delete;
  KVDataBaseCore& operator=(const KVDataBaseCore&) = delete;

  const std::string& dbPath() const { return dbPath_; }
  const std::string& dbName() const { return dbName_; }
  _jq_kv::KVDBHandle dbHandle() const { return dbHandle_; }

  // Creates the database on first use, reopens it afterwards.
  bool open();
  // True when the database closed; it can be opened again.
  bool close();

  // Runs one statement with its bound values; true when it ran to completion.
  bool executeUpdate(const std::string& sql, const KVDBValues& values = {});
  // Runs one query with its bound values: the rows standing on the first one,
  // or null when there is no row or the query fails.
  std::shared_ptr<KVDataBaseResultSet> executeQuery(const std::string& sql, const KVDBValues& values = {});
  // Whether a query with its bound values finds a row, read without the rows
  // through a statement kept compiled (for probes asked many times).
  bool findsRow(const std::string& sql, const KVDBValues& values);

  bool isTableExists(const std::string& tableName);
  bool beginTransaction();
  bool commitTransaction();
  bool rollbackTransaction();
  bool isInTransaction();

 private:
  KVDataBaseCore(std::string dbPath, std::string dbName) : dbPath_(std::move(dbPath)), dbName_(std::move(dbName)) {}
  // Compiles `sql` into the query handle and binds the values; false on any failure.
  bool prepare(const std::string& sql, const KVDBValues& values, _jq_kv::KVDBQueryHandle query);
  // The kept statement of `sql`, compiled on first use; null when it does not compile.
  _jq_kv::KVDBQueryHandle keptStatement(const std::string& sql);
  void releaseKeptStatements();
  // Binds the values to a kept statement, runs it (1 for success) and clears
  // its bindings.
  bool runKept(_jq_kv::KVDBQueryHandle query, const KVDBValues& values,
               _jq_kv::KVInt32 (*run)(_jq_kv::KVDBQueryHandle));
  static bool bindValuesInPlace(const KVDBValues& values, _jq_kv::KVDBQueryHandle query,
                                std::vector<_jq_kv::KVChar>& units);

  std::string dbPath_;
  std::string dbName_;
  _jq_kv::KVDBHandle dbHandle_ = nullptr;
  std::unordered_map<std::string, _jq_kv::KVDBQueryHandle> kept_;
  std::vector<_jq_kv::KVChar> units_;  // the kept area of converted texts
};
