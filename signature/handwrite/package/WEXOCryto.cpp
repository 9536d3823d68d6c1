/*
 * Checks and filters input before handing it to KVCrypt, and turns empty or failed results into
 * nothing. Ciphertext to decrypt and certificate text pass through the same Base64 filter. The raw
 * RSA form is made by decoding the text form again, so both give up under the same conditions.
 * Session keys are built from single random bytes, each drawn by its own call.
 */
#include "signature/handwrite/package/WEXOCryto.h"

namespace {

bool isBase64Symbol(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The padding sign '=' is dropped as well, so "QQ==" goes to the decoder as "QQ".
std::string base64Symbols(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (isBase64Symbol(c)) out.push_back(c);
  return out;
}

// A byte below `limit` (a multiple of `range`) reduced into [0, range); other
// bytes are drawn again, so every value is equally likely.
std::optional<unsigned> uniform(unsigned range) {
  // For 10 the limit is 250, since 256 % 10 is 6, and bytes 250 to 255 are redrawn; for 26 it is
  // 234. The range must not be zero.
  const unsigned limit = 256 - 256 % range;
  // The cap ends the loop if the source keeps giving bytes at or above the limit.
  for (int tries = 0; tries < 64; ++tries) {
    auto byte = KVCrypt::randomBytes(1);
    if (!byte || byte->empty()) return std::nullopt;
    if ((*byte)[0] < limit) return (*byte)[0] % range;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WEXOCryto::TripleDESEncrypt(const std::string& text, Operation operation,
                                                       const std::string& key) {
  if (key.size() < 24) return std::nullopt;
  if (operation == Operation::Encrypt) return KVCrypt::Encrypt_TripleDES(key, text);
  return KVCrypt::Decrypt_TripleDES(key, base64Symbols(text));
}

std::optional<std::string> WEXOCryto::RSAEncrypt(const platform::Data& plaintext,
                                                 const platform::Data& certificateDer) {
  if (plaintext.empty() || certificateDer.empty()) return std::nullopt;
  auto text = KVCrypt::Encrypt_RSA_WithPKCS1(platform::stringFromData(plaintext), certificateDer);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

std::optional<platform::Data> WEXOCryto::RSA_EncryptUsingPublicKeyWithData(const platform::Data& plaintext,
                                                                           const platform::Data& certificateDer) {
  auto text = RSAEncrypt(plaintext, certificateDer);
  if (!text) return std::nullopt;
  return KVCrypt::Decode_base64_NSStringToNSData(*text);
}

KVSecKeyRef WEXOCryto::getPublicKey(const platform::Data& certificateDer) {
  return KVCrypt::RSA_getSecKeyRef(certificateDer);
}

std::optional<std::string> WEXOCryto::randomKey(std::size_t length) {
  static constexpr const char* kClasses[3] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "0123456789"};
  static constexpr unsigned kSizes[3] = {26, 26, 10};
  std::string key;
  key.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    // Class before character: a given digit has a chance of 1 in 30, a given letter 1 in 78.
    auto cls = uniform(3);
    if (!cls) return std::nullopt;
    auto index = uniform(kSizes[*cls]);
    if (!index) return std::nullopt;
    key.push_back(kClasses[*cls][*index]);
  }
  return key;
}

std::optional<platform::Data> WEXOCryto::certificateFromBase64(const std::string& text) {
  auto bytes = KVCrypt::Decode_base64_NSStringToNSData(base64Symbols(text));
  if (!bytes || bytes->empty()) return std::nullopt;
  return bytes;
}
