#pragma once
// The post dictionary of the SDK's encrypted requests. A new random key of
// 16 digits (two groups of 8, each starting with 1) is drawn for every
// dictionary: it goes to the server RSA-encrypted under the environment's
// server certificate ("access_k") and signed with the SDK's PKCS#12 key
// under the environment's pass phrase ("access_sign"); the inner parameters
// (the common ones with the request's application code as "appId", "appName",
// the ticket, the user signature and its time stamp as "timestamp" and "_t")
// go AES-encrypted under it ("access_t"). A field that cannot be made goes
// out as "". The key, the inner parameters and the ticket are never logged.
// Any thread.
#include <string>

#include "platform/foundation/Types.h"

class VmrEncryptedPost {
 public:
  struct Made {
    platform::Json postData;      // appId, appName, access_sign, access_k, access_t
    std::string randomPublicKey;  // the key the reply is decrypted with
  };
  static Made make(const std::string& applicationCode);
};
