#pragma once
// The plug-in web cache's process-wide manager: the cache's identity
// (application id and version, encryption key), enabling a plug-in for
// serving (with or without asking the server for a newer version), and
// background downloads through the download queue, whose task statuses it
// turns into result codes.
//
// Result blocks run on the thread that delivers the request's completion:
// the main queue for enabling, a download task's own queue for downloads.
// A refused operation (answer NO) never calls its block.
#include <memory>
#include <mutex>
#include <string>

#include "hybrid-framework/cache/KVWebCacheTypes.h"

class KVWebCacheManager {
 public:
  // Created on first use: makes sure Documents/webcache exists, creates the
  // serving cache and switches logging on. Left alive at exit on purpose
  // (see ProcessInstance).
  static std::shared_ptr<KVWebCacheManager> shareInstance();

  // Enables the plug-in's cache for the domain (see the .cpp for the modes).
  bool enablePluginWebCache(const std::string& domain, const std::string& manifestURL, const std::string& pluginId,
                            bool updateVersion, KVWebCacheResultBlock resultBlock);
  // Downloads the plug-in's complete cache in the background. For a plug-in
  // already queued or being served, the block gets code 1 once.
  bool downloadPluginCacheFile(const std::string& manifestURL, const std::string& pluginId,
                               KVWebCacheResultBlock resultBlock);
  // Creates and queues one download task.
  bool createPluginWebCacheDownloadTask(const std::string& manifestURL, const std::string& pluginId,
                                        const std::string& pluginVersion, bool downloadCacheFiles,
                                        KVWebCacheResultBlock resultBlock);

  bool openLog() const;
  void setOpenLog(bool on);

  std::string appId() const;
  void setAppId(const std::string& value);
  std::string appVersion() const;
  void setAppVersion(const std::string& value);
  std::string encryptKey() const;
  void setEncryptKey(const std::string& value);

  KVWebCacheManager(const KVWebCacheManager&) = delete;
  KVWebCacheManager& operator=(const KVWebCacheManager&) = delete;

 private:
  KVWebCacheManager() = default;

  mutable std::mutex mutex_;
  std::string appId_;
  std::string appVersion_;
  std::string encryptKey_;
  bool openLog_ = false;
};
