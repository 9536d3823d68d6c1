#pragma once
// The claim lookup of the second-level menu: a GET of the lookup address
// under the pocket base address, whose JSON reply carries the value the
// claim page address is made with.
//
// The value is percent-encoded as one component before it goes into the
// address, so "/", "?", "&", "#" or "@" in it cannot change where the page
// is; and both the lookup and the claim page go over https to the pocket
// host only: a redirect elsewhere is not followed (the lookup fails), and a
// claim page address that is not on that host is refused.
//
// Main thread; the lookup does not block it.
#include <functional>
#include <optional>
#include <string>

class ClaimLookup {
 public:
  // The value, or "" when the request fails, the reply is not a JSON object,
  // its value is not a text, or the lookup would leave https to the pocket
  // host. The completion runs on the main queue.
  static void lookUp(std::function<void(const std::string& value)> completion);
  // The pocket base address followed by the lookup path, percent-escaped as UTF-8.
  static std::string lookupAddress();
  // The claim page address made with the value; none when it would not be
  // https on the pocket host.
  static std::optional<std::string> claimPageAddress(const std::string& value);
  // Whether an address is https on the pocket base address's host and port.
  static bool isOnPocketHost(const std::string& address);
};
