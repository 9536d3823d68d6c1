#pragma once
// The protocol of the offline web cache's interceptor targets: caches of
// other components that JQCache asks first for the requests under the URL
// prefix they were registered for (JQCacheManager::addTarget).
//
// Both methods are optional. The defaults answer "does not respond", and
// JQCache then goes on as if the target were not there; that differs from a
// target that answers nothing.
//
// JQCache calls a target on the URL loading system's threads, several at a
// time, without holding any lock of its own.
#include <memory>
#include <optional>

#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

class JQCacheProtocal {
 public:
  virtual ~JQCacheProtocal() = default;

  // A stored answer, or null: not kept here, load it from the network. Either
  // decides alone. nullopt: does not respond.
  virtual std::optional<std::shared_ptr<platform::net::CachedURLResponse>> interceptForRequest(
      const platform::net::URLRequest& request) {
    (void)request;
    return std::nullopt;
  }

  // Offered a response the network delivered; the target keeps it as it sees
  // fit. The platform's method returns nothing: here a target that takes the
  // response answers true, and the default false stands for "does not
  // respond", so that JQCache keeps the response by its own rules.
  virtual bool storeCachedResponse(std::shared_ptr<platform::net::CachedURLResponse> cachedResponse,
                                   const platform::net::URLRequest& request) {
    (void)cachedResponse;
    (void)request;
    return false;
  }
};
