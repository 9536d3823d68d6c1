#pragma once
// The offline web cache's target for plug-in pages, until the plug-in SDK's
// web container brings its own: registered with JQCacheManager::addTarget
// for a plug-in's domain, it hands every request under it (and every
// response to keep) to the plug-in web cache (KVInterface_HybridCache) and
// answers with the plug-in web cache's answer, also when that is nothing.
//
// Safe from any thread; it holds no state but its count.
#include <atomic>
#include <memory>

#include "offline-cache/url-cache/JQCacheProtocal.h"

namespace platform::testing {

class PluginCacheTarget : public JQCacheProtocal {
 public:
  static std::shared_ptr<PluginCacheTarget> create();

  std::optional<std::shared_ptr<net::CachedURLResponse>> interceptForRequest(const net::URLRequest& request) override;
  bool storeCachedResponse(std::shared_ptr<net::CachedURLResponse> cachedResponse,
                           const net::URLRequest& request) override;

  // Requests the plug-in web cache answered with a stored response.
  std::size_t answered() const { return answered_.load(); }

 private:
  PluginCacheTarget() = default;
  std::atomic<std::size_t> answered_{0};
};

}  // namespace platform::testing
