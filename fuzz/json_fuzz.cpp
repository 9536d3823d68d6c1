// JSON texts from pages and servers: the parser facade and the platform's
// reader, then everything that copies, writes or describes what they accept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hybrid-framework/parser/KVInterface_Parser.h"
#include "hybrid-framework/parser/KVJsonParser.h"
#include "platform/foundation/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto parsed = KVJsonParser::objectFromJsonString(text)) {
    platform::Json copy = *parsed;
    if (auto written = KVJsonParser::stringWithObject(copy)) {
      // What was written reads back as the same value.
      auto again = KVJsonParser::objectFromJsonString(*written);
      if (!again || *again != copy) __builtin_trap();
    }
    (void)KVInterface_Parser::stringWithObject(platform::Json{{"data", copy}});
    (void)platform::value::stringValue(copy);
  }
  if (auto parsed = platform::value::parseJson(text)) {
    (void)platform::value::toJsonString(*parsed);
    (void)platform::value::toJsonString(*parsed, {true, true});
    (void)platform::value::description(*parsed);
    (void)platform::value::getArray(*parsed, "files");
    (void)platform::value::getText(*parsed, "pluginVersion");
  }
  return 0;
}
