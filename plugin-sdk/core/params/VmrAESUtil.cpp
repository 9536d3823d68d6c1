#include "plugin-sdk/core/params/VmrAESUtil.h"

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "plugin-sdk/core/settings/VmrSettings.h"

namespace {

// Standard Base64 with padding only at the end, nothing else.
bool isStrictBase64(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=') {
      ++padding;
      continue;
    }
    const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                          c == '/';
    if (!alphabet || padding > 0) return false;
  }
  return padding <= 2;
}

}  // namespace

std::optional<std::string> VmrAESUtil::AES128Encrypt(const std::string& plainText, const std::string& key) {
  const std::string iv = VmrSettings::current().aesIV;
  if (!plainText.empty()) return KVInterface_Crypt::Encrypt_AES128_WithCBCNoPadding(plainText, key, iv);
  // The facade refuses the empty text. Its encryption is one block of 16
  // spaces, which is exactly the first cipher block of 16 spaces followed by
  // their fill block: in CBC the first block depends on nothing after it.
  auto twoBlocks = KVInterface_Crypt::Encrypt_AES128_WithCBCNoPadding(std::string(16, ' '), key, iv);
  if (!twoBlocks) return std::nullopt;
  auto bytes = KVInterface_Crypt::Decode_base64_NSStringToNSData(*twoBlocks);
  if (!bytes || bytes->size() != 32) return std::nullopt;
  bytes->resize(16);
  return KVInterface_Crypt::Encode_base64_NSDataToNSString(*bytes);
}

std::optional<std::string> VmrAESUtil::AES128Decrypt(const std::string& base64Text, const std::string& key) {
  if (!isStrictBase64(base64Text)) return std::string();
  return KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding(base64Text, key, VmrSettings::current().aesIV);
}
