/*
 * Makes MD5 digests with OpenSSL and writes them in two text forms. The short form goes through
 * shortForm, which refuses empty input, while md5 writes out all 16 bytes from digestOf and
 * accepts empty text.
 */
#include "offline-cache/download/JQMD5.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/foundation/FileManager.h"

namespace {

// The digest algorithm, fetched once for the process (and kept for its life).
const EVP_MD* md5Algorithm() {
  // A static is initialised once even when threads race here; a failed fetch stays null, and
  // digestOf checks for that.
  static const EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  return md;
}

using Digest = std::array<unsigned char, 16>;

std::optional<Digest> digestOf(const void* bytes, std::size_t length) {
  const EVP_MD* md = md5Algorithm();
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int size = 0;
  // An empty input may come with a null pointer, so an empty literal takes its place.
  if (!md || EVP_Digest(length ? bytes : "", length, out.data(), &size, md, nullptr) != 1 || size != 16) {
    // Leaves no entry in this thread's OpenSSL error queue for later, unrelated calls to find.
    ERR_clear_error();
    return std::nullopt;
  }
  Digest digest;
  std::copy_n(out.begin(), 16, digest.begin());
  return digest;
}

std::optional<std::string> shortForm(const void* bytes, std::size_t length) {
  if (length == 0) return std::nullopt;
  const auto digest = digestOf(bytes, length);
  if (!digest) return std::nullopt;
  // Four bytes give eight digits, and snprintf needs a ninth place for the terminator, which is
  // not copied into the result.
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", (*digest)[0], (*digest)[4], (*digest)[8], (*digest)[12]);
  return std::string(text, 8);
}

}  // namespace

std::optional<std::string> JQMD5::md5ForData(const platform::Data& data) {
  return shortForm(data.data(), data.size());
}

std::optional<std::string> JQMD5::md5ForBytes(std::string_view bytes) { return shortForm(bytes.data(), bytes.size()); }

std::optional<std::string> JQMD5::md5ForFileContent(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const auto contents = platform::FileManager::contentsAtPath(path);
  if (!contents) return std::nullopt;
  return md5ForData(*contents);
}

std::optional<std::string> JQMD5::md5(const std::string& text) {
  const auto digest = digestOf(text.data(), text.size());
  if (!digest) return std::nullopt;
  std::string hex;
  hex.reserve(32);
  for (unsigned char byte : *digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex.append(pair, 2);
  }
  return hex;
}
