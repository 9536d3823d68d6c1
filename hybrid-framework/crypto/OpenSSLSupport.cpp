/*
 * Runs block ciphers through OpenSSL and turns bytes into Base64, hex or checked UTF-8 text. A
 * caller takes a cipher from one of the getters, which load the providers first, and passes it to
 * runCipher for the whole result as bytes, or to encryptToBase64, which sends ciphertext piece by
 * piece through a Base64Stream. Both give nothing on failure, never part of a result. The
 * providers are loaded once and shared by the whole process.
 */
#include "hybrid-framework/crypto/OpenSSLSupport.h"

#include <algorithm>
#include <climits>

#include <openssl/err.h>
#include <openssl/provider.h>

namespace kvcrypt {

namespace {
// The providers this library loaded, given back at exit. Built after OpenSSL
// has registered its own exit handler, so this one is destroyed first.
struct LoadedProviders {
  // OpenSSL 3 keeps single DES in the legacy provider; 3DES, AES, MD5 and SHA-1 are in the default
  // one. A failed load leaves null here and shows up only when a cipher needing that provider is
  // started.
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
  // The loads above run before this body, so errors from a failed one do not linger in the queue.
  LoadedProviders() { ERR_clear_error(); }
  ~LoadedProviders() {
    if (legacy) OSSL_PROVIDER_unload(legacy);
    if (standard) OSSL_PROVIDER_unload(standard);
  }
};
}  // namespace

void ensureProviders() {
  // Loading any provider by hand stops OpenSSL from loading "default" on its
  // own, so both are loaded. Function-local static: thread-safe, once.
  static const LoadedProviders providers;
  (void)providers;
}

// OpenSSL's own method objects: it looks each up in the loaded providers on
// first use, caches it, and frees it when the library shuts down.
const EVP_CIPHER* desCbc() {
  // EVP_des_cbc gives a non-null object even when the legacy provider is absent; the failure then
  // comes from EVP_CipherInit_ex2.
  ensureProviders();
  return EVP_des_cbc();
}

const EVP_CIPHER* tripleDesEcb() {
  ensureProviders();
  return EVP_des_ede3_ecb();
}

const EVP_CIPHER* aes128Cbc() {
  ensureProviders();
  return EVP_aes_128_cbc();
}

const EVP_MD* md5() {
  ensureProviders();
  return EVP_md5();
}

const EVP_MD* sha1() {
  ensureProviders();
  return EVP_sha1();
}

// OpenSSL's error queue belongs to the calling thread. Entries left behind could be mistaken for
// the failure of a later, unrelated OpenSSL call.
void clearErrors() { ERR_clear_error(); }

// No key or IV length is passed: the cipher reads as many bytes as it needs, so key must hold 8
// for DES, 24 for 3DES and 16 for AES-128, and the IV one block in CBC mode.
std::optional<platform::Data> runCipher(const EVP_CIPHER* cipher, bool encrypt, const std::uint8_t* key,
                                        const std::uint8_t* iv, bool padding, const std::uint8_t* in,
                                        std::size_t length) {
  if (!cipher) return std::nullopt;
  const int block = EVP_CIPHER_get_block_size(cipher);
  // OpenSSL counts in int; the margin of two blocks keeps written + tail from overflowing.
  if (length > static_cast<std::size_t>(INT_MAX - 2 * block)) return std::nullopt;
  CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  // Padding can add up to one block: 16 bytes under AES become 32.
  platform::Data out(length + static_cast<std::size_t>(block));
  int written = 0;
  int tail = 0;
  // EVP_CipherUpdate wants a valid pointer even for zero bytes.
  static const std::uint8_t kNoInput = 0;
  // The chain stops at the first failing step. The final step writes behind the bytes already
  // produced; it fails on bad padding or, with padding off, on an incomplete block.
  const bool ok = EVP_CipherInit_ex2(ctx.get(), cipher, key, iv, encrypt ? 1 : 0, nullptr) == 1 &&
                  EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0) == 1 &&
                  EVP_CipherUpdate(ctx.get(), out.data(), &written, length ? in : &kNoInput,
                                   static_cast<int>(length)) == 1 &&
                  EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) == 1;
  if (!ok) {
    clearErrors();
    return std::nullopt;
  }
  // Decryption with padding shrinks the buffer: 16 bytes of DES ciphertext for a 10-byte text give
  // 8 from the update and 2 from the final step.
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

namespace {
constexpr const char* kAlphabet = kBase64Alphabet;

// Encodes whole 3-byte groups of in[0, groups * 3) to o; returns the end.
char* encodeGroups(char* o, const std::uint8_t* in, std::size_t groups) {
  for (std::size_t g = 0; g < groups; ++g, in += 3) {
    // Three bytes form a 24-bit number, read as four 6-bit indexes: "Man" is 0x4D616E, giving 19,
    // 22, 5 and 46, "TWFu". The top index needs no mask because nothing lies above bit 23.
    const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = kAlphabet[v & 63];
  }
  return o;
}
}  // namespace

void appendBase64(std::string& out, const std::uint8_t* in, std::size_t n) {
  // Through a small buffer, so `out` is never zero-filled first.
  constexpr std::size_t kGroupsPerChunk = 1024;
  char chunk[kGroupsPerChunk * 4];
  std::size_t groups = n / 3;
  while (groups > 0) {
    const std::size_t now = std::min(groups, kGroupsPerChunk);
    // encodeGroups fills chunk while the arguments are evaluated, before append reads it.
    out.append(chunk, encodeGroups(chunk, in, now));
    in += now * 3;
    groups -= now;
  }
  // One or two left-over bytes close the text with "=": "M" gives "TQ==", "Ma" gives "TWE=". A
  // caller that appends in pieces must therefore pass multiples of 3 until the last.
  const std::size_t rest = n % 3;
  if (rest == 0) return;
  const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (rest == 2 ? std::uint32_t{in[1]} << 8 : 0);
  out.push_back(kAlphabet[v >> 18]);
  out.push_back(kAlphabet[(v >> 12) & 63]);
  out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
  out.push_back('=');
}

Base64Stream::Base64Stream(std::size_t expectedBytes) { out_.reserve((expectedBytes + 2) / 3 * 4); }

// Keeps 0 to 2 bytes back between calls so that "=" cannot appear mid-stream. After 4 bytes, 1 is
// carried; a following write of 5 uses 2 to complete that group and encodes the other 3 directly.
void Base64Stream::write(const std::uint8_t* bytes, std::size_t length) {
  while (carried_ > 0 && carried_ < 3 && length > 0) {
    carry_[carried_++] = *bytes++;
    --length;
  }
  if (carried_ == 3) {
    appendBase64(out_, carry_, 3);
    carried_ = 0;
  }
  const std::size_t whole = length / 3 * 3;
  appendBase64(out_, bytes, whole);
  // If an unfinished group is still carried, length is already 0 and this loop does not run, so
  // carry_ cannot overflow.
  for (std::size_t i = whole; i < length; ++i) carry_[carried_++] = bytes[i];
}

// Call once, after the last write: it adds the closing group and moves the text out of the stream.
std::string Base64Stream::finish() {
  appendBase64(out_, carry_, carried_);
  carried_ = 0;
  return std::move(out_);
}

// Encrypts the input followed by fillCount copies of fillByte as one continuous plaintext. With
// padding off, their total must be a multiple of the block size or the final step fails.
std::optional<std::string> encryptToBase64(const EVP_CIPHER* cipher, const std::uint8_t* key, const std::uint8_t* iv,
                                           bool padding, const std::uint8_t* in, std::size_t length,
                                           std::uint8_t fillByte, std::size_t fillCount) {
  if (!cipher) return std::nullopt;
  const std::size_t block = static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher));
  CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key, iv, 1, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0) != 1) {
    clearErrors();
    return std::nullopt;
  }
  constexpr std::size_t kChunk = 16 * 1024;
  // The extra block is needed because an update can release bytes held back from the previous one
  // along with the new chunk.
  std::uint8_t out[kChunk + EVP_MAX_BLOCK_LENGTH];
  Base64Stream base64(length + fillCount + block);
  auto feed = [&](const std::uint8_t* bytes, std::size_t n) {
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &written, bytes, static_cast<int>(n)) != 1) return false;
    base64.write(out, static_cast<std::size_t>(written));
    return true;
  };
  // Does not run for empty input; with padding on, the final step still produces a full block.
  for (std::size_t done = 0; done < length;) {
    const std::size_t n = std::min(kChunk, length - done);
    if (!feed(in + done, n)) {
      clearErrors();
      return std::nullopt;
    }
    done += n;
  }
  if (fillCount > 0) {
    std::uint8_t fill[EVP_MAX_BLOCK_LENGTH];
    for (std::size_t left = fillCount; left > 0;) {
      const std::size_t n = std::min(left, sizeof fill);
      std::fill_n(fill, n, fillByte);
      if (!feed(fill, n)) {
        clearErrors();
        return std::nullopt;
      }
      left -= n;
    }
  }
  int tail = 0;
  if (EVP_CipherFinal_ex(ctx.get(), out, &tail) != 1) {
    clearErrors();
    return std::nullopt;
  }
  base64.write(out, static_cast<std::size_t>(tail));
  return base64.finish();
}

// The view refers to the caller's string, which must outlive it.
std::string_view cString(const std::string& text) {
  const std::size_t end = text.find('\0');
  return std::string_view(text.data(), end == std::string::npos ? text.size() : end);
}

bool isValidUtf8(const std::uint8_t* s, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;  // continuation byte, overlong lead or beyond U+10FFFF
    }
    // Counts the lead byte too: E2 82 at the end leaves 2 bytes where 3 are needed, so it is
    // refused before reading past the end.
    if (n - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const std::uint8_t cc = s[i + k];
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds 6 bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC, the
      // euro sign.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Some wrong forms show only in the finished value: E0 80 80 gives 0, too small for three
    // bytes, and F4 90 80 80 gives 0x110000, beyond the last code point.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;  // surrogates are not characters
    i += extra + 1;
  }
  return true;
}

std::optional<std::string> utf8Text(const platform::Data& bytes) {
  // Empty bytes are valid and give the empty text, not nothing.
  if (!isValidUtf8(bytes.data(), bytes.size())) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

std::string upperHex(const std::uint8_t* bytes, std::size_t length) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex(length * 2, '0');
  for (std::size_t i = 0; i < length; ++i) {
    // High half first, and both digits are written even when the first is zero: 0x0A gives "0A".
    hex[2 * i] = kDigits[bytes[i] >> 4];
    hex[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return hex;
}

}  // namespace kvcrypt
