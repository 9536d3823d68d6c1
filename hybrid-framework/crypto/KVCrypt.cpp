// Digests, HMAC, Base64 and random values.
#include "hybrid-framework/crypto/KVCrypt.h"

#include <algorithm>
#include <array>

#include <openssl/rand.h>

#include "hybrid-framework/crypto/OpenSSLSupport.h"

using platform::Data;

namespace {

// Gives the digest as upper-case hex, or nullopt when the algorithm is unavailable or the
// calculation fails.
std::optional<std::string> md5Hex(const void* bytes, std::size_t length) {
  const EVP_MD* md = kvcrypt::md5();
  if (!md) return std::nullopt;
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  // Empty input may come with a null pointer, so a valid address is passed in its place; the
  // length stays 0.
  if (EVP_Digest(length ? bytes : "", length, digest.data(), &size, md, nullptr) != 1) {
    kvcrypt::clearErrors();
    return std::nullopt;
  }
  return kvcrypt::upperHex(digest.data(), size);
}

// Decoder classes of each byte: 0..63 a symbol, kSkip white space or "=",
// kBad anything else (non-ASCII bytes included).
constexpr std::int8_t kSkip = -2;
constexpr std::int8_t kBad = -1;

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
  std::array<std::int8_t, 256> t{};
  // Needed because the zero from the initialiser is itself a valid symbol value; an entry left at
  // 0 would decode as the first symbol.
  for (auto& v : t) v = kBad;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kvcrypt::kBase64Alphabet[i])] = static_cast<std::int8_t>(i);
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r', '='}) t[c] = kSkip;
  return t;
}
constexpr std::array<std::int8_t, 256> kDecode = makeDecodeTable();

std::string base64(const std::uint8_t* in, std::size_t n) {
  std::string out;
  // Rounds up to whole groups of three bytes, each giving four characters: 4 bytes need (4 + 2) /
  // 3 * 4 = 8.
  out.reserve((n + 2) / 3 * 4);
  kvcrypt::appendBase64(out, in, n);
  return out;
}

}  // namespace

// There is no check for empty text here, so it still gets a digest, whereas Encode_md5_NSData
// refuses empty data.
std::optional<std::string> KVCrypt::Encode_md5(const std::string& text) {
  const std::string_view bytes = kvcrypt::cString(text);
  return md5Hex(bytes.data(), bytes.size());
}

std::optional<std::string> KVCrypt::Encode_md5_NSData(const Data& data) {
  if (data.empty()) return std::nullopt;
  return md5Hex(data.data(), data.size());
}

std::optional<Data> KVCrypt::getSHA1HashBytes(const Data& data) {
  const EVP_MD* md = kvcrypt::sha1();
  if (!md) return std::nullopt;
  // Sized for the largest digest OpenSSL can write, then cut to the size reported, 20 bytes for
  // SHA-1.
  Data digest(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  if (EVP_Digest(data.empty() ? reinterpret_cast<const std::uint8_t*>("") : data.data(), data.size(), digest.data(),
                 &size, md, nullptr) != 1) {
    kvcrypt::clearErrors();
    return std::nullopt;
  }
  digest.resize(size);
  return digest;
}

// Returns the raw MAC in Base64, not hex: 20 bytes become 28 characters.
std::optional<std::string> KVCrypt::Encrypt_HmacSha1(const std::string& key, const std::string& text) {
  kvcrypt::ensureProviders();
  const std::string_view k = kvcrypt::cString(key);
  const std::string_view t = kvcrypt::cString(text);
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> mac{};
  std::size_t size = 0;
  // HMAC fills its key with zeros to the block length, so an empty key is the
  // same key as a single zero byte; OpenSSL is given the latter.
  static const std::uint8_t kZeroKey[1] = {0};
  const unsigned char* keyBytes = k.empty() ? kZeroKey : reinterpret_cast<const unsigned char*>(k.data());
  const std::size_t keyLength = k.empty() ? 1 : k.size();
  if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA1", nullptr, keyBytes, keyLength,
                 reinterpret_cast<const unsigned char*>(t.empty() ? "" : t.data()), t.size(), mac.data(), mac.size(),
                 &size)) {
    kvcrypt::clearErrors();
    return std::nullopt;
  }
  return base64(mac.data(), size);
}

std::string KVCrypt::Encode_base64_NSDataToNSString(const Data& data) { return base64(data.data(), data.size()); }

// Collects six bits per symbol and writes three bytes after every fourth. White space and "=" are
// skipped wherever they stand, so padding is optional; any other foreign byte rejects the whole
// text.
std::optional<Data> KVCrypt::Decode_base64_NSStringToNSData(const std::string& text) {
  Data out;
  out.reserve(text.size() / 4 * 3 + 3);
  std::uint32_t group = 0;
  int symbols = 0;
  for (unsigned char c : text) {
    const std::int8_t v = kDecode[c];
    if (v == kSkip) continue;
    if (v == kBad) return std::nullopt;
    group = (group << 6) | static_cast<std::uint32_t>(v);
    if (++symbols == 4) {
      out.push_back(static_cast<std::uint8_t>(group >> 16));
      out.push_back(static_cast<std::uint8_t>(group >> 8));
      out.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      symbols = 0;
    }
  }
  // Left-over bits that do not fill a byte are dropped. Two symbols hold 12 bits: values 19 and 16
  // make 1232, and 1232 >> 4 is 77. Three symbols hold 18 bits, which give two bytes and leave two
  // bits over.
  switch (symbols) {
    case 1:
      return std::nullopt;  // a single symbol cannot make a byte
    case 2:
      out.push_back(static_cast<std::uint8_t>(group >> 4));
      break;
    case 3:
      out.push_back(static_cast<std::uint8_t>(group >> 10));
      out.push_back(static_cast<std::uint8_t>(group >> 2));
      break;
    default:
      break;
  }
  return out;
}

// Encodes the full length of the string, zero bytes included.
std::string KVCrypt::Encode_base64_NSStringToNSString(const std::string& text) {
  return base64(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::optional<std::string> KVCrypt::Decode_base64_NSStringToNSString(const std::string& text) {
  if (text.empty()) return std::string();
  auto bytes = Decode_base64_NSStringToNSData(text);
  if (!bytes) return std::nullopt;
  return kvcrypt::utf8Text(*bytes);
}

std::optional<Data> KVCrypt::randomBytes(std::size_t n) {
  kvcrypt::ensureProviders();
  Data out(n);
  std::size_t done = 0;
  while (done < n) {
    // RAND_bytes takes an int count, so large requests go in pieces of at most 1048576 bytes:
    // 2500000 takes two full pieces and one of 402848. For n = 0 the loop is skipped and the
    // result is empty.
    const int chunk = static_cast<int>(std::min<std::size_t>(n - done, 1u << 20));
    if (RAND_bytes(out.data() + done, chunk) != 1) {
      kvcrypt::clearErrors();
      return std::nullopt;
    }
    done += static_cast<std::size_t>(chunk);
  }
  return out;
}

// Draws bytes until n digits are found; if randomBytes fails, no partial result is returned.
std::optional<std::string> KVCrypt::randomDigits(std::size_t n) {
  std::string digits;
  digits.reserve(n);
  while (digits.size() < n) {
    // Eight spare bytes make up for the few that are rejected below, so one round is usually
    // enough; otherwise the loop asks for what is still needed.
    auto bytes = randomBytes(n - digits.size() + 8);
    if (!bytes) return std::nullopt;
    for (std::uint8_t b : *bytes) {
      // 250 = 25 * 10: bytes from 250 up would favour the low digits.
      if (b >= 250) continue;
      // The 250 accepted values give each digit 25 times; 137, for example, becomes "7".
      digits.push_back(static_cast<char>('0' + b % 10));
      // Stops the spare bytes from making the result longer than n.
      if (digits.size() == n) break;
    }
  }
  return digits;
}
