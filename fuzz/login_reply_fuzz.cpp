// The account server's answer to a sign-in, as the shell's login screen
// reads it, for the agent number the seeds use.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/login/LoginReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string message;
  (void)LoginReply::read(text, "A1001", message);
  return 0;
}
