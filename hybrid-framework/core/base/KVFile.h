#pragma once
// Directories for the core. Paths are UTF-16 texts, handed to the file system
// as UTF-8 and limited to 511 bytes.
#include "hybrid-framework/core/base/KVString.h"

namespace _jq_kv {

class KVFile {
 public:
  // Creates the directory and every missing parent (mode 0755). 1 when it
  // exists afterwards, 0 on failure or a path that is too long.
  static KVInt32 CreateDirectory(const KVString& path);
  // 1 when the path, with a "/" appended, exists (a directory, or a link to
  // one), else 0.
  static KVInt32 IsDirectoryExist(const KVString& path);
};

}  // namespace _jq_kv
