#include "plugin-sdk/web-container/webcache/VmrJQCacheProtocal.h"

#include "hybrid-framework/cache/KVInterface_HybridCache.h"

std::shared_ptr<VmrJQCacheProtocal> VmrJQCacheProtocal::sharedVmrJQCacheProtocal() {
  // Lives for the process: the offline web cache keeps its targets for good,
  // and loader threads may still call it while the process exits.
  static auto* instance = new std::shared_ptr<VmrJQCacheProtocal>(new VmrJQCacheProtocal());
  return *instance;
}

std::optional<std::shared_ptr<platform::net::CachedURLResponse>> VmrJQCacheProtocal::interceptForRequest(
    const platform::net::URLRequest& request) {
  return KVInterface_HybridCache::interceptForRequest(request);
}

bool VmrJQCacheProtocal::storeCachedResponse(std::shared_ptr<platform::net::CachedURLResponse> cachedResponse,
                                             const platform::net::URLRequest& request) {
  KVInterface_HybridCache::storeCachedResponse(std::move(cachedResponse), request);
  return true;
}
