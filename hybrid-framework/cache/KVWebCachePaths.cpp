#include "hybrid-framework/cache/KVWebCachePaths.h"

#include <filesystem>

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Text.h"

namespace fs = std::filesystem;

std::string KVWebCachePaths::root() { return platform::sandbox::documents() + "/webcache"; }
namespace {
constexpr std::string_view kDownloadSuffix = "_tmp";
}  // namespace

std::string KVWebCachePaths::pluginFolder(const std::string& pluginId) {
  // No plug-in id is empty, so no download area is named "_tmp" alone, and no
  // plain plug-in folder ends in "_tmp": the folder is free for these ids.
  if (platform::text::hasSuffix(pluginId, kDownloadSuffix))
    return root() + "/" + std::string(kDownloadSuffix) + "/" + pluginId;
  return root() + "/" + pluginId;
}
std::string KVWebCachePaths::filesFolder(const std::string& pluginId) { return pluginFolder(pluginId) + "/files"; }
std::string KVWebCachePaths::downloadFolder(const std::string& pluginId) {
  return root() + "/" + pluginId + std::string(kDownloadSuffix);
}
std::string KVWebCachePaths::manifestPath(const std::string& pluginId) {
  return pluginFolder(pluginId) + "/manifest.json";
}
std::string KVWebCachePaths::cacheDelegateRoot() { return platform::sandbox::documents() + "/cacheDelegate"; }

bool KVWebCachePaths::isSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

bool KVWebCachePaths::isSafeRelativePath(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return false;
  for (const auto& part : platform::text::split(path, "/")) {
    if (!isSafeName(part)) return false;
  }
  return true;
}

bool KVWebCachePaths::isWithin(const std::string& folder, const std::string& path) {
  const fs::path base = fs::path(folder).lexically_normal();
  const fs::path target = fs::path(path).lexically_normal();
  const fs::path relative = target.lexically_relative(base);
  if (relative.empty()) return false;
  auto first = relative.begin();
  return first == relative.end() || *first != "..";
}

std::optional<std::string> KVWebCachePaths::join(const std::string& folder, std::string_view relative) {
  if (folder.empty() || !isSafeRelativePath(relative)) return std::nullopt;
  if (relative.front() == '/') relative.remove_prefix(1);
  std::string joined = folder;
  if (joined.back() != '/') joined += '/';
  joined += relative;
  if (!isWithin(folder, joined)) return std::nullopt;
  return joined;
}
