#pragma once
// The serving URL cache of the plug-in web cache. It answers requests for the
// resources of the plug-in being served from Documents/webcache/<pluginId>/files,
// but only when the stored file's checksum matches the plug-in's manifest; on
// a miss the request goes to the network and the response is kept when its
// checksum matches.
//
// It is not installed as the process's shared URL cache: the cache that is
// (the offline web cache) hands it the requests under a registered domain
// through KVInterface_HybridCache. It serves one domain at a time, the one
// enabled last.
//
// The URL loading system calls cachedResponseForRequest and
// storeCachedResponse on its own threads, several at once. The served
// plug-in and its content table are guarded by one lock, the list of misses
// waiting for their response by another; no operation holds both, and no lock
// is held while files are read or written.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "hybrid-framework/cache/KVWebFileCache.h"
#include "platform/net/URLCache.h"

class KVWebCache : public platform::net::URLCache {
 public:
  static constexpr std::uint64_t kMemoryCapacity = 4194304;       // 4 MiB
  static constexpr std::uint64_t kDiskCapacity = 1073741824;      // 1 GiB

  // The one instance, made on first use; left alive at exit on purpose (see ProcessInstance).
  static std::shared_ptr<KVWebCache> sharedInstance();

  // The URL prefix that is served.
  std::string domain() const;
  void setDomain(const std::string& domain);
  // The plug-in being served ("" until one is loaded) and its version text.
  std::string pluginId() const;
  std::string pluginVersion() const;
  bool isCurrentWebCachePlugin(const std::string& pluginId) const;

  // Makes the plug-in the served one from its stored manifest and returns its
  // version text; nothing (and no change) when there is no readable manifest
  // of that plug-in or its content tree is invalid. For the plug-in already
  // served it returns the version held, reading nothing.
  std::optional<std::string> loadWebCacheVersionData(const std::string& pluginId);
  // Replaces the content table; NO, keeping the old one, for an invalid tree.
  bool updateContentMD5Dictionary(const platform::Json& content);
  // The table entry of a key path, tried as K, K with or without its leading
  // "/", and both under "/" + plug-in id.
  std::optional<KVWebCacheFileEntry> getCacheFileDicInfo(const std::string& keyPath) const;
  // The MIME type by the end of the whole URL text (case-sensitive; "text/htm" otherwise).
  static std::string mimeTypeForPath(const std::string& url);

  std::shared_ptr<platform::net::CachedURLResponse> cachedResponseForRequest(
      const platform::net::URLRequest& request) override;
  void storeCachedResponse(std::shared_ptr<platform::net::CachedURLResponse> cachedResponse,
                           const platform::net::URLRequest& request) override;

  // Whether a miss for the key path waits for its network response.
  bool isWaitingForResponse(const std::string& keyPath) const;

  bool openLog() const { return openLog_.load(); }
  void setOpenLog(bool on) { openLog_.store(on); }

 private:
  KVWebCache();
  std::optional<KVWebCacheFileEntry> findEntryLocked(const std::string& keyPath) const;

  mutable std::mutex fileMD5lock_;  // domain, plug-in, version and table
  std::string domain_;
  std::string pluginId_;
  std::string pluginVersion_;
  KVWebCacheContentTable fileMD5Dictionary_;

  mutable std::mutex requestlock_;
  std::set<std::string> requestDictionary_;

  std::atomic<bool> openLog_{true};
};
