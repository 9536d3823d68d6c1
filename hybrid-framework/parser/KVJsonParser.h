#pragma once
// JSON text to objects and back.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class KVJsonParser {
 public:
  // Any top-level JSON value (fragments allowed); nothing when the text is
  // missing or not valid JSON.
  static std::optional<platform::Json> objectFromJsonString(const std::optional<std::string>& text);
  // Compact JSON text; nothing unless the top level is an array or a dictionary.
  static std::optional<std::string> stringWithObject(const platform::Json& object);
};
