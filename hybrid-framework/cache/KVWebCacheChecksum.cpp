#include "hybrid-framework/cache/KVWebCacheChecksum.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/Text.h"

std::optional<std::string> KVWebCacheChecksum::checksumOfData(const platform::Data& data) {
  if (data.empty()) return std::nullopt;
  auto hex = KVInterface_Crypt::Encode_md5_NSData(data);
  if (!hex || hex->size() != 32) return std::nullopt;
  return platform::text::toLowerAscii(std::string_view(*hex).substr(8, 16));
}

std::optional<platform::Data> KVWebCacheChecksum::readFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  platform::Data data(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;  // the file shrank meanwhile
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  data.resize(done);
  return data;
}

std::optional<std::string> KVWebCacheChecksum::checksumOfFile(const std::string& path) {
  auto data = readFile(path);
  if (!data) return std::nullopt;
  return checksumOfData(*data);
}
