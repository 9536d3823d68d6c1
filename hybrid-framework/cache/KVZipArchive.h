#pragma once
// Unpacking zip packages (minizip) into a folder, only inside it.
//
// Every entry is checked before anything is written: absolute names, ".."
// or "." components, empty components, backslashes, NUL bytes, symbolic links
// and other special files are refused, and so is a package holding one of
// them: nothing of it is written. While unpacking, every resolved path
// (existing folders on the way included) must stay under the target folder.
// Files are written through a temporary file and a rename, replacing a file
// of the same name.
#include <cstdint>
#include <string>

class KVZipArchive {
 public:
  enum class Result { Ok, CannotOpen, UnsafeEntry, Corrupt, WriteFailed };

  // Checks the package's entries without writing anything.
  static Result check(const std::string& zipPath);
  // Unpacks into `folder` (created with its parents when missing).
  static Result unzip(const std::string& zipPath, const std::string& folder);

  static const char* describe(Result result);
};
