#pragma once
// Zip packages made in memory (zlib), for tests and the local stand-in
// servers. Names are written exactly as given, so hostile packages (names
// with "..", absolute names, links) can be made too.
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

class ZipPackage {
 public:
  // A file, deflated unless `deflate` is false.
  ZipPackage& addFile(const std::string& name, const std::string& content, bool deflate = true);
  // A folder entry; a "/" is appended when missing.
  ZipPackage& addDirectory(std::string name);
  // A symbolic link to `target`.
  ZipPackage& addSymlink(const std::string& name, const std::string& target);

  // The whole archive.
  std::string bytes() const;
  bool writeTo(const std::string& path) const;
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string name;
    std::string stored;  // the bytes as stored (deflated or not)
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
    std::uint16_t method = 0;
    std::uint32_t mode = 0;  // Unix mode for the external attributes
  };
  std::vector<Entry> entries_;
};

// The plug-in web cache's checksum of some bytes: the 16 lower-case
// hexadecimal digits at positions 8 to 23 of their MD5 digest ("" for none).
std::string pluginCacheChecksum(const std::string& bytes);

}  // namespace standin
