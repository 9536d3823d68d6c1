/*
 * Forwards JSON parsing and writing to KVJsonParser, adding a callback form that reports its
 * outcome as a status number.
 */
#include "hybrid-framework/parser/KVInterface_Parser.h"

#include "hybrid-framework/parser/KVJsonParser.h"

std::optional<platform::Json> KVInterface_Parser::parseJSONString(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  return KVJsonParser::objectFromJsonString(text);
}

void KVInterface_Parser::parseJSONString(const platform::Json& arguments, const ParseCallback& callBack) {
  if (!callBack) return;
  std::optional<platform::Json> parsed;
  if (arguments.is_array() && !arguments.empty() && arguments[0].is_string())
    parsed = parseJSONString(arguments[0].get<std::string>());
  // A missing argument, a non-text element and a refused text all end here; the text "null" parses
  // to a value and gets status 0.
  if (!parsed) {
    callBack(std::nullopt, 1);
    return;
  }
  callBack(platform::Json{{"data", *parsed}}, 0);
}

std::optional<std::string> KVInterface_Parser::stringWithObject(const platform::Json& object) {
  return KVJsonParser::stringWithObject(object);
}
