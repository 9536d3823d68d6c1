#pragma once
// The checksum of a cached file: the MD5 digest of its bytes as stored,
// written as 32 hexadecimal digits, of which the 16 at positions 8 to 23 in
// lower case ("abc" gives "3cd24fb0d6963f7d"). An empty file has none.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class KVWebCacheChecksum {
 public:
  static std::optional<std::string> checksumOfData(const platform::Data& data);
  // The file's checksum; nothing when it is missing, unreadable or empty.
  static std::optional<std::string> checksumOfFile(const std::string& path);
  // The whole file, read in one go (nothing when missing or not a file).
  static std::optional<platform::Data> readFile(const std::string& path);
};
