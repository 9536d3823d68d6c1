/*
 * Encrypts and decrypts through one OpenSSL routine and encodes Base64 through another; the public
 * methods only pick the direction or trim the padding.
 */
#include "face-check/tools/NSDataEncryption.h"

#include <openssl/evp.h>

#include <memory>

namespace {

std::optional<platform::Data> aes128Ecb(const platform::Data& data, const platform::Data& key, bool encrypt) {
  // OpenSSL is given a bare pointer and reads 16 bytes from it, so a shorter key has to be stopped
  // here.
  if (key.size() < 16) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // Leaves room for the padding block; the resize below cuts the buffer to the bytes really
  // written.
  platform::Data out(data.size() + 16);
  int written = 0, last = 0;
  // When decrypting, the final step checks the padding, so its failure also discards what the
  // update step wrote.
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
    return std::nullopt;
  out.resize(static_cast<size_t>(written + last));
  return out;
}

std::string base64(const unsigned char* bytes, size_t size) {
  // Four characters for each started group of three bytes: 2 bytes give 4 * ((2 + 2) / 3) = 4.
  // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
  std::string out(4 * ((size + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

std::optional<platform::Data> NSDataEncryption::AES256EncryptWithKey(const platform::Data& data, const platform::Data& key) {
  return aes128Ecb(data, key, true);
}

std::optional<platform::Data> NSDataEncryption::AES256DecryptWithKey(const platform::Data& data, const platform::Data& key) {
  return aes128Ecb(data, key, false);
}

std::string NSDataEncryption::newStringInBase64FromData(const platform::Data& data) {
  std::string text = base64(data.data(), data.size());
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

std::string NSDataEncryption::base64encode(const std::string& text) {
  return base64(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}
