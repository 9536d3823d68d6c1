#pragma once
// The encrypted user-principal request (action 13, "getuserprincipalbysign").
// Each call of getPostData draws a new random key of 16 digits (two groups of
// 8, each starting with 1) and keeps it in randomPublicKey: the key goes to
// the server RSA-encrypted under the environment's server certificate
// ("access_k") and signed with the SDK's PKCS#12 key ("access_sign"); the
// inner parameters (the common ones with the fixed application code, the
// ticket, the user signature and its time stamp) go AES-encrypted under it
// ("access_t"). A field that cannot be made goes out as "". The key, the
// inner parameters and the ticket are never logged.
#include <string>

#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrUserPrincipalBySignNetworkServer : public VmrNetworkServer {
 public:
  static constexpr const char* kApplicationCode = "JQ01100000000_02_XXZX";

  std::optional<std::string> getURLString() override;
  std::optional<platform::Json> getPostData() override;

  // The key of the latest request built.
  const std::string& randomPublicKey() const { return randomPublicKey_; }

 private:
  std::string randomPublicKey_;
};
