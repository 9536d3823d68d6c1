#pragma once
// Cutting a text to a number of UTF-16 units (the platform's character
// count) at a whole character: a cut that would split a surrogate pair keeps
// one unit less. No ellipsis.
#include <cstddef>
#include <string>

class VmrTextCut {
 public:
  static std::string prefix(const std::string& text, std::size_t units);
};
