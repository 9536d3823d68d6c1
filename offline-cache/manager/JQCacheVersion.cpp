/*
 * Orders two dotted version texts by taking one component from each side per round and stopping at
 * the first pair that differs.
 */
#include "offline-cache/manager/JQCacheVersion.h"

#include <algorithm>

namespace {

bool isNumber(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits of any length, without overflow: fewer significant digits is smaller.
int compareNumbers(std::string_view a, std::string_view b) {
  // For "000" the search finds nothing and returns the largest size; the min turns that into the
  // text's length, leaving an empty text that equals any other zero.
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

// The next component of `version` from `pos` (advanced past its dot); "0" once used up.
std::string_view nextComponent(std::string_view version, std::size_t& pos) {
  if (pos > version.size()) return "0";
  const std::size_t dot = version.find('.', pos);
  const std::size_t end = dot == std::string_view::npos ? version.size() : dot;
  std::string_view part = version.substr(pos, end - pos);
  // Stepping past the end marks the text as used up: "1" leaves 2, beyond its size of 1, while
  // "1." leaves 2, equal to its size, and so yields one more, empty component.
  pos = end + 1;
  return part;
}

}  // namespace

int JQCacheVersion::compare(std::string_view a, std::string_view b) {
  std::size_t pa = 0, pb = 0;
  while (pa <= a.size() || pb <= b.size()) {
    const std::string_view ca = nextComponent(a, pa);
    const std::string_view cb = nextComponent(b, pb);
    int order;
    if (isNumber(ca) && isNumber(cb))
      order = compareNumbers(ca, cb);
    else
      order = ca.compare(cb) < 0 ? -1 : ca.compare(cb) > 0 ? 1 : 0;
    if (order != 0) return order;
  }
  return 0;
}
