#pragma once
// The public face of the JSON parser.
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class KVInterface_Parser {
 public:
  using ParseCallback = std::function<void(const std::optional<platform::Json>& result, int status)>;

  // Nothing for an empty or missing text, otherwise as the parser.
  static std::optional<platform::Json> parseJSONString(const std::optional<std::string>& text);
  // Parses element 0 of `arguments` (a text): {"data": object} with status 0,
  // or nothing with status 1.
  static void parseJSONString(const platform::Json& arguments, const ParseCallback& callBack);
  static std::optional<std::string> stringWithObject(const platform::Json& object);
};
