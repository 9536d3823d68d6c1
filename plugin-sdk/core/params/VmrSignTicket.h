#pragma once
// The signatures that prove a request comes from the logged-in user or from
// the message-center client. One object carries one time stamp, taken when it
// is created (milliseconds since 1970 as a whole decimal number); every
// signature it makes uses it, and callers send it beside the signature.
// Signatures and the secrets they come from are never logged.
#include <memory>
#include <string>

class VmrSignTicket {
 public:
  static std::shared_ptr<VmrSignTicket> create();

  const std::string& timestamp() const { return timestamp_; }
  // Base64 of HMAC-SHA1(key = the session secret, text = ticket + time stamp);
  // "" while the host holds no ticket or no session secret.
  std::string getSignTicket() const;
  // Base64 of HMAC-SHA1(key = the message-center signing key, text =
  // "pushAppId=<app id>&timestamp=<time stamp>&mcSecret=<secret>"); "" while
  // the message-center secret is empty. A missing app id counts as "".
  std::string getMcSign() const;

 private:
  explicit VmrSignTicket(std::string timestamp) : timestamp_(std::move(timestamp)) {}
  std::string timestamp_;
};
