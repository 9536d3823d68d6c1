#include "hybrid-framework/bridge/KVScript.h"

namespace kv_script {

std::string escapeForSingleQuotes(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '\'': out += "\\'"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      default: break;
    }
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8.
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
      const unsigned char last = static_cast<unsigned char>(text[i + 2]);
      if (last == 0xA8 || last == 0xA9) {
        out += last == 0xA8 ? "\\u2028" : "\\u2029";
        i += 2;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  return out;
}

std::string resultScript(bool isAction, const std::string& callbackID, const std::optional<std::string>& result,
                         int status) {
  const std::string id = escapeForSingleQuotes(callbackID);
  const std::string tail = result ? "'" + escapeForSingleQuotes(*result) + "')" : std::string("null)");
  if (isAction) {
    const int flag = status == 0 ? 1 : 0;
    return "javascript:adapter.callback('" + id + "'," + std::to_string(flag) + ", " + tail;
  }
  return "javascript:Tessarin._callback('" + id + "', " + std::to_string(status) + ", " + tail;
}

}  // namespace kv_script
