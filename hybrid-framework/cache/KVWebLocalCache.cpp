/*
 * Installs a plug-in's shipped package when the version asked for differs from the one on record,
 * and reads the files that were unpacked. Both readers go through preparedFilePath, which consults
 * the in-memory set, so they find nothing until loadPluginResource has succeeded for that plug-in
 * in this process. The mutex guards the set; the file reads themselves run outside it.
 */
#include "hybrid-framework/cache/KVWebLocalCache.h"

#include "hybrid-framework/cache/KVWebCachePaths.h"
#include "hybrid-framework/cache/KVWebFileCache.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"

std::shared_ptr<KVWebLocalCache> KVWebLocalCache::sharedInstance() {
  static platform::ProcessInstance<KVWebLocalCache> instance;
  return instance.get([] { return std::shared_ptr<KVWebLocalCache>(new KVWebLocalCache()); });
}

bool KVWebLocalCache::loadPluginResource(const std::string& version, const std::string& pluginId) {
  if (!KVWebCachePaths::isSafeName(pluginId)) return false;
  // One preparation at a time, so a plug-in is never installed twice at once.
  std::lock_guard<std::mutex> lock(mutex_);
  if (pluginDic_.count(pluginId)) return true;
  auto defaults = platform::UserDefaults::standard();
  const auto installed = defaults->stringForKey(versionKey(pluginId));
  // Any difference counts, not only a newer version: with "3" on record, asking for "2" installs
  // again just as "4" does.
  if (!installed || *installed != version) {
    if (!KVWebFileCache::copyPluginZIPResourceToCacheFolder(pluginId)) return false;
    // Recorded only after the copy succeeded, so after a failure the next call with this version
    // tries again.
    defaults->setString(version, versionKey(pluginId));
  }
  pluginDic_.insert(pluginId);
  return true;
}

bool KVWebLocalCache::isPrepared(const std::string& pluginId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pluginDic_.count(pluginId) > 0;
}

std::optional<std::string> KVWebLocalCache::preparedFilePath(const std::string& pluginId,
                                                             const std::string& filePath) const {
  // isPrepared locks the mutex itself, and std::mutex is not recursive, so this must not run with
  // mutex_ held.
  if (filePath.empty() || !KVWebCachePaths::isSafeName(pluginId) || !isPrepared(pluginId)) return std::nullopt;
  return KVWebCachePaths::join(KVWebCachePaths::filesFolder(pluginId), filePath);
}

bool KVWebLocalCache::checkFileExsitAtPath(const std::string& pluginId, const std::string& filePath) {
  auto path = preparedFilePath(pluginId, filePath);
  return path && platform::FileManager::fileExistsAtPath(*path);
}

std::optional<std::string> KVWebLocalCache::loadFileContent(const std::string& pluginId,
                                                            const std::string& filePath) {
  auto path = preparedFilePath(pluginId, filePath);
  if (!path) return std::nullopt;
  auto text = platform::FileManager::stringWithContentsOfFile(*path);
  if (!text || !platform::text::isValidUtf8(*text)) return std::nullopt;
  return text;
}
