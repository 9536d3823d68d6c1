#pragma once
// Values of the object store's files as SQLite holds them.
#include "platform/foundation/Types.h"

struct sqlite3_stmt;

namespace platform::store {

// Binds a text, an integer, a real, a boolean (as 1 or 0) or null to a
// statement's parameter; NO for arrays and objects, or when SQLite refuses.
bool bindValue(sqlite3_stmt* statement, int index, const Json& value);

}  // namespace platform::store
