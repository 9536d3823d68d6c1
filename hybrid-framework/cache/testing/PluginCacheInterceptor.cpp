/*
 * Routes cache lookups and stores by URL prefix, either to the plug-in web cache or to the base
 * class. Both overrides ask intercepts, so a response is kept by the same cache that a later
 * lookup for its URL will consult.
 */
#include "hybrid-framework/cache/testing/PluginCacheInterceptor.h"

#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "platform/foundation/Text.h"

namespace platform::testing {

std::shared_ptr<PluginCacheInterceptor> PluginCacheInterceptor::install() {
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<PluginCacheInterceptor> cache(new PluginCacheInterceptor());
  net::URLCache::setSharedURLCache(cache);
  return cache;
}

PluginCacheInterceptor::PluginCacheInterceptor() : URLCache(4194304, 1073741824, "") {}

void PluginCacheInterceptor::addPrefix(const std::string& prefix) {
  std::lock_guard<std::mutex> lock(mutex_);
  prefixes_.push_back(prefix);
}

// Without registered prefixes nothing matches and the base cache handles everything. The lock is
// released on return, before a request is passed on.
bool PluginCacheInterceptor::intercepts(const std::string& url) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& prefix : prefixes_) {
    if (text::hasPrefix(url, prefix)) return true;
  }
  return false;
}

std::shared_ptr<net::CachedURLResponse> PluginCacheInterceptor::cachedResponseForRequest(
    const net::URLRequest& request) {
  if (!intercepts(request.url)) return URLCache::cachedResponseForRequest(request);
  auto answer = KVInterface_HybridCache::interceptForRequest(request);
  // Counts hits only; an empty answer is returned as it is, without asking the base cache.
  if (answer) ++answered_;
  return answer;
}

void PluginCacheInterceptor::storeCachedResponse(std::shared_ptr<net::CachedURLResponse> cachedResponse,
                                                 const net::URLRequest& request) {
  if (!intercepts(request.url)) return URLCache::storeCachedResponse(std::move(cachedResponse), request);
  KVInterface_HybridCache::storeCachedResponse(std::move(cachedResponse), request);
}

}  // namespace platform::testing
