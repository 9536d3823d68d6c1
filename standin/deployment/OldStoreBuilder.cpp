/*
 * Builds a SQLite object store from a model and a list of queued objects. add() only queues a row;
 * writeTo() does all the work, creating the bookkeeping tables, then one table per entity, then
 * the rows in the order they were added. A single flag, ok, runs through it: after the first
 * failure no further SQL is run, yet the connection is still closed. Where the checkpoint falls
 * among the rows decides what ends in the main file and what stays in the log.
 */
#include "standin/deployment/OldStoreBuilder.h"

#include <sqlite3.h>

#include <map>

#include "platform/foundation/FileManager.h"
#include "platform/store/StoreValues.h"

namespace standin {
using namespace ::platform;
namespace {

using platform::store::AttributeType;
using platform::store::EntityDescription;

bool exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string columnType(AttributeType type) {
  switch (type) {
    case AttributeType::String:
      return "VARCHAR";
    case AttributeType::Integer64:
      return "INTEGER";
    case AttributeType::Double:
      return "FLOAT";
  }
  return "VARCHAR";
}

}  // namespace

OldStoreBuilder::OldStoreBuilder(std::shared_ptr<const platform::store::ManagedObjectModel> model)
    : model_(std::move(model)) {}

OldStoreBuilder& OldStoreBuilder::add(const std::string& entityName, Json values) {
  rows_.push_back({entityName, std::move(values)});
  return *this;
}

bool OldStoreBuilder::writeTo(const std::string& path, std::size_t rowsLeftInWal) const {
  // SQLite finds a log by its name beside the database, so an old "-wal" must not outlive the file
  // it belonged to.
  for (const char* suffix : {"", "-shm", "-wal"}) FileManager::removeItemAtPath(path + suffix);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // A failed open can still hand back a handle, which has to be closed.
    sqlite3_close(db);
    return false;
  }
  bool ok =
      exec(db, "PRAGMA journal_mode=WAL") &&
      exec(db,
           "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER)") &&
      exec(db, "CREATE TABLE Z_METADATA (Z_VERSION INTEGER PRIMARY KEY, Z_UUID VARCHAR(255), Z_PLIST BLOB)") &&
      exec(db, "INSERT INTO Z_METADATA VALUES (1, 'F2C1A7E0-0000-4000-8000-00000000D1A0', NULL)");
  std::map<std::string, int> entityNumbers;
  int number = 0;
  for (const auto& entity : model_->entities()) {
    // Numbers start at 1 in model order; the same number goes into Z_PRIMARYKEY and into Z_ENT of
    // each of the entity's rows.
    entityNumbers[entity.name()] = ++number;
    std::string sql = "CREATE TABLE " + entity.tableName() + " (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER";
    for (const auto& attribute : entity.attributes())
      sql += ", " + EntityDescription::columnName(attribute.name) + " " + columnType(attribute.type);
    ok = ok && exec(db, sql + ")");
    ok = ok &&
         exec(db, "INSERT INTO Z_PRIMARYKEY VALUES (" + std::to_string(number) + ", '" + entity.name() + "', 0, 0)");
  }
  // Index of the first row that stays in the log. With 5 rows and 2 left it is 3, so the
  // checkpoint runs before row 3; asking for more rows than exist gives 0, and only the tables
  // reach the main file.
  const std::size_t checkpointed = rowsLeftInWal >= rows_.size() ? 0 : rows_.size() - rowsLeftInWal;
  std::map<std::string, std::int64_t> keys;
  for (std::size_t i = 0; ok && i < rows_.size(); ++i) {
    if (i == checkpointed) {
      ok = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
      // What follows stays in the log: the connection closes without a checkpoint.
      ok = ok && sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK;
    }
    const auto& row = rows_[i];
    const EntityDescription* entity = model_->entityNamed(row.entity);
    if (!entity) {
      ok = false;
      break;
    }
    std::string sql = "INSERT INTO " + entity->tableName() + " (Z_PK, Z_ENT, Z_OPT";
    // Z_OPT is the literal 1 and takes no parameter, so attributes bind from index 3: two
    // attributes give "?, ?, 1, ?, ?" and indexes 3 and 4.
    std::string marks = "?, ?, 1";
    for (const auto& attribute : entity->attributes()) {
      sql += ", " + EntityDescription::columnName(attribute.name);
      marks += ", ?";
    }
    sqlite3_stmt* statement = nullptr;
    ok = sqlite3_prepare_v2(db, (sql + ") VALUES (" + marks + ")").c_str(), -1, &statement, nullptr) == SQLITE_OK;
    // Keys count separately for each entity, from 1 in the order of adding; the last one ends up
    // in Z_MAX.
    const std::int64_t key = ++keys[row.entity];
    ok = ok && sqlite3_bind_int64(statement, 1, key) == SQLITE_OK &&
         sqlite3_bind_int(statement, 2, entityNumbers[row.entity]) == SQLITE_OK;
    int index = 3;
    for (const auto& attribute : entity->attributes()) {
      auto found = row.values.find(attribute.name);
      ok = ok && platform::store::bindValue(statement, index++, found == row.values.end() ? Json(nullptr) : *found);
    }
    ok = ok && sqlite3_step(statement) == SQLITE_DONE;
    // Finalized on failure too, since sqlite3_close refuses while a statement is open.
    sqlite3_finalize(statement);
    ok = ok && exec(db, "UPDATE Z_PRIMARYKEY SET Z_MAX = " + std::to_string(key) +
                            " WHERE Z_ENT = " + std::to_string(entityNumbers[row.entity]));
  }
  if (ok && checkpointed == rows_.size())
    ok = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
  return sqlite3_close(db) == SQLITE_OK && ok;
}

}  // namespace standin
