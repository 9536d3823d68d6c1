#pragma once
// JSON text to objects and back.
//
// Texts come from pages, servers and packages, so nesting is bounded: a text
// or an object nested deeper than the depth limit (a setting, 512 levels by
// default) is refused like malformed JSON, with a log line naming the limit.
// Every later copy and write of a parsed value then stays within the stack.
// Any thread.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class KVJsonParser {
 public:
  // Any top-level JSON value (fragments allowed); nothing when the text is
  // missing, not valid JSON or nested past the depth limit.
  static std::optional<platform::Json> objectFromJsonString(const std::optional<std::string>& text);
  // Compact JSON text; nothing unless the top level is an array or a
  // dictionary, and nothing for an object nested deeper than twice
  // platform::value::kMaxJsonDepth (parsed values and what wraps them pass).
  static std::optional<std::string> stringWithObject(const platform::Json& object);

  // The deepest nesting of arrays and dictionaries accepted (default 512, at
  // most platform::value::kMaxJsonDepth).
  static void setMaxNestingDepth(int depth);
  static int maxNestingDepth();
};
