#pragma once
// The plug-in web cache's facade (class operations only).
//
// Calling order: initCache once at start-up, before any enabling or
// downloading; per plug-in page, enable before the page loads; background
// downloads at any time. interceptForRequest and storeCachedResponse are
// what the process's shared URL cache (the offline web cache) hands on for
// requests under a plug-in's domain; they run on loader threads.
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/cache/KVWebCacheTypes.h"
#include "platform/foundation/Types.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

class KVInterface_HybridCache {
 public:
  // YES, storing all three, when all are non-empty; NO and nothing stored otherwise.
  static bool initCache(const std::string& appId, const std::string& appVersion, const std::string& encryptKey);
  static void openLog(bool on);
  // Documents/webcache/<pluginId>/files (empty for an unsafe id).
  static std::string getPluginCacheDirectory(const std::string& pluginId);
  static bool enablePluginWebCache(const std::string& domain, const std::string& manifestURL,
                                   const std::string& pluginId, bool updateVersion,
                                   KVWebCacheResultBlock resultBlock);
  static bool downloadPluginCacheFile(const std::string& manifestURL, const std::string& pluginId,
                                      KVWebCacheResultBlock resultBlock);
  static std::shared_ptr<platform::net::CachedURLResponse> interceptForRequest(
      const platform::net::URLRequest& request);
  static void storeCachedResponse(std::shared_ptr<platform::net::CachedURLResponse> cachedResponse,
                                  const platform::net::URLRequest& request);
  // Writes the data atomically to Documents/cacheDelegate/<path>; a path that
  // would leave that folder is refused.
  static void createCacheForURL(const std::string& relativePath, const platform::Data& fileData);
  static bool loadPluginResource(const std::string& version, const std::string& pluginId);
  static bool checkFileExsitAtPath(const std::string& pluginId, const std::string& filePath);
  static std::optional<std::string> loadFileContent(const std::string& pluginId, const std::string& filePath);
};
