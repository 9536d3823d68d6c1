#include "hybrid-framework/cache/KVWebCachePaths.h"

#include "platform/foundation/SafePath.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Text.h"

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

bool KVWebCachePaths::isSafeName(std::string_view name) { return platform::safepath::isSafeName(name); }

bool KVWebCachePaths::isSafeRelativePath(std::string_view path) { return platform::safepath::isSafeRelativePath(path); }

bool KVWebCachePaths::isWithin(const std::string& folder, const std::string& path) {
  return platform::safepath::isWithin(folder, path);
}

std::optional<std::string> KVWebCachePaths::join(const std::string& folder, std::string_view relative) {
  return platform::safepath::join(folder, relative);
}
