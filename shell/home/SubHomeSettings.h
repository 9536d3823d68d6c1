#pragma once
// The settings of the second-level menu page: the pocket base address (its
// pages, the claim lookup and the claim page are under it, and only its host
// is trusted for the lookup and the claim page), the subscription address
// pattern, and the constant the subscription link's digest is made with.
// The constant is the peer's and is never logged or shown.
//
// Process-wide; tests reset it.
#include <string>

struct SubHomeSettings {
  // https://host[:port], without a trailing "/".
  std::string pocketBaseAddress = "https://pocket.agent-app.invalid";
  // The user id and then the digest, each in place of one "%@".
  std::string subscriptionAddressPattern = "https://subscribe.agent-app.invalid/lanshe/index.html?userId=%@&sign=%@";
  std::string subscriptionConstant = "lanshe#2016@sub";

  static SubHomeSettings current();
  static void setCurrent(const SubHomeSettings& settings);
};
