/*
 * Reads the rows of one query through a single query handle, which create() makes and close() or
 * the destructor releases. Each read passes its column to the handle and so concerns the row that
 * is current there; next() moves to a further one. Once the handle is null, the reads answer a
 * fixed value instead of calling the wrapper. Texts are converted from UTF-16 to UTF-8 on the way
 * out, and blobs are copied.
 */
#include "hybrid-framework/database/KVDataBaseResultSet.h"

#include <algorithm>
#include <climits>

#include "hybrid-framework/core/base/KVCharCode.h"

using namespace _jq_kv;

// The set is handed out even when no handle could be made; it then behaves like a closed one.
std::shared_ptr<KVDataBaseResultSet> KVDataBaseResultSet::create() {
  std::shared_ptr<KVDataBaseResultSet> set(new KVDataBaseResultSet());
  set->queryHandle_ = KVDBCreateQueryHandle();
  return set;
}

KVDataBaseResultSet::~KVDataBaseResultSet() { close(); }

// A stored -1 reads the same as a missing handle; getQueryHandle() tells the two apart.
int KVDataBaseResultSet::getIntValue(int column) const {
  return queryHandle_ ? KVDBResultSetGetIntValue(queryHandle_, column) : -1;
}

long long KVDataBaseResultSet::getInt64Value(int column) const {
  return queryHandle_ ? KVDBResultSetGetInt64Value(queryHandle_, column) : -1;
}

double KVDataBaseResultSet::getDoubleValue(int column) const {
  return queryHandle_ ? KVDBResultSetGetDoubleValue(queryHandle_, column) : -1.0;
}

// A NULL column gives an empty string inside the optional, so nullopt means only that there is no
// handle.
std::optional<std::string> KVDataBaseResultSet::getStringValue(int column) const {
  std::string text;
  if (!readStringValue(column, text)) return std::nullopt;
  return text;
}

bool KVDataBaseResultSet::readStringValue(int column, std::string& text) const {
  if (!queryHandle_) return false;
  KVInt32 count = 0;
  const KVChar* units = KVDBResultSetGetTextUnits(queryHandle_, column, &count);
  text.clear();
  if (!units || count > INT_MAX / 3 - 1) return true;
  // Converted where SQLite keeps the units, through a scratch area of the
  // thread, so that the text is allocated once at its size; as
  // KVString::ToUtf8, a text that is not UTF-16 reads as empty.
  thread_local std::string scratch;
  // One UTF-16 unit needs at most 3 UTF-8 bytes (a surrogate pair takes 4 for two units), so 5
  // units get 16 bytes. The count check above keeps this size within the KVInt32 it is cast to
  // below.
  const auto room = static_cast<std::size_t>(count) * 3 + 1;
  if (scratch.size() < room) scratch.resize(room);
  const KVInt32 bytes = KVCharCode::UnicodeToUtf8(units, count, scratch.data(), static_cast<KVInt32>(room));
  if (bytes > 0) text.assign(scratch.data(), static_cast<std::size_t>(bytes));
  if (scratch.size() > 64 * 1024) std::string().swap(scratch);  // no long text's area kept
  return true;
}

// Asks for the size with a null buffer first, then copies into a buffer of that size; a second
// size that differs gives empty data. Of a 10-byte blob, length 4 keeps the first 4 bytes, 0 none
// and -1 all 10.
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

// The handle is set to null after its release, so a second close, or the destructor after a close,
// releases nothing.
void KVDataBaseResultSet::close() {
  if (!queryHandle_) return;
  KVDBReleaseQueryHandle(queryHandle_);
  queryHandle_ = nullptr;
}
