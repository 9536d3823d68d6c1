#pragma once
// The cipher and Base64 steps of the face check's request envelope.
// AES-128 (16-byte key, despite the names) in ECB mode with PKCS#7 padding
// and no IV, on OpenSSL; the output holds the input length rounded up to the
// next whole block (16 bytes of padding for a whole block). Free of shared
// state: any thread.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class NSDataEncryption {
 public:
  // Under the first 16 bytes of the key; nothing for a shorter key or a
  // cipher failure.
  static std::optional<platform::Data> AES256EncryptWithKey(const platform::Data& data, const platform::Data& key);
  // Nothing for a shorter key, or input that is not whole blocks or not padded.
  static std::optional<platform::Data> AES256DecryptWithKey(const platform::Data& data, const platform::Data& key);
  // Standard Base64 without "=" padding, one line.
  static std::string newStringInBase64FromData(const platform::Data& data);
  // Standard Base64 of the text's UTF-8 bytes with "=" padding, one line.
  static std::string base64encode(const std::string& text);
};
