#pragma once
// The keyed archiver: a value (ArchiveValue) to bytes and back, as a binary
// property list with an object table.
//
// Layout of an archive (a dictionary):
//   "$archiver" "KeyedArchiver", "$version" 1,
//   "$top"      {"root": UID of the root object},
//   "$objects"  the object table; entry 0 is the text "$null" (the null value).
// Texts, integers, reals, booleans and data stand in the table as they are
// (equal texts once).
// A collection is a dictionary {"$class": UID of its class entry,
// "objects": [UIDs of its items], and for dictionaries "keys": [UIDs of texts]};
// a record is {"$class": UID of its class entry, then each field key with the
// UID of its value}; a class entry is {"$classname": "Array" | "Set" |
// "Dictionary" | the record's class}.
//
// Reading trusts nothing in the bytes: a reference outside the table, a
// collection or record that contains itself or is referenced twice, a class
// that is neither one of the three collections nor a record class the caller
// names, an entry of the wrong type where a collection, key or class is
// expected, or nesting deeper than kMaxDepth refuses the whole archive.
// Nothing throws; safe from any thread.
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Types.h"

namespace platform {

enum class ArchiveError {
  None,
  NotAnArchive,   // not a property list, or not laid out as above
  BadReference,   // a UID outside the object table, or a collection referenced twice
  Cycle,          // a collection that contains itself
  UnknownClass,   // a class entry naming no class the reader accepts
  WrongType,      // an entry of the wrong type where a collection, key or class was expected
  TooDeep,        // nesting deeper than kMaxDepth
};

class KeyedArchiver {
 public:
  static constexpr int kMaxDepth = 256;

  // The archive; empty for a value that cannot be archived (a text or
  // dictionary key holding a NUL character, a record whose class is empty,
  // starts with "$" or is one of the collections', a record field key that is
  // empty or starts with "$", nesting deeper than kMaxDepth).
  static std::optional<Data> archivedDataWithRootObject(const ArchiveValue& root);

  // The root object; empty, with the reason in `error`, when the bytes are
  // not a sound archive. Records are read only of the classes named.
  static std::optional<ArchiveValue> unarchiveObjectWithData(const Data& data, ArchiveError* error = nullptr);
  static std::optional<ArchiveValue> unarchiveObjectWithData(const Data& data, const std::set<std::string>& recordClasses,
                                                             ArchiveError* error = nullptr);

  // A short English description of an error, for log lines.
  static const char* describe(ArchiveError error);
};

}  // namespace platform
