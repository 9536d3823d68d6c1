/*
 * Collects entries in memory and writes them out as a zip archive. Adding an entry already
 * computes its checksum and stored bytes, so building the archive only lays out headers and data
 * and can be repeated. Entries appear in the order they were added, and duplicate names are kept.
 */
#include "standin/servers/ZipPackage.h"

#include <sys/stat.h>

#include <cstdio>

#include <openssl/evp.h>
#include <zlib.h>

namespace standin {
namespace {

// Zip fields are little-endian whatever the host: 0x0800 is written as the bytes 00 08. Bits above
// the low 16 are dropped.
void put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

std::string rawDeflate(const std::string& input) {
  z_stream s{};
  // Negative window bits give a raw deflate stream without zlib's header and trailer, which is
  // what zip method 8 holds.
  if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // Sized from deflateBound so that the single Z_FINISH call can complete; the string is cut to
  // the real length afterwards.
  std::string out(deflateBound(&s, static_cast<uLong>(input.size())) + 16, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  s.avail_in = static_cast<uInt>(input.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

std::uint32_t crcOf(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Years since 1980 start at bit 9, the month at bit 5, the day at bit 0, giving 33. A fixed date
// keeps the archive independent of the clock.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01

}  // namespace

ZipPackage& ZipPackage::addFile(const std::string& name, const std::string& content, bool deflate) {
  Entry e;
  e.name = name;
  // Checksum and size describe the content before compression, as readers check them after
  // inflating.
  e.crc = crcOf(content);
  e.size = static_cast<std::uint32_t>(content.size());
  e.method = deflate ? 8 : 0;
  e.stored = deflate ? rawDeflate(content) : content;
  e.mode = S_IFREG | 0644;
  entries_.push_back(std::move(e));
  return *this;
}

ZipPackage& ZipPackage::addDirectory(std::string name) {
  // The trailing slash is how zip readers recognise a folder; an empty name becomes "/".
  if (name.empty() || name.back() != '/') name += '/';
  Entry e;
  e.name = std::move(name);
  e.mode = S_IFDIR | 0755;
  entries_.push_back(std::move(e));
  return *this;
}

ZipPackage& ZipPackage::addSymlink(const std::string& name, const std::string& target) {
  Entry e;
  e.name = name;
  // A link's target is stored as the entry's data, and the mode's S_IFLNK bits tell an extractor
  // to make a link of it.
  e.stored = target;
  e.crc = crcOf(target);
  e.size = static_cast<std::uint32_t>(target.size());
  e.mode = S_IFLNK | 0777;
  entries_.push_back(std::move(e));
  return *this;
}

// Writes local headers with data into `out` while building the matching directory records in
// `central`, then appends the directory and the end record.
std::string ZipPackage::bytes() const {
  std::string out;
  std::string central;
  for (const Entry& e : entries_) {
    // Taken before the local header is written, since the directory record must point at its first
    // byte.
    const auto offset = static_cast<std::uint32_t>(out.size());
    put32(out, 0x04034b50);
    put16(out, 20);
    put16(out, 0x0800);  // names in UTF-8
    put16(out, e.method);
    put16(out, 0);
    put16(out, kDosDate);
    put32(out, e.crc);
    put32(out, static_cast<std::uint32_t>(e.stored.size()));
    put32(out, e.size);
    put16(out, static_cast<std::uint32_t>(e.name.size()));
    put16(out, 0);
    out += e.name;
    out += e.stored;

    put32(central, 0x02014b50);
    // The high byte 3 tells readers that the upper half of the external attributes is a Unix mode.
    put16(central, (3 << 8) | 20);  // made on Unix
    put16(central, 20);
    put16(central, 0x0800);
    put16(central, e.method);
    put16(central, 0);
    put16(central, kDosDate);
    put32(central, e.crc);
    put32(central, static_cast<std::uint32_t>(e.stored.size()));
    put32(central, e.size);
    put16(central, static_cast<std::uint32_t>(e.name.size()));
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    // For a plain file, mode 0100644 is 0x81A4, so the field becomes 0x81A40000.
    put32(central, e.mode << 16);
    put32(central, offset);
    central += e.name;
  }
  // Must be read before `central` is appended; the end record leads readers to the directory
  // through it.
  const auto centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(entries_.size()));
  put16(out, static_cast<std::uint32_t>(entries_.size()));
  put32(out, static_cast<std::uint32_t>(central.size()));
  put32(out, centralOffset);
  put16(out, 0);
  return out;
}

bool ZipPackage::writeTo(const std::string& path) const {
  const std::string data = bytes();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  return std::fclose(f) == 0 && ok;
}

std::string pluginCacheChecksum(const std::string& bytes) {
  if (bytes.empty()) return "";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) return "";
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (unsigned i = 0; i < length; ++i) {
    text.push_back(hex[digest[i] >> 4]);
    text.push_back(hex[digest[i] & 0xf]);
  }
  // Two digits per byte, so these 16 digits are digest bytes 4 to 11.
  return text.substr(8, 16);
}

}  // namespace standin
