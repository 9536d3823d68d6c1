/*
 * Carries out file and folder work over POSIX calls and std::filesystem, and turns errno values
 * and error codes into a FileStatus through one set of helpers. The methods are static and build
 * on each other: setting a damaged file aside is a move, a move across file systems is a copy and
 * a removal, and the backup record is saved with writeAtomically. Both whole-file readers share
 * one template. The backup flag lives in an extended attribute or else in a text record, and
 * recordMutex guards that record, the one piece of state shared between calls.
 */
#include "platform/foundation/FileManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kLog = "files";
// Extended attribute that marks an item as excluded from backup.
constexpr const char* kBackupAttribute = "user.agent.excluded-from-backup";
// Record of excluded items on file systems without extended attributes.
constexpr const char* kBackupRecordName = ".excluded-from-backup";

// Folds errno into the few codes a caller can branch on. A value with no case becomes Other, while
// the message still carries the system's own text. ENOTEMPTY joins EEXIST because a rename onto a
// filled folder also means that the destination is taken.
FileErrorCode codeForErrno(int err) {
  switch (err) {
    case ENOENT: return FileErrorCode::NoSuchFile;
    case EEXIST:
    case ENOTEMPTY: return FileErrorCode::FileExists;
    case ENOTDIR: return FileErrorCode::NotDirectory;
    case EISDIR: return FileErrorCode::IsDirectory;
    case EACCES:
    case EPERM:
    case EROFS: return FileErrorCode::NoPermission;
    case EINVAL: return FileErrorCode::InvalidArgument;
    default: return FileErrorCode::Other;
  }
}

FileStatus failure(FileErrorCode code, const std::string& operation, const std::string& path, const std::string& why) {
  return FileStatus::failure(code, operation + " \"" + path + "\": " + why);
}

FileStatus failureErrno(const std::string& operation, const std::string& path, int err) {
  return failure(codeForErrno(err), operation, path, std::strerror(err));
}

// std::filesystem reports system errors with errno values on this platform, so ec.value() can go
// through the same table: ENOENT comes out as NoSuchFile here too.
FileStatus failureEc(const std::string& operation, const std::string& path, const std::error_code& ec) {
  return failure(codeForErrno(ec.value()), operation, path, ec.message());
}

// Callers that do not want the reason pass null, so every error report goes through this check.
void setError(FileStatus* out, FileStatus status) {
  if (out) *out = std::move(status);
}

// lstat looks at the link itself, so a symbolic link whose target is gone still counts as present.
// With stat, such a link could not be moved or removed, and would not be noticed when it is in the
// way of a destination.
bool existsNoFollow(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Whether `inner` is `outer` or lies inside it (both made absolute and normal).
bool isSameOrInside(const fs::path& outer, const fs::path& inner) {
  std::error_code ec;
  // weakly_canonical resolves links and dots in the part that exists and keeps the rest as
  // written, so a destination that is not there yet can be compared. A path that cannot be
  // resolved makes the answer false.
  fs::path a = fs::weakly_canonical(outer, ec);
  if (ec) return false;
  fs::path b = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  // Compares whole path components, not characters. For outer /a/b and inner /a/b/c the match uses
  // up all of outer, so the result is true; for inner /a/bc it stops at "b" against "bc" and the
  // result is false, though the text begins the same.
  auto [endA, endB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return endA == a.end();
}

// The backup record: one absolute path a line, kept under Library.
std::mutex recordMutex;

std::string recordPath() { return sandbox::library() + "/" + kBackupRecordName; }

// One item must have one key however its path is spelled, so the path is made absolute and its
// links and dots are resolved. Setting, clearing and looking up all have to use this key, or an
// entry would not be found again.
std::string recordKey(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return p.string();
}

// A missing record reads as an empty set. No lock is taken here or in writeRecord: the caller
// holds recordMutex from the read to the write, since two interleaved changes would lose one, and
// locking again inside would dead-lock.
std::set<std::string> readRecord() {
  std::set<std::string> out;
  std::ifstream in(recordPath());
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.insert(line);
  return out;
}

bool writeRecord(const std::set<std::string>& entries) {
  std::string text;
  for (const auto& e : entries) text += e + "\n";
  return static_cast<bool>(FileManager::writeAtomically(recordPath(), text, 0600));
}

std::optional<std::uint64_t> treeSize(const fs::path& root, std::error_code& ec) {
  std::uint64_t total = 0;
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
  if (ec) return std::nullopt;
  for (; it != end; it.increment(ec)) {
    if (ec) return std::nullopt;
    std::error_code entryEc;
    // is_regular_file follows links, so the second test is what keeps a link to a file from being
    // counted. Links to folders are not entered either, as the iterator runs without the follow
    // option.
    if (it->is_regular_file(entryEc) && !it->is_symlink(entryEc)) {
      auto size = it->file_size(entryEc);
      // An entry whose size cannot be read, such as a file deleted during the walk, adds nothing
      // and does not fail the total.
      if (!entryEc) total += size;
    }
  }
  // A failed increment turns the iterator into the end iterator, which leaves the loop before the
  // check inside it runs. Without this test a walk that broke off would return a partial total as
  // if it were complete.
  if (ec) return std::nullopt;
  return total;
}

}  // namespace

bool FileManager::fileExistsAtPath(const std::string& path) {
  bool isDir = false;
  return fileExistsAtPath(path, isDir);
}

// isDirectory is written on every path, so a caller never sees its old value. stat follows links:
// a link to a folder reports a folder, and a link with no target reports nothing there.
bool FileManager::fileExistsAtPath(const std::string& path, bool& isDirectory) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    isDirectory = false;
    return false;
  }
  isDirectory = S_ISDIR(st.st_mode);
  return true;
}

bool FileManager::isDirectoryAtPath(const std::string& path) {
  bool isDir = false;
  return fileExistsAtPath(path, isDir) && isDir;
}

FileStatus FileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories) {
  const std::string op = "create folder";
  if (path.empty()) return failure(FileErrorCode::InvalidArgument, op, path, "empty path");
  bool isDir = false;
  if (fileExistsAtPath(path, isDir)) {
    if (!isDir) return failure(FileErrorCode::FileExists, op, path, "a file is in the way");
    if (withIntermediateDirectories) return FileStatus::success();
    return failure(FileErrorCode::FileExists, op, path, "the folder exists");
  }
  if (withIntermediateDirectories) {
    std::error_code ec;
    // The returned bool is false when no folder had to be made, for instance when another process
    // made it just before, so only ec tells a failure.
    fs::create_directories(path, ec);
    if (ec) return failureEc(op, path, ec);
    return FileStatus::success();
  }
  // Only this branch asks for owner-only access; create_directories above uses the default
  // permissions, narrowed by the umask. A missing parent shows up here as ENOENT.
  if (::mkdir(path.c_str(), 0700) != 0) return failureErrno(op, path, errno);
  return FileStatus::success();
}

FileStatus FileManager::setAsideDamagedFile(const std::string& path) {
  const std::string aside = path + ".damaged";
  // The result of the removal is not needed: if the older copy stays, moveItemAtPath finds it and
  // returns FileExists, and the damaged file remains where it was.
  if (existsNoFollow(aside)) removeItemAtPath(aside);
  return moveItemAtPath(path, aside);
}

FileStatus FileManager::moveItemAtPath(const std::string& from, const std::string& to) {
  const std::string op = "move";
  if (from.empty() || to.empty()) return failure(FileErrorCode::InvalidArgument, op, from, "empty path");
  if (!existsNoFollow(from)) return failure(FileErrorCode::NoSuchFile, op, from, "nothing to move");
  if (existsNoFollow(to)) return failure(FileErrorCode::FileExists, op, to, "the destination exists");
  // The flag makes the kernel refuse an existing destination in the same step as the rename. Plain
  // rename would silently replace a file that appeared after the check above.
  int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (rc == 0) return FileStatus::success();
  int err = errno;
  // EINVAL has two meanings here: the file system lacks the flag, or a folder is being moved into
  // itself. The test for the second comes first, so that case gets its own message instead of
  // another attempt.
  if (err == EINVAL || err == ENOSYS) {
    // File systems without the no-replace flag: checked above, plain rename.
    if (isSameOrInside(from, to)) return failure(FileErrorCode::InvalidArgument, op, to, "inside the moved folder");
    if (::rename(from.c_str(), to.c_str()) == 0) return FileStatus::success();
    err = errno;
  }
  if (err == EXDEV) {
    // Another file system: copy, then remove the original.
    FileStatus copied = copyItemAtPath(from, to);
    // A failed copy has already removed its partial result, and the original has not been touched
    // yet.
    if (!copied) return copied;
    FileStatus removed = removeItemAtPath(from);
    // The destination is complete by now, so the move counts as done even if the source cannot be
    // removed. A caller may then find the item in both places, and only the log says so.
    if (!removed) APP_LOG(kLog, "moved by copying; the original stays: " + removed.message);
    return FileStatus::success();
  }
  // Reached when the destination appeared between the check and the rename.
  if (err == EEXIST) return failure(FileErrorCode::FileExists, op, to, "the destination exists");
  return failureErrno(op, from + "\" -> \"" + to, err);
}

FileStatus FileManager::copyItemAtPath(const std::string& from, const std::string& to) {
  const std::string op = "copy";
  if (from.empty() || to.empty()) return failure(FileErrorCode::InvalidArgument, op, from, "empty path");
  std::error_code ec;
  // Looks at the link, not its target, so a link with a missing target can still be copied.
  auto status = fs::symlink_status(from, ec);
  if (ec || !fs::exists(status)) return failure(FileErrorCode::NoSuchFile, op, from, "nothing to copy");
  if (existsNoFollow(to)) return failure(FileErrorCode::FileExists, op, to, "the destination exists");
  // A recursive copy into its own source would keep meeting the entries it has just made. The
  // parent of the destination is tested: copying /a to /a/b gives parent /a, which is the source
  // itself, and is refused.
  if (fs::is_directory(status) && isSameOrInside(from, fs::path(to).parent_path()))
    return failure(FileErrorCode::InvalidArgument, op, to, "inside the copied folder");
  // Links are copied as links, so a link that points back up the tree cannot make the copy run
  // without end.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    std::error_code cleanup;
    fs::remove_all(to, cleanup);  // no half copy stays behind
    // The quotes inside the joined path complete those added by failure(), which gives: copy "a"
    // -> "b": reason.
    return failureEc(op, from + "\" -> \"" + to, ec);
  }
  return FileStatus::success();
}

FileStatus FileManager::removeItemAtPath(const std::string& path) {
  const std::string op = "remove";
  if (path.empty()) return failure(FileErrorCode::InvalidArgument, op, path, "empty path");
  if (!existsNoFollow(path)) return failure(FileErrorCode::NoSuchFile, op, path, "nothing to remove");
  std::error_code ec;
  // remove_all does not follow links, so removing a link to a folder leaves the folder and its
  // contents alone.
  fs::remove_all(path, ec);
  if (ec) return failureEc(op, path, ec);
  return FileStatus::success();
}

std::optional<std::vector<std::string>> FileManager::contentsOfDirectoryAtPath(const std::string& path,
                                                                              FileStatus* error) {
  const std::string op = "list folder";
  bool isDir = false;
  if (!fileExistsAtPath(path, isDir)) {
    setError(error, failure(FileErrorCode::NoSuchFile, op, path, "no such folder"));
    return std::nullopt;
  }
  if (!isDir) {
    setError(error, failure(FileErrorCode::NotDirectory, op, path, "not a folder"));
    return std::nullopt;
  }
  std::vector<std::string> names;
  std::error_code ec;
  // The first error ends the loop, and the names gathered so far are dropped below: the caller
  // gets the whole listing or none. "." and ".." are not reported by the iterator.
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  if (ec) {
    setError(error, failureEc(op, path, ec));
    return std::nullopt;
  }
  std::sort(names.begin(), names.end());
  setError(error, FileStatus::success());
  return names;
}

std::optional<std::vector<std::string>> FileManager::subpathsOfDirectoryAtPath(const std::string& path,
                                                                              FileStatus* error) {
  const std::string op = "list folder tree";
  bool isDir = false;
  if (!fileExistsAtPath(path, isDir) || !isDir) {
    setError(error, failure(isDir ? FileErrorCode::NotDirectory : FileErrorCode::NoSuchFile, op, path,
                            "no such folder"));
    return std::nullopt;
  }
  std::vector<std::string> paths;
  std::error_code ec;
  fs::path root(path);
  // Each path is cut relative to the folder as the caller spelled it: for root /d the entry
  // /d/a/b.txt becomes a/b.txt. Folders are listed as well as the files in them.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    paths.push_back(it->path().lexically_relative(root).string());
  if (ec) {
    setError(error, failureEc(op, path, ec));
    return std::nullopt;
  }
  std::sort(paths.begin(), paths.end());
  setError(error, FileStatus::success());
  return paths;
}

std::optional<std::uint64_t> FileManager::fileSizeAtPath(const std::string& path, FileStatus* error) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    setError(error, failureErrno("size of", path, path.empty() ? ENOENT : errno));
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    setError(error, failure(FileErrorCode::IsDirectory, "size of", path, "a folder"));
    return std::nullopt;
  }
  setError(error, FileStatus::success());
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::uint64_t> FileManager::folderSizeAtPath(const std::string& path, FileStatus* error) {
  bool isDir = false;
  if (!fileExistsAtPath(path, isDir)) {
    setError(error, failure(FileErrorCode::NoSuchFile, "size of", path, "nothing there"));
    return std::nullopt;
  }
  // A plain file goes to fileSizeAtPath, which also sets the error, so both methods agree on its
  // size.
  if (!isDir) return fileSizeAtPath(path, error);
  std::error_code ec;
  auto total = treeSize(path, ec);
  if (!total) {
    setError(error, failureEc("size of", path, ec));
    return std::nullopt;
  }
  setError(error, FileStatus::success());
  return total;
}

std::optional<FileAttributes> FileManager::attributesOfItemAtPath(const std::string& path, FileStatus* error) {
  struct stat st;
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
    setError(error, failureErrno("attributes of", path, path.empty() ? ENOENT : errno));
    return std::nullopt;
  }
  FileAttributes a;
  a.isSymbolicLink = S_ISLNK(st.st_mode);
  // For a link, the remaining fields describe the target. If the target is gone, st keeps the
  // values of the link itself, so the call still succeeds and reports a link.
  if (a.isSymbolicLink) {
    struct stat target;
    if (::stat(path.c_str(), &target) == 0) st = target;
  }
  a.isDirectory = S_ISDIR(st.st_mode);
  a.size = a.isDirectory ? 0 : static_cast<std::uint64_t>(st.st_size);
  a.modificationDate = static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
  a.excludedFromBackup = isExcludedFromBackup(path);
  setError(error, FileStatus::success());
  return a;
}

FileStatus FileManager::setModificationDate(const std::string& path, double secondsSince1970) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time as it is, so only the second entry, the modification time,
  // changes.
  times[0].tv_nsec = UTIME_OMIT;
  // Rounding down keeps the nanoseconds from going negative, which utimensat rejects. For -1.25
  // the whole part is -2 and the rest is 0.75, so the fields are -2 s and 750000000 ns.
  double whole = std::floor(secondsSince1970);
  times[1].tv_sec = static_cast<time_t>(whole);
  times[1].tv_nsec = static_cast<long>((secondsSince1970 - whole) * 1e9);
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return failureErrno("set date of", path, errno);
  return FileStatus::success();
}

FileStatus FileManager::writeAtomically(const std::string& path, const std::string& contents, mode_t mode) {
  const std::string op = "write";
  if (path.empty()) return failure(FileErrorCode::InvalidArgument, op, path, "empty path");
  fs::path target(path);
  if (isDirectoryAtPath(path)) return failure(FileErrorCode::IsDirectory, op, path, "a folder is in the way");
  fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (!isDirectoryAtPath(folder.string())) return failure(FileErrorCode::NoSuchFile, op, path, "no such folder");
  // The temporary file has to be in the target's own folder, because rename is only atomic within
  // one file system. mkstemp replaces the six X characters in place, so temp then holds the real
  // name for the later calls.
  std::string temp = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return failureErrno(op, path, errno);
  // The error number comes in as an argument, read before close and unlink can change errno. Used
  // only while fd is still open.
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    return failureErrno(op, path, err);
  };
  if (::fchmod(fd, mode) != 0) return fail(errno);
  const char* p = contents.data();
  size_t left = contents.size();
  // write may take fewer bytes than asked, so the loop moves on by what was taken and repeats a
  // call that a signal interrupted.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The content must be on disk before the rename gives it the final name; otherwise a power loss
  // could leave that name on an empty or partial file.
  if (::fsync(fd) != 0) return fail(errno);
  // The descriptor is released even when close reports an error, so fail must not be used here: it
  // would close a number that another thread may have been given since.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return failureErrno(op, path, err);
  }
  // Until this step the old file is untouched. If path is a symbolic link, the link itself is
  // replaced and its former target keeps its content.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return failureErrno(op, path, err);
  }
  return FileStatus::success();
}

FileStatus FileManager::writeAtomically(const std::string& path, const Data& contents, mode_t mode) {
  return writeAtomically(path, std::string(contents.begin(), contents.end()), mode);
}

namespace {
// The whole file in one buffer, read with as few calls as the size allows
// (no stream buffering, no second copy).
template <class Bytes>
std::optional<Bytes> readWholeFile(const std::string& path, FileStatus* error) {
  const std::string op = "read";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    setError(error, err == ENOENT ? failure(FileErrorCode::NoSuchFile, op, path, "no such file")
                                  : failureErrno(op, path, err));
    return std::nullopt;
  }
  // Zeroed first, so that after a failed fstat the folder test below is false and the error number
  // is reported instead.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const bool isDir = S_ISDIR(st.st_mode);
    const int err = errno;
    ::close(fd);
    setError(error, isDir ? failure(FileErrorCode::IsDirectory, op, path, "a folder") : failureErrno(op, path, err));
    return std::nullopt;
  }
  // A plain file is read up to the size it has now; anything else (a pipe, a
  // file of the proc file system) until its end.
  const bool sized = S_ISREG(st.st_mode) && st.st_size > 0;
  Bytes bytes;
  bytes.resize(sized ? static_cast<std::size_t>(st.st_size) : 0);
  std::size_t done = 0;
  for (;;) {
    // The buffer is full. With a known size that means the file is complete; otherwise it grows by
    // 64 KiB. A pipe that delivers 100 bytes fills part of the first 65536, and the next read
    // returns 0 and ends the loop.
    if (done == bytes.size()) {
      if (sized) break;
      bytes.resize(bytes.size() + 64 * 1024);
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      setError(error, failure(FileErrorCode::Other, op, path, std::string("read error: ") + std::strerror(err)));
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Cuts off the unused room: the rest of the last block, or the missing part of a file that
  // became shorter while it was read.
  bytes.resize(done);
  setError(error, FileStatus::success());
  return bytes;
}
}  // namespace

std::optional<std::string> FileManager::stringWithContentsOfFile(const std::string& path, FileStatus* error) {
  return readWholeFile<std::string>(path, error);
}

std::optional<Data> FileManager::contentsAtPath(const std::string& path, FileStatus* error) {
  return readWholeFile<Data>(path, error);
}

FileStatus FileManager::setExcludedFromBackup(const std::string& path, bool excluded) {
  const std::string op = "exclude from backup";
  if (path.empty()) return failure(FileErrorCode::InvalidArgument, op, path, "empty path");
  if (!fileExistsAtPath(path)) return failure(FileErrorCode::NoSuchFile, op, path, "no such item");
  // Flags of 0 create the attribute or replace it, so setting the flag twice succeeds. Both calls
  // follow links and mark the target, in line with recordKey, which resolves links too.
  int rc = excluded ? ::setxattr(path.c_str(), kBackupAttribute, "1", 1, 0)
                    : ::removexattr(path.c_str(), kBackupAttribute);
  int err = rc == 0 ? 0 : errno;
  // ENODATA on removal means that the flag was not set, which is the state asked for, so clearing
  // twice succeeds as well.
  if (rc == 0 || (!excluded && err == ENODATA)) {
    if (!excluded) {
      // Also forget a record made while the file system had no attributes.
      std::lock_guard<std::mutex> lock(recordMutex);
      auto entries = readRecord();
      // The record is rewritten only if it held the item, so clearing a flag normally leaves the
      // file alone.
      if (entries.erase(recordKey(path)) > 0) writeRecord(entries);
    }
    return FileStatus::success();
  }
  if (err != ENOTSUP && err != EPERM) return failureErrno(op, path, err);
  // No extended attributes here: keep the flag in the record.
  std::lock_guard<std::mutex> lock(recordMutex);
  auto entries = readRecord();
  if (excluded)
    entries.insert(recordKey(path));
  else
    entries.erase(recordKey(path));
  if (!writeRecord(entries)) return failure(FileErrorCode::Other, op, path, "the record cannot be written");
  return FileStatus::success();
}

bool FileManager::isExcludedFromBackup(const std::string& path) {
  if (path.empty() || !fileExistsAtPath(path)) return false;
  char value = 0;
  // Just the single byte written by setExcludedFromBackup counts. A longer value does not fit the
  // one-byte buffer, fails with ERANGE and reads as not excluded.
  ssize_t n = ::getxattr(path.c_str(), kBackupAttribute, &value, 1);
  if (n == 1) return value == '1';
  if (errno != ENOTSUP) return false;  // attributes work here: no record was made
  std::lock_guard<std::mutex> lock(recordMutex);
  return readRecord().count(recordKey(path)) > 0;
}

}  // namespace platform
