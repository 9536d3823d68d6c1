#pragma once
// The description of one table: its name and the columns of its key and of
// its values, each with a column type.
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Column types: 0 int, 1 double, 2, 3 and 5 text, 4 bool.
class KVColumnTypePair {
 public:
  // Column "unknown_init", type 2.
  static std::shared_ptr<KVColumnTypePair> create();
  static std::shared_ptr<KVColumnTypePair> create(std::string column, int type);

  const std::string& column() const { return column_; }
  void setColumn(std::string column) { column_ = std::move(column); }
  int type() const { return type_; }
  void setType(int type) { type_ = type; }

  // The SQL name of the column's type ("int", "double", "text", "bool"),
  // nothing for an unknown type.
  std::optional<std::string> columnTypeInTable() const;

 private:
  KVColumnTypePair(std::string column, int type) : column_(std::move(column)), type_(type) {}
  std::string column_;
  int type_;
};

using KVColumnTypePairs = std::vector<std::shared_ptr<KVColumnTypePair>>;

class KVDatabaseDataSource {
 public:
  // The arrays are copied.
  static std::shared_ptr<KVDatabaseDataSource> create(std::string tableName, const KVColumnTypePairs& keys,
                                                      const KVColumnTypePairs& values);

  const std::string& tableName() const { return tableName_; }
  void setTableName(std::string name) { tableName_ = std::move(name); }
  KVColumnTypePairs& keyConfigureArray() { return keys_; }
  const KVColumnTypePairs& keyConfigureArray() const { return keys_; }
  KVColumnTypePairs& valueConfigureArray() { return values_; }
  const KVColumnTypePairs& valueConfigureArray() const { return values_; }

 private:
  KVDatabaseDataSource() = default;
  std::string tableName_;
  KVColumnTypePairs keys_;
  KVColumnTypePairs values_;
};
