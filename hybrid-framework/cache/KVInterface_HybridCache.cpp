#include "hybrid-framework/cache/KVInterface_HybridCache.h"

#include "hybrid-framework/cache/KVWebCache.h"
#include "hybrid-framework/cache/KVWebCacheManager.h"
#include "hybrid-framework/cache/KVWebCachePaths.h"
#include "hybrid-framework/cache/KVWebFileCache.h"
#include "hybrid-framework/cache/KVWebLocalCache.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

bool KVInterface_HybridCache::initCache(const std::string& appId, const std::string& appVersion,
                                        const std::string& encryptKey) {
  if (appId.empty() || appVersion.empty() || encryptKey.empty()) return false;
  auto manager = KVWebCacheManager::shareInstance();
  manager->setAppId(appId);
  manager->setAppVersion(appVersion);
  manager->setEncryptKey(encryptKey);
  return true;
}

void KVInterface_HybridCache::openLog(bool on) { KVWebCacheManager::shareInstance()->setOpenLog(on); }

std::string KVInterface_HybridCache::getPluginCacheDirectory(const std::string& pluginId) {
  if (!KVWebCachePaths::isSafeName(pluginId)) return "";
  return KVWebCachePaths::filesFolder(pluginId);
}

bool KVInterface_HybridCache::enablePluginWebCache(const std::string& domain, const std::string& manifestURL,
                                                   const std::string& pluginId, bool updateVersion,
                                                   KVWebCacheResultBlock resultBlock) {
  return KVWebCacheManager::shareInstance()->enablePluginWebCache(domain, manifestURL, pluginId, updateVersion,
                                                                  std::move(resultBlock));
}

bool KVInterface_HybridCache::downloadPluginCacheFile(const std::string& manifestURL, const std::string& pluginId,
                                                      KVWebCacheResultBlock resultBlock) {
  return KVWebCacheManager::shareInstance()->downloadPluginCacheFile(manifestURL, pluginId, std::move(resultBlock));
}

std::shared_ptr<platform::net::CachedURLResponse> KVInterface_HybridCache::interceptForRequest(
    const platform::net::URLRequest& request) {
  return KVWebCache::sharedInstance()->cachedResponseForRequest(request);
}

void KVInterface_HybridCache::storeCachedResponse(std::shared_ptr<platform::net::CachedURLResponse> cachedResponse,
                                                  const platform::net::URLRequest& request) {
  KVWebCache::sharedInstance()->storeCachedResponse(std::move(cachedResponse), request);
}

void KVInterface_HybridCache::createCacheForURL(const std::string& relativePath, const platform::Data& fileData) {
  auto path = KVWebCachePaths::join(KVWebCachePaths::cacheDelegateRoot(), relativePath);
  if (!path) {
    APP_LOG_WARNING(kvwebcache::kLog, "refused cache path");
    return;
  }
  const auto slash = path->rfind('/');
  if (!platform::FileManager::createDirectoryAtPath(path->substr(0, slash), true)) return;
  if (platform::FileManager::writeAtomically(*path, fileData) && KVWebCacheManager::shareInstance()->openLog())
    APP_LOG(kvwebcache::kLog, "write file path:" + *path);
}

bool KVInterface_HybridCache::loadPluginResource(const std::string& version, const std::string& pluginId) {
  return KVWebLocalCache::sharedInstance()->loadPluginResource(version, pluginId);
}

bool KVInterface_HybridCache::checkFileExsitAtPath(const std::string& pluginId, const std::string& filePath) {
  return KVWebLocalCache::sharedInstance()->checkFileExsitAtPath(pluginId, filePath);
}

std::optional<std::string> KVInterface_HybridCache::loadFileContent(const std::string& pluginId,
                                                                    const std::string& filePath) {
  return KVWebLocalCache::sharedInstance()->loadFileContent(pluginId, filePath);
}
