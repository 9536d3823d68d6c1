#pragma once
// Comparing app versions ("1.10", "2.0.3"): component by component between
// the dots, numerically where both components are numbers, so "1.10" is
// newer than "1.9"; a missing component counts as 0 ("1" equals "1.0"); a
// component that is not a number compares with the other as text.
#include <string_view>

class JQCacheVersion {
 public:
  // Negative, zero or positive as `a` is older than, equal to or newer than `b`.
  static int compare(std::string_view a, std::string_view b);
  static bool isNewer(std::string_view a, std::string_view b) { return compare(a, b) > 0; }
};
