/*
 * Opens an existing SQLite store and turns fetch requests into SELECT statements whose rows become
 * ManagedObjects. A fetch first checks each name against the model while it builds the query text,
 * then takes the lock, binds the values in the order of their placeholders and steps through the
 * rows. The context owns the database handle from a successful opening until its destructor.
 * Failures give an empty result and, if the caller passed a string, a reason.
 */
#include "platform/store/ManagedObjectContext.h"

#include <sqlite3.h>

#include "platform/foundation/FileManager.h"
#include "platform/store/StoreValues.h"

namespace platform::store {
namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// A comparison with NULL by = or <> is never true in SQL, so null needs its own operators. These
// have no placeholder, so the caller must bind nothing for a null value or the later parameters
// would shift.
const char* comparisonText(Predicate::Comparison comparison, bool isNull) {
  using C = Predicate::Comparison;
  if (isNull) return comparison == C::NotEqual ? " IS NOT NULL" : " IS NULL";
  switch (comparison) {
    case C::Equal:
      return " = ?";
    case C::NotEqual:
      return " <> ?";
    case C::Less:
      return " < ?";
    case C::LessOrEqual:
      return " <= ?";
    case C::Greater:
      return " > ?";
    case C::GreaterOrEqual:
      return " >= ?";
  }
  return " = ?";
}

Json columnValue(sqlite3_stmt* statement, int column, AttributeType type) {
  // Read before the text is fetched, because fetching may convert the value and leave its reported
  // type undefined.
  const int stored = sqlite3_column_type(statement, column);
  if (stored == SQLITE_NULL) return nullptr;
  if (type == AttributeType::String || stored == SQLITE_TEXT || stored == SQLITE_BLOB) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The length comes from SQLite, so text with embedded zero bytes is kept whole. It must be
    // asked after sqlite3_column_text, which may convert the value and change its size.
    return std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
  }
  // For numbers the stored form decides, not the declared type: 2.5 held in an Integer64 attribute
  // comes back as 2.5, not cut to 2.
  if (stored == SQLITE_INTEGER) return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
  return sqlite3_column_double(statement, column);
}

}  // namespace

// An unknown key and a stored null both give null, so callers cannot tell them apart here.
Json ManagedObject::valueForKey(const std::string& key) const {
  auto found = values_.find(key);
  return found == values_.end() ? Json(nullptr) : *found;
}

std::shared_ptr<ManagedObjectContext> ManagedObjectContext::openStoreAtPath(
    const std::string& path, std::shared_ptr<const ManagedObjectModel> model, std::string* error) {
  if (!FileManager::fileExistsAtPath(path)) {
    setError(error, "no store at the path");
    return nullptr;
  }
  sqlite3* db = nullptr;
  // Without the create flag SQLite opens only what exists, even if the file vanishes after the
  // check above.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    setError(error, db ? sqlite3_errmsg(db) : "the store does not open");
    // A failed open usually still leaves a handle that must be closed; closing null does nothing.
    // The message is copied first because it belongs to the handle.
    sqlite3_close(db);
    return nullptr;
  }
  // Opening is lazy: reading the schema tells a database from other bytes.
  if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
    setError(error, sqlite3_errmsg(db));
    sqlite3_close(db);
    return nullptr;
  }
  // Fetches use the model without a null check, so a missing one becomes a model with no entities.
  if (!model) model = ManagedObjectModel::create({});
  return std::make_shared<ManagedObjectContext>(db, path, std::move(model));
}

ManagedObjectContext::ManagedObjectContext(sqlite3* db, std::string path,
                                           std::shared_ptr<const ManagedObjectModel> model)
    : db_(db), path_(std::move(path)), model_(std::move(model)) {}

// sqlite3_close refuses while statements are open, so every path of a fetch that prepared one must
// finalize it.
ManagedObjectContext::~ManagedObjectContext() { sqlite3_close(db_); }

// For the entity "Note" with title, rank and tag, the predicates tag equal to "x" and rank at
// least 3 give SELECT Z_PK, ZTITLE, ZRANK, ZTAG FROM ZNOTE WHERE ZTAG = ? AND ZRANK >= ? ORDER BY
// Z_PK.
std::optional<std::vector<ManagedObject>> ManagedObjectContext::executeFetchRequest(const FetchRequest& request,
                                                                                    std::string* error) {
  const EntityDescription* entity = model_->entityNamed(request.entityName);
  if (!entity) {
    setError(error, "the model has no entity " + request.entityName);
    return std::nullopt;
  }
  // Only names of the model reach the query text; every value is bound.
  std::string sql = "SELECT Z_PK";
  for (const auto& attribute : entity->attributes()) sql += ", " + EntityDescription::columnName(attribute.name);
  sql += " FROM " + entity->tableName();
  // Points into the request, which outlives the call, so no value is copied.
  std::vector<const Json*> bound;
  for (std::size_t i = 0; i < request.predicates.size(); ++i) {
    const auto& predicate = request.predicates[i];
    if (!entity->attributeNamed(predicate.key)) {
      setError(error, "the entity has no attribute " + predicate.key);
      return std::nullopt;
    }
    const bool isNull = predicate.value.is_null();
    sql += (i == 0 ? " WHERE " : " AND ") + EntityDescription::columnName(predicate.key) +
           comparisonText(predicate.comparison, isNull);
    if (!isNull) bound.push_back(&predicate.value);
  }
  sql += " ORDER BY ";
  for (const auto& sort : request.sortDescriptors) {
    if (!entity->attributeNamed(sort.key)) {
      setError(error, "the entity has no attribute " + sort.key);
      return std::nullopt;
    }
    sql += EntityDescription::columnName(sort.key) + (sort.ascending ? " ASC, " : " DESC, ");
  }
  // The row key ends every ordering: it completes the clause when there are no sort descriptors
  // and settles ties, so paging by offset stays consistent.
  sql += "Z_PK";
  if (request.fetchLimit > 0 || request.fetchOffset > 0) sql += " LIMIT ? OFFSET ?";

  // Held to the end because the error message belongs to the connection, and another thread's call
  // could replace it before it is read.
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    setError(error, sqlite3_errmsg(db_));
    return std::nullopt;
  }
  bool ok = true;
  // SQLite numbers parameters from 1.
  int index = 1;
  for (const Json* value : bound) ok = ok && bindValue(statement, index++, *value);
  if (request.fetchLimit > 0 || request.fetchOffset > 0) {
    // SQLite accepts OFFSET only after LIMIT, and a negative limit means none: offset 3 without a
    // limit becomes LIMIT -1 OFFSET 3.
    const sqlite3_int64 limit = request.fetchLimit > 0 ? static_cast<sqlite3_int64>(request.fetchLimit) : -1;
    ok = ok && sqlite3_bind_int64(statement, index++, limit) == SQLITE_OK;
    ok = ok && sqlite3_bind_int64(statement, index++, static_cast<sqlite3_int64>(request.fetchOffset)) == SQLITE_OK;
  }
  if (!ok) {
    sqlite3_finalize(statement);
    setError(error, "a predicate's value is neither a text nor a number");
    return std::nullopt;
  }
  std::vector<ManagedObject> objects;
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    Json values = Json::object();
    const auto& attributes = entity->attributes();
    // Column 0 is the row key, so attribute i sits in column i + 1, matching the order of the
    // SELECT list.
    for (std::size_t i = 0; i < attributes.size(); ++i)
      values[attributes[i].name] = columnValue(statement, static_cast<int>(i) + 1, attributes[i].type);
    objects.emplace_back(entity->name(), sqlite3_column_int64(statement, 0), std::move(values));
  }
  // The loop also ends on errors such as a busy or damaged file; rows already read are then
  // dropped, not returned as a partial answer.
  if (step != SQLITE_DONE) {
    setError(error, sqlite3_errmsg(db_));
    sqlite3_finalize(statement);
    return std::nullopt;
  }
  sqlite3_finalize(statement);
  return objects;
}

}  // namespace platform::store
