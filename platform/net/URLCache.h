#pragma once
// The URL cache. One process-wide instance (sharedURLCache) is asked before
// every load of the platform, the web view's included, and an answer is served
// without the network; every load it did not answer and that ended with a
// success status (2xx other than 206) is offered to it afterwards. Replace it
// with setSharedURLCache to put a cache of one's own in front of all loading.
//
// Both operations are called on loader threads, several at the same time: a
// subclass guards its own state. They are not called for requests whose cache
// policy is ReloadIgnoringLocalCacheData (asking) or for downloads into a file
// (storing).
//
// The base class keeps responses in memory only, within its memory capacity
// (least recently used go first; a response larger than a twentieth of the
// capacity is not kept). The disk capacity is recorded but nothing is written
// to disk. It keeps GET responses with status 200 or 203 unless the request or
// the response says "no-store", and answers a request with the default policy
// only while the response is fresh (Cache-Control max-age, else Expires);
// ReturnCacheDataElseLoad and ReturnCacheDataDontLoad take any stored answer.
// The default shared cache has both capacities 0, so it keeps nothing until
// someone gives it room.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace platform::net {

class URLCache {
 public:
  static std::shared_ptr<URLCache> initWithMemoryCapacity(std::uint64_t memoryCapacity, std::uint64_t diskCapacity,
                                                          const std::string& diskPath = "");
  virtual ~URLCache() = default;

  // The cache every load asks. Never null: setting null puts back a default one.
  static std::shared_ptr<URLCache> sharedURLCache();
  static void setSharedURLCache(std::shared_ptr<URLCache> cache);

  // The stored answer for a request, or null. Subclasses that decline call
  // the base to get the cache's own answer.
  virtual std::shared_ptr<CachedURLResponse> cachedResponseForRequest(const URLRequest& request);
  // Offered a response that the network delivered for the request.
  virtual void storeCachedResponse(std::shared_ptr<CachedURLResponse> cachedResponse, const URLRequest& request);
  virtual void removeCachedResponseForRequest(const URLRequest& request);
  virtual void removeAllCachedResponses();

  std::uint64_t memoryCapacity() const;
  std::uint64_t diskCapacity() const;
  void setMemoryCapacity(std::uint64_t bytes);
  void setDiskCapacity(std::uint64_t bytes);
  std::uint64_t currentMemoryUsage() const;
  std::uint64_t currentDiskUsage() const { return 0; }
  const std::string& diskPath() const { return diskPath_; }

 protected:
  URLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath);

 private:
  struct Entry {
    std::shared_ptr<CachedURLResponse> cached;
    double storedAt = 0;   // wall clock
    double freshUntil = 0; // wall clock; 0: never fresh
    std::uint64_t cost = 0;
  };
  static std::string keyFor(const URLRequest& request);
  void evictLocked();

  mutable std::mutex mutex_;
  std::uint64_t memoryCapacity_;
  std::uint64_t diskCapacity_;
  std::string diskPath_;
  std::uint64_t usage_ = 0;
  std::list<std::string> order_;  // most recently used first
  struct Slot {
    Entry entry;
    std::list<std::string>::iterator position;
  };
  std::map<std::string, Slot> entries_;
};

}  // namespace platform::net
