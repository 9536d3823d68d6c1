#pragma once
// The SDK's secrets and keys that are settings of the build rather than of
// the code: the scramble key of the stored login values, the message-center
// signing key shared with the message-center server, and the initialisation
// vector of the encrypted requests shared with the SDK's servers. The values
// here are development values that the local stand-in servers share; a
// release build supplies its own through setCurrent.
//
// Never logged and never written to a file. Safe from any thread; the test
// reset puts the development values back.
#include <string>

struct VmrSettings {
  // Scrambles the login values; only its first UTF-16 unit takes part (20 ASCII characters).
  std::string scrambleKey = "0582379461!#%&*+-=?@";
  // HMAC-SHA1 key of the message-center signature (14 ASCII characters).
  std::string messageCenterSignKey = "vmrMcSign#2026";
  // AES-128 CBC initialisation vector of the encrypted requests (16 ASCII characters).
  std::string aesIV = "vmr*iv#dev-2026!";

  static VmrSettings current();
  static void setCurrent(const VmrSettings& settings);
};
