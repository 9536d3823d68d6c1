#pragma once
// A stand-in of the offline web cache's shared URL cache, for tests and the
// demo: installed as the process's shared URL cache, it hands every request
// (and every response to keep) whose URL begins with a registered prefix to
// the plug-in web cache (KVInterface_HybridCache), and answers with the
// plug-in web cache's answer, also when that is nothing. Other requests get
// the base URL cache's own answer.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/URLCache.h"

namespace platform::testing {

class PluginCacheInterceptor : public net::URLCache {
 public:
  // Creates one and makes it the shared URL cache.
  static std::shared_ptr<PluginCacheInterceptor> install();

  void addPrefix(const std::string& prefix);

  std::shared_ptr<net::CachedURLResponse> cachedResponseForRequest(const net::URLRequest& request) override;
  void storeCachedResponse(std::shared_ptr<net::CachedURLResponse> cachedResponse,
                           const net::URLRequest& request) override;

  // Requests under a prefix that the plug-in web cache answered.
  std::size_t answered() const { return answered_.load(); }

 private:
  PluginCacheInterceptor();
  bool intercepts(const std::string& url) const;

  mutable std::mutex mutex_;
  std::vector<std::string> prefixes_;
  std::atomic<std::size_t> answered_{0};
};

}  // namespace platform::testing
