#pragma once
// AES-128 in CBC mode for the SDK's encrypted requests, in the form their
// servers share: the key text's UTF-8 bytes (16 at most) in a zero-filled
// block, the settings' fixed initialisation vector, and the plain text filled
// with 1 to 16 spaces (a text whose length is a multiple of 16 gains a whole
// block of them) instead of cipher padding. Stateless; safe from any thread.
#include <optional>
#include <string>

class VmrAESUtil {
 public:
  // The cipher text as Base64; nothing when the cipher fails. The empty text
  // gives one block (16 spaces encrypted).
  static std::optional<std::string> AES128Encrypt(const std::string& plainText, const std::string& key);
  // The plain text with its trailing fill spaces; "" for text that is not
  // strict Base64 (standard alphabet, no line breaks or other characters);
  // nothing when the cipher fails or the bytes are not UTF-8.
  static std::optional<std::string> AES128Decrypt(const std::string& base64Text, const std::string& key);
};
