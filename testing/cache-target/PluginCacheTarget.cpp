/*
 * Forwards lookups and stores to the static plug-in web cache and counts the lookups that got an
 * answer.
 */
#include "testing/cache-target/PluginCacheTarget.h"

#include "hybrid-framework/cache/KVInterface_HybridCache.h"

namespace platform::testing {

std::shared_ptr<PluginCacheTarget> PluginCacheTarget::create() {
  // The constructor is private, which std::make_shared could not call.
  return std::shared_ptr<PluginCacheTarget>(new PluginCacheTarget());
}

std::optional<std::shared_ptr<net::CachedURLResponse>> PluginCacheTarget::interceptForRequest(
    const net::URLRequest& request) {
  auto answer = KVInterface_HybridCache::interceptForRequest(request);
  // An empty optional goes back uncounted.
  if (answer) ++answered_;
  return answer;
}

bool PluginCacheTarget::storeCachedResponse(std::shared_ptr<net::CachedURLResponse> cachedResponse,
                                            const net::URLRequest& request) {
  // The store call reports nothing back here, so the result is a constant true.
  KVInterface_HybridCache::storeCachedResponse(std::move(cachedResponse), request);
  return true;
}

}  // namespace platform::testing
