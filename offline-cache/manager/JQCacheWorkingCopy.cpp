/*
 * Turns a root name and a relative path into a file path under the documents folder, and writes
 * files there. Writing asks for the path and the path asks for the folder, so a refused root or
 * path ends the write before the disk is touched.
 */
#include "offline-cache/manager/JQCacheWorkingCopy.h"

#include "offline-cache/download/JQCacheLog.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SafePath.h"
#include "platform/foundation/Sandbox.h"

bool JQCacheWorkingCopy::isSafeName(std::string_view name) { return platform::safepath::isSafeName(name); }

std::optional<std::string> JQCacheWorkingCopy::folder(const std::string& rootDirectory) {
  if (!isSafeName(rootDirectory)) return std::nullopt;
  return platform::safepath::join(platform::sandbox::documents(), rootDirectory);
}

std::optional<std::string> JQCacheWorkingCopy::pathFor(const std::string& rootDirectory, std::string_view path) {
  auto root = folder(rootDirectory);
  if (!root) return std::nullopt;
  return platform::safepath::join(*root, path);
}

bool JQCacheWorkingCopy::writeFile(const std::string& rootDirectory, std::string_view path, const platform::Data& data) {
  const auto file = pathFor(rootDirectory, path);
  if (!file) {
    JQCACHE_LOG_WARNING("refused a working-copy path");
    return false;
  }
  // The parent folder must exist before the file is written; for "css/app.css" the text up to the
  // last slash is the root's "css" folder.
  if (!platform::FileManager::createDirectoryAtPath(file->substr(0, file->rfind('/')), true)) return false;
  if (!platform::FileManager::writeAtomically(*file, data)) return false;
  JQCACHE_LOG("write file path:" + *file);
  return true;
}
