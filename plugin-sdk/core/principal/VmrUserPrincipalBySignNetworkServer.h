#pragma once
// The encrypted user-principal request (action 13, "getuserprincipalbysign").
// Each call of getPostData makes a new encrypted post (VmrEncryptedPost) with
// the fixed application code and keeps its random key in randomPublicKey.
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
