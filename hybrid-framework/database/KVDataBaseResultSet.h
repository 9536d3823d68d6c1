#pragma once
// The rows of one query, read through a query handle of the SQLite wrapper.
// Columns are 0-based; reads apply to the current row. Destroying the result
// set closes it.
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/core/db/KVDBInterface.h"
#include "platform/foundation/Types.h"

class KVDataBaseResultSet {
 public:
  // A result set with a fresh query handle (null when it cannot be made).
  static std::shared_ptr<KVDataBaseResultSet> create();
  ~KVDataBaseResultSet();
  KVDataBaseResultSet(const KVDataBaseResultSet&) = delete;
  KVDataBaseResultSet& operator=(const KVDataBaseResultSet&) = delete;

  // The query handle; null after close.
  _jq_kv::KVDBQueryHandle getQueryHandle() const { return queryHandle_; }

  int getIntValue(int column) const;           // -1 without a query handle
  long long getInt64Value(int column) const;   // -1 without a query handle
  double getDoubleValue(int column) const;     // -1.0 without a query handle
  // The column's text; empty for NULL; nothing without a query handle.
  std::optional<std::string> getStringValue(int column) const;
  // The same into `text` (its storage reused): false, and `text` left as it
  // was, without a query handle.
  bool readStringValue(int column, std::string& text) const;
  // The column's bytes, at most `length` of them (all when length < 0); empty
  // for NULL; nothing without a query handle.
  std::optional<platform::Data> getBlobValue(int column, int length = -1) const;
  // The index of the column of that name (case-sensitive), -1 when absent.
  int getColumnIndexByKey(const std::string& name) const;
  int getColumnCount() const;                  // -1 without a query handle
  // The number of rows; the first row is current afterwards (the query runs again).
  int getRowCount() const;                     // -1 without a query handle
  // Whether a further row became current.
  bool next();
  // Releases the query handle; later reads answer their empty values.
  void close();

 private:
  KVDataBaseResultSet() = default;
  _jq_kv::KVDBQueryHandle queryHandle_ = nullptr;
};
