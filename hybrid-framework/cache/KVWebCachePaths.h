#pragma once
// Where the plug-in web cache keeps its data, and the checks that texts from
// outside (plug-in ids, file names from a "uri", content-tree names, paths
// taken from request URLs) pass before they become paths.
#include <optional>
#include <string>
#include <string_view>

class KVWebCachePaths {
 public:
  // Documents/webcache
  static std::string root();
  // Documents/webcache/<pluginId>, .../<pluginId>/files, .../<pluginId>_tmp,
  // .../<pluginId>/manifest.json. The id must be a safe name (checked by callers).
  // An id ending in "_tmp" would share its folder with another plug-in's
  // download area (plug-in "a_tmp" and the download of "a"), so such a
  // plug-in's folder is Documents/webcache/_tmp/<pluginId> instead; every
  // other id keeps the layout above.
  static std::string pluginFolder(const std::string& pluginId);
  static std::string filesFolder(const std::string& pluginId);
  static std::string downloadFolder(const std::string& pluginId);
  static std::string manifestPath(const std::string& pluginId);
  // Documents/cacheDelegate
  static std::string cacheDelegateRoot();

  // The checks of platform::safepath (SafePath.h), the one checking point
  // for outside names, under this class's names.
  // One path component: not empty, not "." or "..", without "/", "\" or NUL.
  static bool isSafeName(std::string_view name);
  // A relative path of safe components separated by "/" (one leading "/" is
  // allowed; empty components, as in "a//b" or a trailing "/", are not).
  static bool isSafeRelativePath(std::string_view path);
  // folder + "/" + relative when the relative path is safe and the joined
  // path stays under the folder; nothing otherwise.
  static std::optional<std::string> join(const std::string& folder, std::string_view relative);
  // Whether `path`, lexically normalised, lies inside `folder` (or is it).
  static bool isWithin(const std::string& folder, const std::string& path);
};
