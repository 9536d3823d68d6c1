/*
 * Builds table descriptions: a name plus key and value columns, each pairing a column name with a
 * numeric type that columnTypeInTable() turns into SQL.
 */
#include "hybrid-framework/database/KVDatabaseDataSource.h"

std::shared_ptr<KVColumnTypePair> KVColumnTypePair::create() { return create("unknown_init", 2); }

std::shared_ptr<KVColumnTypePair> KVColumnTypePair::create(std::string column, int type) {
  return std::shared_ptr<KVColumnTypePair>(new KVColumnTypePair(std::move(column), type));
}

// Type numbers are not checked when a pair is made, so an unknown one, such as -1, shows up only
// here as nullopt.
std::optional<std::string> KVColumnTypePair::columnTypeInTable() const {
  switch (type_) {
    case 0:
      return "int";
    case 1:
      return "double";
    case 2:
    case 3:
    case 5:
      return "text";
    case 4:
      return "bool";
    default:
      return std::nullopt;
  }
}

// Null pairs are skipped, so later ones move up: {a, null, b} becomes {a, b}.
std::shared_ptr<KVDatabaseDataSource> KVDatabaseDataSource::create(std::string tableName, const KVColumnTypePairs& keys,
                                                                   const KVColumnTypePairs& values) {
  std::shared_ptr<KVDatabaseDataSource> source(new KVDatabaseDataSource());
  source->tableName_ = std::move(tableName);
  // Copies of the pairs, so later changes to the caller's pairs do not reach the source.
  for (const auto& k : keys)
    if (k) source->keys_.push_back(KVColumnTypePair::create(k->column(), k->type()));
  for (const auto& v : values)
    if (v) source->values_.push_back(KVColumnTypePair::create(v->column(), v->type()));
  return source;
}
