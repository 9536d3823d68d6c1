#pragma once
// Collection operations on arrays and dictionaries (platform::Json) with the
// platform's semantics, and the process-wide crash guards that make them total.
//
// Without the guards these behave as the platform's collections do: reading
// an index outside the bounds, exchanging with one, adding a missing element,
// or storing a missing value or key raises (std::out_of_range or
// std::invalid_argument; applied to a value that is not an array or a
// dictionary, std::invalid_argument too).
//
// After swapMethod() the guarded forms hold for the whole process:
// - objectAtIndex outside the bounds (or on a non-array) yields nothing;
// - exchangeObjectAtIndex with an index outside the bounds changes nothing;
// - addObject of a missing element is ignored;
// - setObject with a missing value or key is ignored.
// Other access (operator[], insertion at an index, removal) is not guarded.
//
// Installing is meant for start-up, before other threads use collections; it
// is idempotent (a second call leaves the guards installed).
#include <cstddef>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class KVFoundationSecurity {
 public:
  // Installs the guards for the process.
  static void swapMethod();
  static bool isSwapped();

  static std::optional<platform::Json> objectAtIndex(const platform::Json& array, std::size_t index);
  static void exchangeObjectAtIndex(platform::Json& array, std::size_t index, std::size_t otherIndex);
  // A missing element is std::nullopt; a JSON null is an element like any other.
  static void addObject(platform::Json& array, const std::optional<platform::Json>& object);
  static void setObject(platform::Json& dictionary, const std::optional<platform::Json>& object,
                        const std::optional<std::string>& key);
};
