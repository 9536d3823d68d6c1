#include "hybrid-framework/database/KVDataBaseCore.h"

#include <charconv>
#include <climits>

#include "hybrid-framework/core/base/KVCharCode.h"

#include "platform/foundation/Log.h"

using namespace _jq_kv;

namespace {

constexpr const char* kLog = "hybrid";

// The UTF-16 form of a UTF-8 text; nothing when the text is not valid UTF-8
// (an empty result for a non-empty text means it could not be converted).
bool toKVString(const std::string& utf8, KVString& out) {
  out = KVString::FromUtf8(utf8);
  return utf8.empty() || !out.IsEmpty();
}

bool bindValue(KVDBQueryHandle query, KVInt32 index, const KVDBValue& value) {
  const auto& v = value.storage();
  if (std::holds_alternative<std::nullptr_t>(v)) return KVDBBindNull(query, index) == 1;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return KVDBBindInt64(query, index, *i) == 1;
  if (const auto* d = std::get_if<double>(&v)) {
    // The flat interface binds no doubles; the shortest text that reads back
    // as the same number is stored as a real by columns of real or numeric
    // affinity.
    char text[40];
    auto end = std::to_chars(text, text + sizeof text - 1, *d).ptr;
    *end = 0;
    return KVDBBindText(query, index, KVString(text)) == 1;
  }
  KVString text;
  if (!toKVString(std::get<std::string>(v), text)) return false;
  return KVDBBindText(query, index, text) == 1;
}

}  // namespace

std::shared_ptr<KVDataBaseCore> KVDataBaseCore::initWithPath(const std::string& dbPath, const std::string& dbName) {
  return std::shared_ptr<KVDataBaseCore>(new KVDataBaseCore(dbPath, dbName));
}

KVDataBaseCore::~KVDataBaseCore() {
  releaseKeptStatements();
  if (dbHandle_) KVDBRelease(dbHandle_);
}

bool KVDataBaseCore::open() {
  if (dbHandle_) return KVDBOpen(dbHandle_) == 1;
  KVString directory, file;
  if (!toKVString(dbPath_, directory) || !toKVString(dbName_, file)) {
    APP_LOG(kLog, "database path is not valid UTF-8");
    return false;
  }
  DB_CREATE_STATUS status = DB_CREATE_STATUS_CREATED;
  KVUInt32 oldVersion = 0;
  KVInt32 created = KVDBCreate(&dbHandle_, directory, file, 0, &status, &oldVersion);
  if (created != 1) APP_LOG_WARNING(kLog, "database could not be created or opened");
  return created == 1 && dbHandle_ != nullptr;
}

bool KVDataBaseCore::close() {
  releaseKeptStatements();
  if (!dbHandle_ || KVDBClose(dbHandle_) != 1) return false;
  KVDBRelease(dbHandle_);
  dbHandle_ = nullptr;
  return true;
}

namespace {
bool bindValues(const KVDBValues& values, KVDBQueryHandle query) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!bindValue(query, static_cast<KVInt32>(i + 1), values[i])) {
      APP_LOG_WARNING(kLog, "value " + std::to_string(i + 1) + " could not be bound");
      return false;
    }
  }
  return true;
}
}  // namespace

// Binds the values with their texts converted into `units` and read there by
// SQLite, not copied: `units` must stay as it is until the statement has run
// and its bindings are cleared.
bool KVDataBaseCore::bindValuesInPlace(const KVDBValues& values, KVDBQueryHandle query, std::vector<KVChar>& units) {
  std::size_t room = 0;
  for (const auto& value : values)
    if (const auto* text = std::get_if<std::string>(&value.storage())) room += text->size() + 1;
  if (units.size() < room) units.resize(room);
  KVChar* next = units.data();
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto index = static_cast<KVInt32>(i + 1);
    const auto* text = std::get_if<std::string>(&values[i].storage());
    bool bound;
    if (!text) {
      bound = bindValue(query, index, values[i]);
    } else if (text->empty()) {
      bound = KVDBBindTextUnits(query, index, nullptr, 0) == 1;
    } else if (text->size() > static_cast<std::size_t>(INT_MAX / 2 - 2)) {
      bound = false;
    } else {
      // As KVString::FromUtf8: at most one unit a byte, and none for a text that is not UTF-8.
      const auto bytes = static_cast<KVInt32>(text->size());
      const KVUInt32 count = KVCharCode::Utf8ToUnicode(text->data(), bytes, next, bytes + 1);
      bound = count >= 1 && count <= static_cast<KVUInt32>(bytes) &&
              KVDBBindTextUnitsInPlace(query, index, next, static_cast<KVInt32>(count)) == 1;
      next += count + 1;
    }
    if (!bound) {
      APP_LOG(kLog, "value " + std::to_string(i + 1) + " could not be bound");
      return false;
    }
  }
  return true;
}

bool KVDataBaseCore::prepare(const std::string& sql, const KVDBValues& values, KVDBQueryHandle query) {
  KVString text;
  return toKVString(sql, text) && KVDBPrepare(dbHandle_, text, query) == 1 && bindValues(values, query);
}

KVDBQueryHandle KVDataBaseCore::keptStatement(const std::string& sql) {
  auto found = kept_.find(sql);
  if (found != kept_.end()) return found->second;
  KVDBQueryHandle query = KVDBCreateQueryHandle();
  KVString text;
  if (!query || !toKVString(sql, text) || KVDBPrepare(dbHandle_, text, query) != 1) {
    if (query) KVDBReleaseQueryHandle(query);
    return nullptr;
  }
  if (kept_.size() >= kKeptStatements) releaseKeptStatements();  // a new set of statements in use
  kept_.emplace(sql, query);
  return query;
}

void KVDataBaseCore::releaseKeptStatements() {
  for (auto& [sql, query] : kept_) KVDBReleaseQueryHandle(query);
  kept_.clear();
}

bool KVDataBaseCore::executeUpdate(const std::string& sql, const KVDBValues& values) {
  if (!dbHandle_) return false;
  if (values.empty()) {
    KVString text;
    return toKVString(sql, text) && KVDBExecDML(dbHandle_, text) == 1;
  }
  KVDBQueryHandle query = keptStatement(sql);
  return query && runKept(query, values, KVDBExecPreparedUpdate);
}

std::shared_ptr<KVDataBaseResultSet> KVDataBaseCore::executeQuery(const std::string& sql, const KVDBValues& values) {
  if (!dbHandle_) return nullptr;
  auto rows = KVDataBaseResultSet::create();
  KVDBQueryHandle query = rows->getQueryHandle();
  if (!query) return nullptr;
  bool first;
  if (values.empty()) {
    KVString text;
    first = toKVString(sql, text) && KVDBExecQuery(dbHandle_, text, query) == 1;
  } else {
    first = prepare(sql, values, query) && KVDBExecPrepared(query) == 1;
  }
  return first ? rows : nullptr;
}

bool KVDataBaseCore::findsRow(const std::string& sql, const KVDBValues& values) {
  if (!dbHandle_) return false;
  KVDBQueryHandle query = keptStatement(sql);
  return query && runKept(query, values, KVDBExecPreparedFindsRow);
}

bool KVDataBaseCore::runKept(KVDBQueryHandle query, const KVDBValues& values, KVInt32 (*run)(KVDBQueryHandle)) {
  // Rows of ordinary texts reuse one area; very long texts get one of this run only.
  std::size_t bytes = 0;
  for (const auto& value : values)
    if (const auto* text = std::get_if<std::string>(&value.storage())) bytes += text->size() + 1;
  std::vector<KVChar> once;
  std::vector<KVChar>& units = bytes <= kKeptUnits ? units_ : once;
  const bool ran = bindValuesInPlace(values, query, units) && run(query) == 1;
  KVDBClearBindings(query);  // nothing keeps pointing into the units
  return ran;
}

bool KVDataBaseCore::isTableExists(const std::string& tableName) {
  KVString name;
  return dbHandle_ && toKVString(tableName, name) && KVDBIsTableExists(dbHandle_, name) == 1;
}

bool KVDataBaseCore::beginTransaction() { return dbHandle_ && KVDBBeginTransaction(dbHandle_) == 1; }
bool KVDataBaseCore::commitTransaction() { return dbHandle_ && KVDBCommitTransaction(dbHandle_) == 1; }
bool KVDataBaseCore::rollbackTransaction() { return dbHandle_ && KVDBRollbackTransaction(dbHandle_) == 1; }
bool KVDataBaseCore::isInTransaction() { return dbHandle_ && KVDBIsInTransaction(dbHandle_) == 1; }
