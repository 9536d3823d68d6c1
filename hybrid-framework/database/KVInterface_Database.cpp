/*
 * Creates the database object over its core and turns JSON column lists into a table description.
 * readPairs checks each element and converts its type number to an int, and
 * createDataSourceWithTableName gives up on the whole description when either list is malformed.
 */
#include "hybrid-framework/database/KVInterface_Database.h"

#include <cstdint>

namespace {

// The pairs of one array, or false when an element is not {"column": text, "type": number}.
bool readPairs(const platform::Json& array, KVColumnTypePairs& out) {
  if (array.is_null()) return true;  // no columns
  if (!array.is_array()) return false;
  for (const auto& element : array) {
    if (!element.is_object()) return false;
    auto column = element.find("column");
    auto type = element.find("type");
    if (column == element.end() || !column->is_string() || type == element.end() || !type->is_number()) return false;
    // It stays -1 when the number does not fit an int. The pair is still accepted, but
    // columnTypeInTable() has no name for it.
    int t = -1;  // a number no type has
    if (type->is_number_float()) {
      double d = type->get<double>();
      // The range is checked before the cast, which is undefined for values outside int. 2.9
      // becomes 2; a NaN fails both comparisons and leaves -1.
      if (d > -2147483648.0 && d < 2147483648.0) t = static_cast<int>(d);
    } else if (type->is_number_unsigned()) {
      auto u = type->get<std::uint64_t>();
      // Without this limit 4294967298 would typically be cut down to 2 and pass for a text column.
      if (u <= 0x7FFFFFFFu) t = static_cast<int>(u);
    } else {
      auto i = type->get<std::int64_t>();
      if (i >= INT32_MIN && i <= INT32_MAX) t = static_cast<int>(i);
    }
    out.push_back(KVColumnTypePair::create(column->get<std::string>(), t));
  }
  return true;
}

}  // namespace

std::shared_ptr<KVInterface_Database> KVInterface_Database::initWithPath(const std::string& dbPath,
                                                                         const std::string& dbName) {
  return std::shared_ptr<KVInterface_Database>(new KVInterface_Database(KVDataBaseCore::initWithPath(dbPath, dbName)));
}

std::shared_ptr<KVDatabaseDataSource> KVInterface_Database::createDataSourceWithTableName(const std::string& tableName,
                                                                                         const platform::Json& keys,
                                                                                         const platform::Json& keys2) {
  KVColumnTypePairs keyPairs, valuePairs;
  // A failed read may leave some pairs in its vector; they are dropped with it. A JSON null counts
  // as an empty list, not as a failure.
  if (!readPairs(keys, keyPairs) || !readPairs(keys2, valuePairs)) return nullptr;
  return KVDatabaseDataSource::create(tableName, keyPairs, valuePairs);
}
