/*
 * Looks up the version text in the main bundle and gives an empty string when the value is not a
 * string.
 */
#include "shell/tools/JQCommTools.h"

#include "platform/foundation/Bundle.h"

std::string JQCommTools::getCurVersion() {
  auto bundle = platform::Bundle::mainBundle();
  auto version = bundle ? bundle->objectForInfoDictionaryKey("CFBundleShortVersionString") : std::nullopt;
  return version && version->is_string() ? version->get<std::string>() : std::string();
}
