/*
 * Counts and cuts in UTF-16 but takes and returns UTF-8; a text that already fits comes back byte
 * for byte.
 */
#include "plugin-sdk/plugin-center/tiles/VmrTextCut.h"

#include "platform/foundation/Text.h"

std::string VmrTextCut::prefix(const std::string& text, std::size_t units) {
  const std::u16string wide = platform::text::utf8ToUtf16Lossy(text);
  if (units >= wide.size()) return text;
  // "a😀" cut at 2 would end on the high half 0xD83D, so units drops to 1 and "a" remains.
  if (units > 0 && wide[units - 1] >= 0xD800 && wide[units - 1] <= 0xDBFF) --units;
  return platform::text::utf16ToUtf8(std::u16string_view(wide).substr(0, units));
}
