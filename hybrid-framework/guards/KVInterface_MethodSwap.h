#pragma once
// The crash guards' facade: what start-up calls to make collection access
// total for the whole process (see KVFoundationSecurity.h).
class KVInterface_MethodSwap {
 public:
  static void swapMethod();
};
