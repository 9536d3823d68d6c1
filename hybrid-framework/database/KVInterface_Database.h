#pragma once
// One SQLite database file with queries, updates and transactions; every
// operation is that of its KVDataBaseCore. Created closed: call open().
// Not locked; use it from one thread at a time, or through
// KVInterface_DataBaseQueue.
#include <memory>
#include <string>

#include "hybrid-framework/database/KVDBValue.h"
#include "hybrid-framework/database/KVDataBaseCore.h"
#include "hybrid-framework/database/KVDataBaseResultSet.h"
#include "hybrid-framework/database/KVDatabaseDataSource.h"
#include "platform/foundation/Types.h"

class KVInterface_Database {
 public:
  static std::shared_ptr<KVInterface_Database> initWithPath(const std::string& dbPath, const std::string& dbName);

  // A table description from two arrays of {"column": text, "type": number};
  // null when an element is not such a dictionary.
  static std::shared_ptr<KVDatabaseDataSource> createDataSourceWithTableName(const std::string& tableName,
                                                                            const platform::Json& keys,
                                                                            const platform::Json& keys2);

  const std::shared_ptr<KVDataBaseCore>& dbCore() const { return dbCore_; }

  bool open() { return dbCore_->open(); }
  bool close() { return dbCore_->close(); }
  bool executeUpdate(const std::string& sql, const KVDBValues& values = {}) {
    return dbCore_->executeUpdate(sql, values);
  }
  std::shared_ptr<KVDataBaseResultSet> executeQuery(const std::string& sql, const KVDBValues& values = {}) {
    return dbCore_->executeQuery(sql, values);
  }
  bool findsRow(const std::string& sql, const KVDBValues& values) { return dbCore_->findsRow(sql, values); }
  bool isTableExists(const std::string& tableName) { return dbCore_->isTableExists(tableName); }
  bool beginTransaction() { return dbCore_->beginTransaction(); }
  bool commitTransaction() { return dbCore_->commitTransaction(); }
  bool rollbackTransaction() { return dbCore_->rollbackTransaction(); }
  bool isInTransaction() { return dbCore_->isInTransaction(); }

 private:
  explicit KVInterface_Database(std::shared_ptr<KVDataBaseCore> core) : dbCore_(std::move(core)) {}
  std::shared_ptr<KVDataBaseCore> dbCore_;
};
