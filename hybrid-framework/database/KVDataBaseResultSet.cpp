#include "hybrid-framework/database/KVDataBaseResultSet.h"

#include <algorithm>

using namespace _jq_kv;

std::shared_ptr<KVDataBaseResultSet> KVDataBaseResultSet::create() {
  std::shared_ptr<KVDataBaseResultSet> set(new KVDataBaseResultSet());
  set->queryHandle_ = KVDBCreateQueryHandle();
  return set;
}

KVDataBaseResultSet::~KVDataBaseResultSet() { close(); }

int KVDataBaseResultSet::getIntValue(int column) const {
  return queryHandle_ ? KVDBResultSetGetIntValue(queryHandle_, column) : -1;
}

long long KVDataBaseResultSet::getInt64Value(int column) const {
  return queryHandle_ ? KVDBResultSetGetInt64Value(queryHandle_, column) : -1;
}

double KVDataBaseResultSet::getDoubleValue(int column) const {
  return queryHandle_ ? KVDBResultSetGetDoubleValue(queryHandle_, column) : -1.0;
}

std::optional<std::string> KVDataBaseResultSet::getStringValue(int column) const {
  if (!queryHandle_) return std::nullopt;
  KVString text;
  KVDBResultSetGetStringValue(queryHandle_, column, text);
  return text.ToUtf8();
}

std::optional<platform::Data> KVDataBaseResultSet::getBlobValue(int column, int length) const {
  if (!queryHandle_) return std::nullopt;
  KVInt32 size = 0;
  KVDBResultSetGetBlobValue(queryHandle_, column, nullptr, &size);
  if (size <= 0) return platform::Data();
  platform::Data bytes(static_cast<std::size_t>(size));
  KVInt32 copied = size;
  KVDBResultSetGetBlobValue(queryHandle_, column, bytes.data(), &copied);
  if (copied != size) return platform::Data();
  if (length >= 0) bytes.resize(std::min(bytes.size(), static_cast<std::size_t>(length)));
  return bytes;
}

int KVDataBaseResultSet::getColumnIndexByKey(const std::string& name) const {
  return queryHandle_ ? KVDBResultSetGetColumnIndexByKey(queryHandle_, name.c_str()) : -1;
}

int KVDataBaseResultSet::getColumnCount() const {
  return queryHandle_ ? KVDBResultSetGetColumnCount(queryHandle_) : -1;
}

int KVDataBaseResultSet::getRowCount() const {
  return queryHandle_ ? KVDBResultSetGetRowCount(queryHandle_) : -1;
}

bool KVDataBaseResultSet::next() { return queryHandle_ && KVDBResultSetNext(queryHandle_) == 1; }

void KVDataBaseResultSet::close() {
  if (!queryHandle_) return;
  KVDBReleaseQueryHandle(queryHandle_);
  queryHandle_ = nullptr;
}
