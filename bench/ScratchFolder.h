#pragma once
// The one scratch folder of a benchmark program: "<tmp>/<name>-bench-XXXXXX",
// made on the first call and removed with everything in it when the process
// exits. Later calls answer the same folder whatever name they pass. Ends the
// program when the folder cannot be made.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace bench {

inline const std::string& scratchFolder(const std::string& name) {
  static const std::string folder = [&] {
    const std::string pattern = (std::filesystem::temp_directory_path() / (name + "-bench-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) std::abort();
    return std::string(buffer.data());
  }();
  // Registered after the folder is made, so it runs before the folder's text goes.
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return true;
  }();
  (void)removedAtExit;
  return folder;
}

}  // namespace bench
