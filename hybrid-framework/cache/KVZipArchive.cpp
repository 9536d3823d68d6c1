#include "hybrid-framework/cache/KVZipArchive.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <unzip.h>

#include "hybrid-framework/cache/KVWebCachePaths.h"
#include "platform/foundation/FileManager.h"

namespace {

struct Closer {
  void operator()(void* z) const {
    if (z) unzClose(z);
  }
};
using ZipHandle = std::unique_ptr<void, Closer>;

struct Entry {
  std::string name;  // without a trailing "/" for folders
  bool isDirectory = false;
};

// Reads the current entry's name and kind; nothing when the entry is unsafe.
std::optional<Entry> currentEntry(unzFile zip, bool& corrupt) {
  unz_file_info64 info{};
  char nameBuffer[4096];
  if (unzGetCurrentFileInfo64(zip, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0) != UNZ_OK) {
    corrupt = true;
    return std::nullopt;
  }
  if (info.size_filename == 0 || info.size_filename >= sizeof nameBuffer) return std::nullopt;
  std::string name(nameBuffer, info.size_filename);
  if (name.find('\0') != std::string::npos) return std::nullopt;  // a NUL inside the stored name
  const unsigned host = static_cast<unsigned>(info.version >> 8);
  const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
  // Unix and macOS archivers keep the file mode in the upper external bits.
  if ((host == 3 || host == 19) && mode != 0) {
    const unsigned type = mode & S_IFMT;
    if (type != 0 && type != S_IFREG && type != S_IFDIR) return std::nullopt;  // links, devices, pipes
  }
  Entry entry;
  if (name.back() == '/') {
    entry.isDirectory = true;
    name.pop_back();
  }
  if (name.empty() || name.front() == '/' || !KVWebCachePaths::isSafeRelativePath(name)) return std::nullopt;
  entry.name = std::move(name);
  return entry;
}

std::optional<std::string> realPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (!::realpath(path.c_str(), buffer)) return std::nullopt;
  return std::string(buffer);
}

// Creates the folder and checks that, resolved, it lies under the real target.
bool makeFolderUnder(const std::string& realTarget, const std::string& folder) {
  if (!platform::FileManager::createDirectoryAtPath(folder, true)) return false;
  auto resolved = realPath(folder);
  return resolved && KVWebCachePaths::isWithin(realTarget, *resolved);
}

bool writeEntry(unzFile zip, const std::string& realTarget, const std::string& destination) {
  const auto slash = destination.rfind('/');
  const std::string parent = destination.substr(0, slash);
  if (!makeFolderUnder(realTarget, parent)) return false;
  struct stat st {};
  if (::lstat(destination.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;  // a folder or link in the way

  std::string temporary = parent + "/.kvunzip-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  bool ok = unzOpenCurrentFile(zip) == UNZ_OK;
  if (ok) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
      const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
      if (n < 0) {
        ok = false;
        break;
      }
      if (n == 0) break;
      std::size_t written = 0;
      while (written < static_cast<std::size_t>(n)) {
        const ssize_t w = ::write(fd, buffer.data() + written, static_cast<std::size_t>(n) - written);
        if (w <= 0) {
          ok = false;
          break;
        }
        written += static_cast<std::size_t>(w);
      }
      if (!ok) break;
    }
    // Closing checks the entry's CRC.
    if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  }
  if (::fchmod(fd, 0644) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temporary.c_str(), destination.c_str()) != 0) ok = false;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

KVZipArchive::Result KVZipArchive::check(const std::string& zipPath) {
  ZipHandle zip(unzOpen64(zipPath.c_str()));
  if (!zip) return Result::CannotOpen;
  int status = unzGoToFirstFile(zip.get());
  if (status == UNZ_END_OF_LIST_OF_FILE) return Result::Ok;
  while (status == UNZ_OK) {
    bool corrupt = false;
    if (!currentEntry(zip.get(), corrupt)) return corrupt ? Result::Corrupt : Result::UnsafeEntry;
    status = unzGoToNextFile(zip.get());
  }
  return status == UNZ_END_OF_LIST_OF_FILE ? Result::Ok : Result::Corrupt;
}

KVZipArchive::Result KVZipArchive::unzip(const std::string& zipPath, const std::string& folder) {
  const Result checked = check(zipPath);
  if (checked != Result::Ok) return checked;
  if (!platform::FileManager::createDirectoryAtPath(folder, true)) return Result::WriteFailed;
  auto realTarget = realPath(folder);
  if (!realTarget) return Result::WriteFailed;

  ZipHandle zip(unzOpen64(zipPath.c_str()));
  if (!zip) return Result::CannotOpen;
  int status = unzGoToFirstFile(zip.get());
  while (status == UNZ_OK) {
    bool corrupt = false;
    auto entry = currentEntry(zip.get(), corrupt);
    if (!entry) return corrupt ? Result::Corrupt : Result::UnsafeEntry;
    auto destination = KVWebCachePaths::join(*realTarget, entry->name);
    if (!destination) return Result::UnsafeEntry;
    if (entry->isDirectory) {
      if (!makeFolderUnder(*realTarget, *destination)) return Result::WriteFailed;
    } else if (!writeEntry(zip.get(), *realTarget, *destination)) {
      return Result::WriteFailed;
    }
    status = unzGoToNextFile(zip.get());
  }
  return status == UNZ_END_OF_LIST_OF_FILE ? Result::Ok : Result::Corrupt;
}

const char* KVZipArchive::describe(Result result) {
  switch (result) {
    case Result::Ok: return "unpacked";
    case Result::CannotOpen: return "not a zip package";
    case Result::UnsafeEntry: return "an entry would leave its folder";
    case Result::Corrupt: return "the package is damaged";
    case Result::WriteFailed: return "an entry could not be written";
  }
  return "";
}
