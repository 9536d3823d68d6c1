// DES, 3DES and AES-128 with the framework's key and fill rules.
#include <algorithm>
#include <array>
#include <cstring>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "hybrid-framework/crypto/OpenSSLSupport.h"

using platform::Data;

namespace {

constexpr std::size_t kDesKeySize = 8;
constexpr std::size_t kTripleDesKeySize = 24;
constexpr std::size_t kAesBlock = 16;
// The DES operations work in a fixed 1024-byte output buffer.
constexpr std::size_t kDesBufferSize = 1024;

// Points into the string without copying it, so the string must stay alive and unchanged while a
// cipher reads from it.
const std::uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// The first `size` bytes of the key's C string; nothing when it is shorter.
std::optional<std::string_view> desKey(const std::string& key, std::size_t size) {
  // The cut at the first zero byte comes before the length test: a 24-byte key whose sixth byte is
  // zero counts as 5 bytes and is refused. The returned view still points into the caller's key.
  const std::string_view k = kvcrypt::cString(key);
  if (k.size() < size) return std::nullopt;
  return k.substr(0, size);
}

// A text's UTF-8 bytes, 16 at most, in a zero-filled block.
std::array<std::uint8_t, kAesBlock> aesBlock(const std::string& text) {
  // The zeros set here remain behind a short text: "abc" gives 3 bytes and then 13 zeros. Zero
  // bytes inside the text are copied like any other, unlike in desKey.
  std::array<std::uint8_t, kAesBlock> block{};
  std::memcpy(block.data(), text.data(), std::min(text.size(), kAesBlock));
  return block;
}

}  // namespace

// The limit is on the padded length: 1023 bytes of text give 127 * 8 + 8 = 1024 and pass, 1024
// bytes give 1032 and are refused.
std::optional<std::string> KVCrypt::Encrypt_DES(const std::string& key, const std::string& text) {
  auto k = desKey(key, kDesKeySize);
  if (!k) return std::nullopt;
  // PKCS#7 always adds 1 to 8 bytes; the result must fit the buffer.
  if (text.size() / 8 * 8 + 8 > kDesBufferSize) return std::nullopt;
  const auto* keyBytes = reinterpret_cast<const std::uint8_t*>(k->data());
  return kvcrypt::encryptToBase64(kvcrypt::desCbc(), keyBytes, keyBytes, true, bytesOf(text), text.size());
}

std::optional<std::string> KVCrypt::Decrypt_DES(const std::string& key, const std::string& text) {
  auto k = desKey(key, kDesKeySize);
  if (!k) return std::nullopt;
  auto cipherText = Decode_base64_NSStringToNSData(text);
  // 1024 bytes is what the longest text accepted by Encrypt_DES turns into. Empty ciphertext
  // passes this test, but then fails in runCipher, which finds no padded block to finish on.
  if (!cipherText || cipherText->size() > kDesBufferSize) return std::nullopt;
  const auto* keyBytes = reinterpret_cast<const std::uint8_t*>(k->data());
  auto out =
      kvcrypt::runCipher(kvcrypt::desCbc(), false, keyBytes, keyBytes, true, cipherText->data(), cipherText->size());
  if (!out) return std::nullopt;
  return kvcrypt::utf8Text(*out);
}

std::optional<std::string> KVCrypt::Encrypt_TripleDES(const std::string& key, const std::string& text) {
  auto k = desKey(key, kTripleDesKeySize);
  if (!k) return std::nullopt;
  // The IV is null because ECB uses none. The output is streamed, so DES's text limit does not
  // apply here; the empty text still gives one 8-byte padding block, 12 Base64 characters.
  return kvcrypt::encryptToBase64(kvcrypt::tripleDesEcb(), reinterpret_cast<const std::uint8_t*>(k->data()), nullptr,
                                  true, bytesOf(text), text.size());
}

std::optional<std::string> KVCrypt::Decrypt_TripleDES(const std::string& key, const std::string& text) {
  auto k = desKey(key, kTripleDesKeySize);
  if (!k) return std::nullopt;
  auto cipherText = Decode_base64_NSStringToNSData(text);
  if (!cipherText) return std::nullopt;
  auto out = kvcrypt::runCipher(kvcrypt::tripleDesEcb(), false, reinterpret_cast<const std::uint8_t*>(k->data()),
                                nullptr, true, cipherText->data(), cipherText->size());
  if (!out) return std::nullopt;
  return kvcrypt::utf8Text(*out);
}

std::optional<std::string> KVCrypt::Encrypt_AES128_WithCBCNoPadding(const std::string& text, const std::string& key,
                                                                    const std::string& iv) {
  // Without this test the empty text would be encrypted as a block of 16 spaces.
  if (text.empty()) return std::nullopt;
  const auto keyBlock = aesBlock(key);
  const auto ivBlock = aesBlock(iv);
  // Always 1 to 16 fill spaces, so a text of whole blocks gains a block.
  const std::size_t fill = kAesBlock - text.size() % kAesBlock;
  // Cipher padding is off because the spaces already complete the last block: 5 bytes of text get
  // 11, 16 bytes get 16. The fill travels as a byte and a count, so the text need not be copied to
  // extend it.
  return kvcrypt::encryptToBase64(kvcrypt::aes128Cbc(), keyBlock.data(), ivBlock.data(), false, bytesOf(text),
                                  text.size(), ' ', fill);
}

std::optional<Data> KVCrypt::Decrypt_AES128_WithCBCNoPadding_NSData(const Data& data, const std::string& key,
                                                                    const std::string& iv) {
  if (data.empty() || data.size() % kAesBlock != 0) return std::nullopt;
  const auto keyBlock = aesBlock(key);
  const auto ivBlock = aesBlock(iv);
  // With padding off the output is as long as the input. A caller that trims it cannot tell the
  // fill from spaces that ended the original text.
  return kvcrypt::runCipher(kvcrypt::aes128Cbc(), false, keyBlock.data(), ivBlock.data(), false, data.data(),
                            data.size());
}

std::optional<std::string> KVCrypt::Decrypt_AES128_WithCBCNoPadding(const std::string& text, const std::string& key,
                                                                    const std::string& iv) {
  auto cipherText = Decode_base64_NSStringToNSData(text);
  if (!cipherText) return std::nullopt;
  auto plain = Decrypt_AES128_WithCBCNoPadding_NSData(*cipherText, key, iv);
  if (!plain) return std::nullopt;
  // With padding off the cipher has no padding to check, so whole blocks decrypted under another
  // key give nothing only when the bytes are not valid UTF-8.
  return kvcrypt::utf8Text(*plain);
}

std::optional<Data> KVCrypt::Decrypt_AES128_WithCBCNoPadding_WithOutBase64(const Data& data, const std::string& key,
                                                                           const std::string& iv) {
  return Decrypt_AES128_WithCBCNoPadding_NSData(data, key, iv);
}
