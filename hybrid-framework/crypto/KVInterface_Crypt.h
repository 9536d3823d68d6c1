#pragma once
// The hybrid framework's public crypto facade: one static operation per
// KVCrypt operation, same name, same arguments, same result. KVCrypt.h states
// the byte rules; other components call only this class.
#include <cstddef>
#include <optional>
#include <string>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Types.h"

class KVInterface_Crypt {
 public:
  static std::optional<std::string> Encode_md5(const std::string& text);
  static std::optional<std::string> Encode_md5_NSData(const platform::Data& data);
  static std::optional<platform::Data> getSHA1HashBytes(const platform::Data& data);
  static std::optional<std::string> Encrypt_HmacSha1(const std::string& key, const std::string& text);

  static std::string Encode_base64_NSDataToNSString(const platform::Data& data);
  static std::optional<platform::Data> Decode_base64_NSStringToNSData(const std::string& text);
  static std::string Encode_base64_NSStringToNSString(const std::string& text);
  static std::optional<std::string> Decode_base64_NSStringToNSString(const std::string& text);

  static std::optional<std::string> Encrypt_DES(const std::string& key, const std::string& text);
  static std::optional<std::string> Decrypt_DES(const std::string& key, const std::string& text);
  static std::optional<std::string> Encrypt_TripleDES(const std::string& key, const std::string& text);
  static std::optional<std::string> Decrypt_TripleDES(const std::string& key, const std::string& text);

  static std::optional<std::string> Encrypt_AES128_WithCBCNoPadding(const std::string& text, const std::string& key,
                                                                    const std::string& iv);
  static std::optional<std::string> Decrypt_AES128_WithCBCNoPadding(const std::string& text, const std::string& key,
                                                                    const std::string& iv);
  static std::optional<platform::Data> Decrypt_AES128_WithCBCNoPadding_WithOutBase64(const platform::Data& data,
                                                                                     const std::string& key,
                                                                                     const std::string& iv);
  static std::optional<platform::Data> Decrypt_AES128_WithCBCNoPadding_NSData(const platform::Data& data,
                                                                              const std::string& key,
                                                                              const std::string& iv);

  static KVSecKeyRef RSA_getSecKeyRef(const platform::Data& certificateData);
  static std::optional<std::string> Encrypt_RSA_WithPKCS1(const std::string& text,
                                                          const platform::Data& certificateData);
  static std::optional<std::string> RawSign_RSA_WithPKCS1SHA1(const std::string& text, const platform::Data& pkcs12Data,
                                                              const std::string& password);

  // Random bytes for session keys, and random decimal digits.
  static std::optional<platform::Data> randomBytes(std::size_t n);
  static std::optional<std::string> randomDigits(std::size_t n);
};
