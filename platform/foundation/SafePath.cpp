/*
 * Checks names and joins paths purely as text, without touching the disk. join() first passes the
 * relative part through isSafeRelativePath(), which hands each component to isSafeName(), then
 * confirms the result with isWithin(). The functions share no state.
 */
#include "platform/foundation/SafePath.h"

#include <filesystem>

namespace platform::safepath {
namespace fs = std::filesystem;

bool isSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool isSafeRelativePath(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return false;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    if (!isSafeName(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)))
      return false;
    if (slash == std::string_view::npos) return true;
    // For "a//b" the next piece is empty, so isSafeName() refuses it.
    start = slash + 1;
  }
}

std::optional<std::string> join(const std::string& folder, std::string_view relative) {
  if (folder.empty() || !isSafeRelativePath(relative)) return std::nullopt;
  if (relative.front() == '/') relative.remove_prefix(1);
  std::string joined = folder;
  if (joined.back() != '/') joined += '/';
  joined += relative;
  // Safe components cannot climb out; the lexical check guards a folder text
  // that is itself odd ("a/..").
  if (!isWithin(folder, joined)) return std::nullopt;
  return joined;
}

bool isWithin(const std::string& folder, const std::string& path) {
  const fs::path base = fs::path(folder).lexically_normal();
  // Comparing components, not characters, keeps "/ab" out of "/a": the relative path is "../ab".
  const fs::path inside = fs::path(path).lexically_normal().lexically_relative(base);
  return !inside.empty() && *inside.begin() != "..";
}

}  // namespace platform::safepath
