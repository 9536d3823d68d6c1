#pragma once
// The SDK's encrypted request envelope as its servers undo it, written on
// OpenSSL and independent of the SDK's own code:
//
// - "access_k": the 16-digit request key RSA-encrypted (PKCS#1 v1.5) to the
//   server's certificate, Base64;
// - "access_sign": RSA-SHA1 of the key with the SDK's signing key, checked
//   against the SDK's certificate, Base64;
// - "access_t": the inner parameters as JSON, AES-128-CBC under the key in a
//   zero-filled block with the shared initialisation vector, space fill,
//   Base64.
//
// A reply is sealed under the same key and Base64 broken into 76-character
// lines. Also the HMAC-SHA1 of the SDK's user signature. Thread-safe; the
// key pair object owns its OpenSSL keys.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

class SdkEnvelope {
 public:
  // The server's private key and the SDK's certificate, both PEM.
  SdkEnvelope(const std::string& serverKeyPem, const std::string& sdkCertificatePem, std::string aesIV);
  ~SdkEnvelope();
  SdkEnvelope(const SdkEnvelope&) = delete;
  SdkEnvelope& operator=(const SdkEnvelope&) = delete;

  struct Opened {
    std::string key;    // the request's 16 digits
    Json inner;         // the decrypted parameters (an object)
    std::string error;  // why the envelope was refused ("" when opened)
  };
  // Undoes the form's three fields.
  Opened open(const RecordedRequest& request) const;
  // `plain` AES-encrypted under `key`, Base64 in lines of 76 joined by `lineBreak`.
  std::string seal(const std::string& plain, const std::string& key, const std::string& lineBreak) const;

  static std::string base64(const std::string& bytes);
  static std::optional<std::string> unbase64(const std::string& text);
  // Base64 of the HMAC-SHA1 of `text` under `key`.
  static std::string hmacSha1(const std::string& key, const std::string& text);
  // AES-128-CBC without cipher padding, key and IV texts in zero-filled blocks;
  // encrypting fills with spaces to a whole block.
  static std::optional<std::string> aes(const std::string& input, const std::string& key, const std::string& iv,
                                        bool encrypt);
  static std::string readFile(const std::string& path);

 private:
  struct Keys;
  std::unique_ptr<Keys> keys_;
  std::string aesIV_;
};

}  // namespace standin
