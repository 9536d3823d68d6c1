#pragma once
// Helpers shared by the crypto operations' sources; not part of the facade.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <openssl/evp.h>

#include "platform/foundation/Types.h"

namespace kvcrypt {

// Loads OpenSSL's "legacy" provider (single DES, old PKCS#12 files) beside the
// "default" one, once per process; safe from any thread. Every operation calls
// it first.
void ensureProviders();

// The ciphers and digests in use, with the providers loaded first.
const EVP_CIPHER* desCbc();
const EVP_CIPHER* tripleDesEcb();
const EVP_CIPHER* aes128Cbc();
const EVP_MD* md5();
const EVP_MD* sha1();

// Drops whatever OpenSSL left on this thread's error queue after a failure,
// so it does not surface in another component's later call.
void clearErrors();

// One pass of a block cipher over in[0, length). With padding, PKCS#7 is
// added (encrypt) or checked and removed (decrypt). Nothing on any failure.
std::optional<platform::Data> runCipher(const EVP_CIPHER* cipher, bool encrypt, const std::uint8_t* key,
                                        const std::uint8_t* iv, bool padding, const std::uint8_t* in,
                                        std::size_t length);

// Encrypts in[0, length) followed by `fillCount` copies of `fillByte` and
// returns the Base64 of the ciphertext, one chunk at a time, so no buffer of
// the whole plain or cipher text is made. Nothing on any failure.
std::optional<std::string> encryptToBase64(const EVP_CIPHER* cipher, const std::uint8_t* key, const std::uint8_t* iv,
                                           bool padding, const std::uint8_t* in, std::size_t length,
                                           std::uint8_t fillByte = 0, std::size_t fillCount = 0);

// The standard Base64 alphabet, "+" and "/" included.
inline constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Appends the Base64 of bytes[0, length) to `out`, "=" padded.
void appendBase64(std::string& out, const std::uint8_t* bytes, std::size_t length);

// Base64 of bytes written in chunks of any length.
class Base64Stream {
 public:
  explicit Base64Stream(std::size_t expectedBytes);
  void write(const std::uint8_t* bytes, std::size_t length);
  std::string finish();

 private:
  std::string out_;
  std::uint8_t carry_[3] = {};
  std::size_t carried_ = 0;
};

// The bytes of the text before its first zero byte.
std::string_view cString(const std::string& text);

// Whether the bytes are well-formed UTF-8.
bool isValidUtf8(const std::uint8_t* bytes, std::size_t length);

// The bytes as a UTF-8 text; nothing when they are not valid UTF-8.
std::optional<std::string> utf8Text(const platform::Data& bytes);

// Upper-case hex of the bytes.
std::string upperHex(const std::uint8_t* bytes, std::size_t length);

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;

}  // namespace kvcrypt
