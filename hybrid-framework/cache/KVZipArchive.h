#pragma once
// Unpacking zip packages (minizip) into a folder, only inside it.
//
// Every entry is checked before anything is written: absolute names, ".."
// or "." components, empty components, backslashes, NUL bytes, symbolic links
// and other special files are refused, and so is a package holding one of
// them: nothing of it is written. While unpacking, every resolved path
// (existing folders on the way included) must stay under the target folder.
//
// A package unpacks whole or not at all: its entries are written into a
// staging folder beside the target and moved into place (each replacing a
// file of the same name) only once every entry unpacked and passed its CRC; a
// failure removes the staging folder. Each entry stops at the size its header
// declares, and a limit on the package's total (declared, and written) is
// checked before anything is written.
#include <cstdint>
#include <string>

class KVZipArchive {
 public:
  enum class Result { Ok, CannotOpen, UnsafeEntry, Corrupt, WriteFailed, TooLarge };

  // Checks the package's entries without writing anything; with `maximumBytes`
  // of 0 or more, entries declaring more than that in all make it TooLarge.
  static Result check(const std::string& zipPath, std::int64_t maximumBytes = -1);
  // Unpacks into `folder` (created with its parents when missing).
  static Result unzip(const std::string& zipPath, const std::string& folder, std::int64_t maximumBytes = -1);

  static const char* describe(Result result);
};
