#pragma once
// Digest texts of the offline web cache.
//
// The cache's digest form (md5ForData, md5ForFileContent) is short: of the
// 16 bytes of the MD5 digest, bytes 0, 4, 8 and 12 as upper-case hexadecimal,
// 8 characters ("abc" gives "903CD628"). The server writes the manifest's
// digests and the version file's "mfMD5" in the same form. Absent or empty
// data has no digest, so it never matches a server value.
//
// Safe from any thread; nothing throws.
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Types.h"

class JQMD5 {
 public:
  static std::optional<std::string> md5ForData(const platform::Data& data);
  static std::optional<std::string> md5ForBytes(std::string_view bytes);
  // The digest of the file's contents; nothing for an empty path, or a file
  // that is missing, unreadable or empty.
  static std::optional<std::string> md5ForFileContent(const std::string& path);
  // The full MD5 of the text's UTF-8 bytes, 32 lower-case hexadecimal digits
  // (the empty text has one too). Nothing only if the digest cannot be made.
  static std::optional<std::string> md5(const std::string& text);
};
