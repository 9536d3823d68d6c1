#include "hybrid-framework/parser/KVJsonParser.h"

#include <algorithm>
#include <atomic>

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"

namespace {
constexpr int kDefaultMaxDepth = 512;
// Writing recurses once per level. Values come from parsed texts (within the
// parser's limit) and the few levels answers wrap around them; deeper ones are
// refused before they reach the writer.
constexpr int kMaxWriteDepth = 2 * platform::value::kMaxJsonDepth;
std::atomic<int> gMaxDepth{kDefaultMaxDepth};

void logTooDeep(const char* what, int limit) {
  APP_LOG_WARNING("hybrid", std::string(what) + " refused: nested deeper than the limit of " + std::to_string(limit) +
                        " levels");
}
}  // namespace

void KVJsonParser::setMaxNestingDepth(int depth) {
  static bool registered = [] {
    platform::ProcessServices::add([] { gMaxDepth = kDefaultMaxDepth; });
    return true;
  }();
  (void)registered;
  gMaxDepth = std::clamp(depth, 1, platform::value::kMaxJsonDepth);
}

int KVJsonParser::maxNestingDepth() { return gMaxDepth; }

std::optional<platform::Json> KVJsonParser::objectFromJsonString(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const int limit = gMaxDepth.load();
  if (!platform::value::nestingWithin(*text, limit)) {
    logTooDeep("JSON text", limit);
    return std::nullopt;
  }
  try {
    platform::Json value = platform::Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;  // out of memory; the parser itself is asked not to throw
  }
}

std::optional<std::string> KVJsonParser::stringWithObject(const platform::Json& object) {
  if (!object.is_array() && !object.is_object()) return std::nullopt;
  if (!platform::value::valueNestingWithin(object, kMaxWriteDepth)) {
    logTooDeep("JSON object", kMaxWriteDepth);
    return std::nullopt;
  }
  try {
    return object.dump(-1, ' ', /*ensure_ascii=*/false, platform::Json::error_handler_t::strict);
  } catch (const std::exception&) {
    return std::nullopt;  // a text that is not UTF-8
  }
}
