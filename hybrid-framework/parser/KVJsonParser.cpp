#include "hybrid-framework/parser/KVJsonParser.h"

std::optional<platform::Json> KVJsonParser::objectFromJsonString(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  platform::Json value = platform::Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<std::string> KVJsonParser::stringWithObject(const platform::Json& object) {
  if (!object.is_array() && !object.is_object()) return std::nullopt;
  try {
    return object.dump(-1, ' ', /*ensure_ascii=*/false, platform::Json::error_handler_t::strict);
  } catch (const platform::Json::exception&) {
    return std::nullopt;  // a text that is not UTF-8
  }
}
