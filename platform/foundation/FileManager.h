#pragma once
// Files and folders, in the platform's terms. Every operation reports failure
// through its result (a FileStatus, or an empty optional with an optional
// FileStatus out-parameter); nothing throws.
//
// Behaviour callers rely on:
// - moveItemAtPath and copyItemAtPath fail when something already exists at
//   the destination; they never replace it.
// - removeItemAtPath removes folders with everything inside, and fails when
//   nothing is there.
// - writeAtomically writes a temporary file in the destination's folder and
//   renames it over the destination, so a reader sees the old or the new
//   content, never a part.
// - The exclude-from-backup flag is an attribute of the item: it is kept as an
//   extended attribute where the file system has them, else in a record under
//   the Library folder.
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform {

enum class FileErrorCode {
  None,
  NoSuchFile,     // nothing at the path (or a parent is missing)
  FileExists,     // the destination is taken
  NotDirectory,   // a folder was expected
  IsDirectory,    // a file was expected
  NoPermission,
  InvalidArgument,
  Other,
};

struct FileStatus {
  bool ok = true;
  FileErrorCode code = FileErrorCode::None;
  std::string message;  // names the operation and the path; empty on success

  explicit operator bool() const { return ok; }
  static FileStatus success() { return {}; }
  static FileStatus failure(FileErrorCode code, std::string message) { return {false, code, std::move(message)}; }
};

struct FileAttributes {
  std::uint64_t size = 0;         // bytes (0 for folders)
  double modificationDate = 0;    // seconds since 1970
  bool isDirectory = false;
  bool isSymbolicLink = false;
  bool excludedFromBackup = false;
};

class FileManager {
 public:
  // Whether something exists at the path (symbolic links followed).
  static bool fileExistsAtPath(const std::string& path);
  static bool fileExistsAtPath(const std::string& path, bool& isDirectory);
  static bool isDirectoryAtPath(const std::string& path);

  // Creates a folder. With intermediates, missing parents are made too and an
  // existing folder counts as success; without, the parent must exist and the
  // folder must not. A file in the way is a failure either way.
  static FileStatus createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories = true);

  // Moves (renames) a file or folder. Fails when the destination exists.
  static FileStatus moveItemAtPath(const std::string& from, const std::string& to);
  // A stored file that cannot be read: moved aside to `path` + ".damaged"
  // (replacing an older one there), so that the reader starts as if it were
  // missing, the next write does not overwrite it, and it stays for inspection.
  static FileStatus setAsideDamagedFile(const std::string& path);
  // Copies a file or a folder with everything in it. Fails when the destination exists.
  static FileStatus copyItemAtPath(const std::string& from, const std::string& to);
  // Removes a file, or a folder with everything in it. Fails when nothing is there.
  static FileStatus removeItemAtPath(const std::string& path);

  // Names of a folder's entries (not recursive), sorted.
  static std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path,
                                                                          FileStatus* error = nullptr);
  // Paths of everything below a folder, relative to it ("a", "a/b.txt"), sorted.
  static std::optional<std::vector<std::string>> subpathsOfDirectoryAtPath(const std::string& path,
                                                                          FileStatus* error = nullptr);

  // Size of a file in bytes; a folder is not a file.
  static std::optional<std::uint64_t> fileSizeAtPath(const std::string& path, FileStatus* error = nullptr);
  // Total size of the files in a folder and its sub-folders (a file: its size).
  static std::optional<std::uint64_t> folderSizeAtPath(const std::string& path, FileStatus* error = nullptr);

  static std::optional<FileAttributes> attributesOfItemAtPath(const std::string& path, FileStatus* error = nullptr);
  static FileStatus setModificationDate(const std::string& path, double secondsSince1970);

  // Writes the whole file through a temporary file and a rename. The folder
  // must exist. The new file gets exactly the permissions `mode` (0600 for
  // owner-only files), set before any byte is written.
  static FileStatus writeAtomically(const std::string& path, const Data& contents, mode_t mode = 0600);
  static FileStatus writeAtomically(const std::string& path, const std::string& contents, mode_t mode = 0600);

  // The whole file.
  static std::optional<Data> contentsAtPath(const std::string& path, FileStatus* error = nullptr);
  static std::optional<std::string> stringWithContentsOfFile(const std::string& path, FileStatus* error = nullptr);

  // The exclude-from-backup flag of an existing item.
  static FileStatus setExcludedFromBackup(const std::string& path, bool excluded);
  static bool isExcludedFromBackup(const std::string& path);
};

}  // namespace platform
