/*
 * Binds one JSON value to an SQLite parameter by its type.
 */
#include "platform/store/StoreValues.h"

#include <sqlite3.h>

namespace platform::store {

bool bindValue(sqlite3_stmt* statement, int index, const Json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // SQLITE_TRANSIENT makes SQLite copy the text, so the value need not outlive the call.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
  }
  // Must precede the general number test, which integers also pass: as a double, 9007199254740993
  // would lose its last digit.
  if (value.is_number_integer()) return sqlite3_bind_int64(statement, index, value.get<std::int64_t>()) == SQLITE_OK;
  if (value.is_number()) return sqlite3_bind_double(statement, index, value.get<double>()) == SQLITE_OK;
  if (value.is_boolean()) return sqlite3_bind_int(statement, index, value.get<bool>() ? 1 : 0) == SQLITE_OK;
  if (value.is_null()) return sqlite3_bind_null(statement, index) == SQLITE_OK;
  return false;
}

}  // namespace platform::store
