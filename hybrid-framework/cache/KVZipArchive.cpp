/*
 * Unpacks a zip in two passes over its entries. check walks the headers alone and gives the
 * verdict on the package; unzip runs it first, then opens the archive again, lets writeEntry put
 * each file into the Staging folder, and ends with moveIntoPlace renaming the files into the
 * target. Both passes judge entries through currentEntry, so a name is tested again right before
 * it is used. The destructors of ZipHandle and Staging clean up on every early return.
 */
#include "hybrid-framework/cache/KVZipArchive.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <set>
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
  std::uint64_t size = 0;  // uncompressed, as declared
};

// Reads the current entry's name and kind; nothing when the entry is unsafe.
std::optional<Entry> currentEntry(unzFile zip, bool& corrupt) {
  unz_file_info64 info{};
  char nameBuffer[4096];
  if (unzGetCurrentFileInfo64(zip, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0) != UNZ_OK) {
    corrupt = true;
    return std::nullopt;
  }
  // The longest name accepted is 4095 bytes: a longer one would not fit the buffer with its
  // terminator and would be judged by a cut-off copy. The corrupt flag stays false here, so
  // callers report UnsafeEntry.
  if (info.size_filename == 0 || info.size_filename >= sizeof nameBuffer) return std::nullopt;
  std::string name(nameBuffer, info.size_filename);
  if (name.find('\0') != std::string::npos) return std::nullopt;  // a NUL inside the stored name
  // The high byte tells which system made the entry, 3 for Unix and 19 for macOS: a version of
  // 0x0314 gives host 3.
  const unsigned host = static_cast<unsigned>(info.version >> 8);
  const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
  // Unix and macOS archivers keep the file mode in the upper external bits.
  if ((host == 3 || host == 19) && mode != 0) {
    // A symbolic link with external attributes 0xA1FF0000 has mode 0xA1FF; masked, that leaves
    // 0xA000, the link type, and the entry is refused. A mode without type bits passes.
    const unsigned type = mode & S_IFMT;
    if (type != 0 && type != S_IFREG && type != S_IFDIR) return std::nullopt;  // links, devices, pipes
  }
  Entry entry;
  entry.size = info.uncompressed_size;
  // "css/" becomes the folder "css". A bare "/" becomes empty here, which is why the emptiness
  // test follows the pop.
  if (name.back() == '/') {
    entry.isDirectory = true;
    name.pop_back();
  }
  if (name.empty() || name.front() == '/' || !KVWebCachePaths::isSafeRelativePath(name)) return std::nullopt;
  entry.name = std::move(name);
  return entry;
}

// Resolves links and dots into an absolute path. It gives nothing for a path that does not exist,
// so callers create the folder first.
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

// Writes the current entry to `destination`, at most its declared size and
// what is left of the package's allowance (`left`, below 0: no limit).
KVZipArchive::Result writeEntry(unzFile zip, const std::string& realTarget, const std::string& destination,
                                std::uint64_t declared, std::int64_t& left) {
  using Result = KVZipArchive::Result;
  const auto slash = destination.rfind('/');
  const std::string parent = destination.substr(0, slash);
  if (!makeFolderUnder(realTarget, parent)) return Result::WriteFailed;
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it and report a regular file behind
  // it.
  if (::lstat(destination.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Result::WriteFailed;  // a folder or link

  // The temporary file sits in the destination's own folder, so the final rename stays on one file
  // system and a half-written file never appears under the entry's name.
  std::string temporary = parent + "/.kvunzip-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Result::WriteFailed;
  Result result = unzOpenCurrentFile(zip) == UNZ_OK ? Result::Ok : Result::Corrupt;
  if (result == Result::Ok) {
    std::vector<char> buffer(64 * 1024);
    std::uint64_t written = 0;
    for (;;) {
      const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
      if (n < 0) {
        result = Result::Corrupt;
        break;
      }
      if (n == 0) break;
      written += static_cast<std::uint64_t>(n);
      // Tested before the chunk is written. With 70000 bytes declared, reads of 65536 and 4464
      // pass, and one byte more ends in TooLarge. Because a chunk larger than `left` stops here,
      // `left` can reach 0 but never drop below it, which would mean no limit.
      if (written > declared || (left >= 0 && static_cast<std::int64_t>(n) > left)) {
        result = Result::TooLarge;
        break;
      }
      if (left >= 0) left -= n;
      std::size_t done = 0;
      // write may take fewer bytes than it was offered, so the loop goes on from where it stopped.
      while (done < static_cast<std::size_t>(n)) {
        const ssize_t w = ::write(fd, buffer.data() + done, static_cast<std::size_t>(n) - done);
        if (w <= 0) {
          result = Result::WriteFailed;
          break;
        }
        done += static_cast<std::size_t>(w);
      }
      if (result != Result::Ok) break;
    }
    // Closing checks the entry's CRC.
    if (unzCloseCurrentFile(zip) != UNZ_OK && result == Result::Ok) result = Result::Corrupt;
  }
  // mkstemp creates the file readable by its owner only; this widens it to the usual mode.
  if (::fchmod(fd, 0644) != 0 && result == Result::Ok) result = Result::WriteFailed;
  // The call stands before the && so that the descriptor is closed after an earlier failure too,
  // while the first failure stays the result.
  if (::close(fd) != 0 && result == Result::Ok) result = Result::WriteFailed;
  if (result == Result::Ok && ::rename(temporary.c_str(), destination.c_str()) != 0) result = Result::WriteFailed;
  if (result != Result::Ok) ::unlink(temporary.c_str());
  return result;
}

// Moves the unpacked files from the staging folder into the target, each
// replacing a file of the same name; folders are made as needed.
bool moveIntoPlace(const std::string& realStage, const std::string& realTarget, const std::vector<Entry>& entries) {
  std::set<std::string> moved;
  for (const Entry& entry : entries) {
    auto destination = KVWebCachePaths::join(realTarget, entry.name);
    if (!destination) return false;
    if (entry.isDirectory) {
      if (!makeFolderUnder(realTarget, *destination)) return false;
      continue;
    }
    // The staging folder holds one file per name, since writeEntry renamed each later copy over
    // the earlier one. A second rename for the same name would find no source and fail the whole
    // unpacking.
    if (!moved.insert(entry.name).second) continue;  // a name the package holds twice: its last copy
    const std::string parent = destination->substr(0, destination->rfind('/'));
    if (!makeFolderUnder(realTarget, parent)) return false;
    struct stat st {};
    if (::lstat(destination->c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    if (::rename((realStage + "/" + entry.name).c_str(), destination->c_str()) != 0) return false;
  }
  return true;
}

// The staging folder, beside the target so that renames stay on its file system.
class Staging {
 public:
  // For the target "/data/app/files" the folder becomes "/data/app/.kvunzip-stage-" plus six
  // generated characters. When it cannot be made, path_ stays empty, which unzip turns into
  // WriteFailed and the destructor takes as nothing to remove.
  explicit Staging(const std::string& realTarget) {
    std::string pattern = realTarget.substr(0, realTarget.rfind('/')) + "/.kvunzip-stage-XXXXXX";
    if (pattern.front() != '/') return;
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Staging() {
    if (!path_.empty()) platform::FileManager::removeItemAtPath(path_);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

KVZipArchive::Result KVZipArchive::check(const std::string& zipPath, std::int64_t maximumBytes) {
  ZipHandle zip(unzOpen64(zipPath.c_str()));
  if (!zip) return Result::CannotOpen;
  int status = unzGoToFirstFile(zip.get());
  // A package without entries counts as Ok; unzip then only creates the target folder.
  if (status == UNZ_END_OF_LIST_OF_FILE) return Result::Ok;
  std::uint64_t declared = 0;
  bool tooLarge = false;
  while (status == UNZ_OK) {
    bool corrupt = false;
    auto entry = currentEntry(zip.get(), corrupt);
    if (!entry) return corrupt ? Result::Corrupt : Result::UnsafeEntry;
    declared += entry->size;
    // Only noted, not returned: the walk goes on, so an unsafe or damaged entry further along
    // takes precedence over TooLarge. With a limit of 100, entries declaring 60 and 50 add up to
    // 110 and set the flag.
    if (maximumBytes >= 0 && declared > static_cast<std::uint64_t>(maximumBytes)) tooLarge = true;
    status = unzGoToNextFile(zip.get());
  }
  if (status != UNZ_END_OF_LIST_OF_FILE) return Result::Corrupt;
  return tooLarge ? Result::TooLarge : Result::Ok;
}

KVZipArchive::Result KVZipArchive::unzip(const std::string& zipPath, const std::string& folder,
                                         std::int64_t maximumBytes) {
  // Comes before any folder is created, so a refused package leaves the disk untouched.
  const Result checked = check(zipPath, maximumBytes);
  if (checked != Result::Ok) return checked;
  if (!platform::FileManager::createDirectoryAtPath(folder, true)) return Result::WriteFailed;
  auto realTarget = realPath(folder);
  if (!realTarget) return Result::WriteFailed;
  Staging staging(*realTarget);
  if (staging.path().empty()) return Result::WriteFailed;
  auto realStage = realPath(staging.path());
  if (!realStage) return Result::WriteFailed;

  ZipHandle zip(unzOpen64(zipPath.c_str()));
  if (!zip) return Result::CannotOpen;
  std::vector<Entry> entries;
  // One allowance shared by all entries, which writeEntry lowers as it writes. A negative maximum
  // stays negative and so never limits.
  std::int64_t left = maximumBytes;
  int status = unzGoToFirstFile(zip.get());
  while (status == UNZ_OK) {
    bool corrupt = false;
    auto entry = currentEntry(zip.get(), corrupt);
    if (!entry) return corrupt ? Result::Corrupt : Result::UnsafeEntry;
    auto destination = KVWebCachePaths::join(*realStage, entry->name);
    if (!destination) return Result::UnsafeEntry;
    if (entry->isDirectory) {
      if (!makeFolderUnder(*realStage, *destination)) return Result::WriteFailed;
    } else if (Result written = writeEntry(zip.get(), *realStage, *destination, entry->size, left);
               written != Result::Ok) {
      return written;
    }
    // Kept in package order for moveIntoPlace, folders included, so that empty folders reach the
    // target too.
    entries.push_back(std::move(*entry));
    status = unzGoToNextFile(zip.get());
  }
  // The loop also ends when stepping to the next entry fails; only a regular end of the list may
  // lead to the move into the target.
  if (status != UNZ_END_OF_LIST_OF_FILE) return Result::Corrupt;
  return moveIntoPlace(*realStage, *realTarget, entries) ? Result::Ok : Result::WriteFailed;
}

const char* KVZipArchive::describe(Result result) {
  switch (result) {
    case Result::Ok: return "unpacked";
    case Result::CannotOpen: return "not a zip package";
    case Result::UnsafeEntry: return "an entry would leave its folder";
    case Result::Corrupt: return "the package is damaged";
    case Result::WriteFailed: return "an entry could not be written";
    case Result::TooLarge: return "the package holds more than it may";
  }
  return "";
}
