#include "hybrid-framework/core/base/KVFile.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

#include "hybrid-framework/core/base/KVCharCode.h"

namespace _jq_kv {
namespace {

constexpr KVInt32 kPathArea = 512;

// The path as UTF-8 with a trailing "/" in `out` (kPathArea + 1 bytes); its
// length, or 0 when the path is empty, too long or not convertible.
KVInt32 utf8Path(const KVString& path, char* out) {
  KVInt32 bytes = KVCharCode::UnicodeToUtf8(path.GetBuffer(), path.GetLength(), out, kPathArea);
  if (bytes < 1 || bytes > kPathArea - 1) return 0;
  if (std::memchr(out, 0, static_cast<std::size_t>(bytes)) != nullptr) return 0;  // a zero unit inside the path
  if (out[bytes - 1] != '/') {
    out[bytes++] = '/';
    out[bytes] = 0;
  }
  return bytes;
}

bool exists(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0;
}

}  // namespace

KVInt32 KVFile::CreateDirectory(const KVString& path) {
  if (path.GetLength() > kPathArea) return 0;
  char buffer[kPathArea + 1];
  KVInt32 bytes = utf8Path(path, buffer);
  if (bytes == 0) return 0;
  for (KVInt32 i = 1; i < bytes; ++i) {
    if (buffer[i] != '/') continue;
    buffer[i] = 0;
    if (!exists(buffer)) {
      if (::mkdir(buffer, 0755) != 0 && errno != EEXIST) return 0;
    }
    buffer[i] = '/';
  }
  struct stat st;
  return (::stat(buffer, &st) == 0 && S_ISDIR(st.st_mode)) ? 1 : 0;
}

KVInt32 KVFile::IsDirectoryExist(const KVString& path) {
  if (path.GetLength() >= kPathArea + 1) return 0;
  char buffer[kPathArea + 1];
  KVInt32 bytes = utf8Path(path, buffer);
  if (bytes == 0) return 0;
  return exists(buffer) ? 1 : 0;
}

}  // namespace _jq_kv
