// Zip packages: checked, then unpacked into a scratch folder (removed after
// each input). Nothing may be written outside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "hybrid-framework/cache/KVZipArchive.h"

namespace {
std::string scratch() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zip-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string root = scratch();
  const std::string package = root + "/package.zip";
  const std::string target = root + "/inside/out";
  {
    std::ofstream out(package, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  (void)KVZipArchive::check(package);
  (void)KVZipArchive::unzip(package, target);
  // Only the package and the target folder may exist beside each other.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
    const auto name = entry.path().filename().string();
    if (name != "package.zip" && name != "inside") __builtin_trap();
  }
  for (const auto& entry : std::filesystem::directory_iterator(root + "/inside", error)) {
    if (entry.path().filename() != "out") __builtin_trap();
  }
  std::filesystem::remove_all(root + "/inside", error);
  return 0;
}
