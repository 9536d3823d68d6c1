/*
 * Keeps responses in memory under their URL and drops the least recently used when their total
 * cost passes the capacity. entries_ finds a response by key, while order_ holds the same keys by
 * recency; each slot stores its position in that list, so a hit moves to the front without a
 * search. The two containers and usage_ must change together under mutex_. The process-wide
 * instance has its own mutex, and the start-over empties its slot.
 */
#include "platform/net/URLCache.h"

#include <cstdlib>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpDate.h"

namespace platform::net {
namespace {

std::mutex& sharedMutex() {
  static auto* m = new std::mutex;
  return *m;
}

std::shared_ptr<URLCache>& sharedSlot() {
  static auto* slot = [] {
    auto* s = new std::shared_ptr<URLCache>();
    ProcessServices::add([s] {
      std::lock_guard<std::mutex> lock(sharedMutex());
      s->reset();
    });
    return s;
  }();
  return *slot;
}

// Compares only the name before any "=", ignoring case, so a directive matches with or without a
// value. Without "=", find gives npos and substr takes the whole piece.
bool cacheControlHas(const std::string& cacheControl, const std::string& directive) {
  for (const auto& piece : text::split(cacheControl, ",")) {
    std::string name = text::trim(piece.substr(0, piece.find('=')));
    if (text::equalsIgnoreCase(name, directive)) return true;
  }
  return false;
}

// "public, max-age=600" gives 600. An empty value counts as no max-age, which lets Expires decide;
// text that is not a number reads as 0, so the response is stale at once.
std::optional<double> maxAge(const std::string& cacheControl) {
  for (const auto& piece : text::split(cacheControl, ",")) {
    auto eq = piece.find('=');
    if (eq == std::string::npos) continue;
    if (!text::equalsIgnoreCase(text::trim(piece.substr(0, eq)), "max-age")) continue;
    std::string value = text::trim(piece.substr(eq + 1));
    if (value.empty()) return std::nullopt;
    return std::atof(value.c_str());
  }
  return std::nullopt;
}

}  // namespace

URLCache::URLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath)
    : memoryCapacity_(memoryCapacity), diskCapacity_(diskCapacity), diskPath_(std::move(diskPath)) {}

std::shared_ptr<URLCache> URLCache::initWithMemoryCapacity(std::uint64_t memoryCapacity, std::uint64_t diskCapacity,
                                                           const std::string& diskPath) {
  return std::shared_ptr<URLCache>(new URLCache(memoryCapacity, diskCapacity, diskPath));
}

std::shared_ptr<URLCache> URLCache::sharedURLCache() {
  auto& slot = sharedSlot();
  std::lock_guard<std::mutex> lock(sharedMutex());
  // Fills the slot on first use, after a start-over and after null was set, which is how callers
  // never see null.
  if (!slot) slot = initWithMemoryCapacity(0, 0);
  return slot;
}

void URLCache::setSharedURLCache(std::shared_ptr<URLCache> cache) {
  auto& slot = sharedSlot();
  std::lock_guard<std::mutex> lock(sharedMutex());
  slot = std::move(cache);
}

std::string URLCache::keyFor(const URLRequest& request) {
  // The fragment never reaches the server.
  return request.url.substr(0, request.url.find('#'));
}

std::shared_ptr<CachedURLResponse> URLCache::cachedResponseForRequest(const URLRequest& request) {
  if (!text::equalsIgnoreCase(request.httpMethod, "GET")) return nullptr;
  if (request.cachePolicy == URLRequestCachePolicy::ReloadIgnoringLocalCacheData) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(keyFor(request));
  if (it == entries_.end()) return nullptr;
  const Entry& entry = it->second.entry;
  // Only the default policy looks at freshness. A stale entry stays stored, because the policies
  // that accept old data may still ask for it.
  if (request.cachePolicy == URLRequestCachePolicy::UseProtocolCachePolicy && clock::wallNow() >= entry.freshUntil)
    return nullptr;
  // splice relinks the node without copying it, so the iterator kept in the slot stays valid.
  order_.splice(order_.begin(), order_, it->second.position);
  return entry.cached;
}

void URLCache::storeCachedResponse(std::shared_ptr<CachedURLResponse> cachedResponse, const URLRequest& request) {
  if (!cachedResponse) return;
  if (!text::equalsIgnoreCase(request.httpMethod, "GET")) return;
  const auto& response = cachedResponse->response;
  if (response.statusCode != 200 && response.statusCode != 203) return;
  std::string responseControl = response.headers.get("Cache-Control");
  if (cacheControlHas(responseControl, "no-store") || cacheControlHas(request.headers.get("Cache-Control"), "no-store"))
    return;

  Entry entry;
  // The reference named response stays valid after this move: the entry now owns the same object.
  entry.cached = std::move(cachedResponse);
  // The flat 512 bytes make empty bodies count too: a body of 1,000 bytes costs 1,512.
  entry.cost = entry.cached->data.size() + 512;
  entry.storedAt = clock::wallNow();
  // With "no-cache", freshUntil stays 0. The response is still kept, but the default policy does
  // not serve it.
  if (!cacheControlHas(responseControl, "no-cache")) {
    if (auto age = maxAge(responseControl)) {
      entry.freshUntil = entry.storedAt + *age;
    } else if (auto expires = detail::parseHttpDate(response.headers.get("Expires"))) {
      // Expires is judged against the server's Date when it sends one.
      double base = entry.storedAt;
      // Measuring from the server's own Date cancels out a difference between the two clocks. Date
      // 12:00:00 and Expires 12:05:00 give 300 seconds from the moment of storing, whatever the
      // local clock says. Expires before Date gives a moment already past.
      if (auto date = detail::parseHttpDate(response.headers.get("Date"))) base = *date;
      entry.freshUntil = entry.storedAt + (*expires - base);
    }
  }

  std::lock_guard<std::mutex> lock(mutex_);
  // With a capacity of 1,000,000 the largest cost kept is 50,000, a body of 49,488 bytes.
  if (memoryCapacity_ == 0 || entry.cost > memoryCapacity_ / 20) return;
  std::string key = keyFor(request);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // The old answer leaves the total, the list and the map first; otherwise the URL would be
    // counted twice and emplace would keep the old slot.
    usage_ -= it->second.entry.cost;
    order_.erase(it->second.position);
    entries_.erase(it);
  }
  order_.push_front(key);
  usage_ += entry.cost;
  // begin() is the node just pushed. List iterators survive insertions and removals elsewhere, so
  // the slot can hold it for as long as the entry lives.
  entries_.emplace(key, Slot{std::move(entry), order_.begin()});
  // Cannot remove the entry just added: it sits at the front and costs at most a twentieth of the
  // capacity, so the loop stops before reaching it.
  evictLocked();
}

void URLCache::removeCachedResponseForRequest(const URLRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(keyFor(request));
  if (it == entries_.end()) return;
  usage_ -= it->second.entry.cost;
  order_.erase(it->second.position);
  entries_.erase(it);
}

void URLCache::removeAllCachedResponses() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  order_.clear();
  usage_ = 0;
}

void URLCache::evictLocked() {
  // Takes keys from the back, the least recently used end. A capacity of 0 empties the cache.
  while (usage_ > memoryCapacity_ && !order_.empty()) {
    auto it = entries_.find(order_.back());
    if (it != entries_.end()) {
      usage_ -= it->second.entry.cost;
      entries_.erase(it);
    }
    order_.pop_back();
  }
}

std::uint64_t URLCache::memoryCapacity() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return memoryCapacity_;
}

std::uint64_t URLCache::diskCapacity() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return diskCapacity_;
}

void URLCache::setMemoryCapacity(std::uint64_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  memoryCapacity_ = bytes;
  // A smaller capacity takes effect at once, not at the next store.
  evictLocked();
}

void URLCache::setDiskCapacity(std::uint64_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  diskCapacity_ = bytes;
}

std::uint64_t URLCache::currentMemoryUsage() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return usage_;
}

}  // namespace platform::net
