#pragma once
// The shell's small helpers. For now the application's version text.
#include <string>

class JQCommTools {
 public:
  // The main bundle's "CFBundleShortVersionString" ("" without one).
  static std::string getCurVersion();
};
