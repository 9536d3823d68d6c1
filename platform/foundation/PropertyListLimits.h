#pragma once
// What property-list bytes must hold before libplist reads them. libplist
// parses, copies, writes and frees nesting by recursion, reads every key
// with a call that asserts on a NUL character inside it, and copies an
// object of a binary list once for each reference to it; so a damaged or
// hostile file could crash the process or take memory far beyond its size.
// The check walks the bytes without recursion and refuses:
// - nesting of arrays and dictionaries deeper than kMaxNestingDepth;
// - a NUL character in an XML list (no writer of property lists puts one
//   there) and, in a binary list, a dictionary key holding one or running
//   past the objects;
// - a binary list that is not well formed where the walk reads it (trailer,
//   offset table, object headers and references out of range, a cycle) or
//   whose objects, each counted once per reference, outnumber its bytes
//   (what shared references make of a small file).
// Only what no honest writer produces is refused.
#include <string>

#include "platform/foundation/Types.h"

namespace platform::plist {

inline constexpr int kMaxNestingDepth = 512;

// Empty when libplist may read the bytes, else what they break (a text
// naming the limit, never the content).
std::string limitBrokenBy(const Data& bytes);

}  // namespace platform::plist
