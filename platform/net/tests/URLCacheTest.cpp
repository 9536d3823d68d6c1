/*
 * Checks how loads use the shared URL cache, first with a recording double and then with the base
 * class's own cache. The double answers some requests itself and notes each lookup, each offered
 * response and the kind of queue it was called on; the tests compare those notes with what the
 * local server saw. The fixture installs a new double before each of its tests, so the notes start
 * empty. The last two tests use no double: one loads over HTTP, the other calls a cache directly
 * to check its size limits.
 */
#include <atomic>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLCache.h"
#include "platform/net/URLConnection.h"
#include "platform/net/tests/NetTestSupport.h"

namespace platform::net::testing {
namespace {

using standin::Reply;

// Answers requests under "/cached/" itself and records what it is offered.
class RecordingCache : public URLCache {
 public:
  RecordingCache() : URLCache(0, 0, "") {}

  // Lookups outside "/cached/" fall through to the base class, and those inside get the body
  // "local", which differs from the "remote" the server would send, so the text of a result tells
  // who answered. The lock is needed because lookups are expected on a background queue while the
  // test reads from its own thread.
  std::shared_ptr<CachedURLResponse> cachedResponseForRequest(const URLRequest& request) override {
    std::lock_guard<std::mutex> lock(mutex);
    asked.push_back(request.url);
    if (RunLoop::isMainThread()) askedOnMain = true;
    if (!onGlobalQueue()) calledOffTheGlobalQueues = true;
    if (request.url.find("/cached/") == std::string::npos) return URLCache::cachedResponseForRequest(request);
    return CachedURLResponse::create(HTTPURLResponse::make(request.url, "text/html", 5), dataFromString("local"));
  }
  // Only records the offer and does not pass it to the base class, so a response stored here is
  // never served back by a later lookup.
  void storeCachedResponse(std::shared_ptr<CachedURLResponse> cached, const URLRequest& request) override {
    std::lock_guard<std::mutex> lock(mutex);
    stored.emplace_back(request.url, stringFromData(cached->data));
    if (!onGlobalQueue()) calledOffTheGlobalQueues = true;
    storedStatus = cached->response.statusCode;
  }

  std::mutex mutex;
  std::vector<std::string> asked;
  std::vector<std::pair<std::string, std::string>> stored;
  int storedStatus = 0;
  bool askedOnMain = false;
  // A cache of its own is other code: never run on the transfer engine's thread.
  bool calledOffTheGlobalQueues = false;

 private:
  // A thread that runs no dispatch queue has no current queue and gives false, so it counts as a
  // wrong place just like a queue of another kind.
  static bool onGlobalQueue() {
    auto queue = DispatchQueue::current();
    return queue && queue->kind() == DispatchQueue::Kind::Global;
  }
};

class URLCacheTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    cache = std::make_shared<RecordingCache>();
    URLCache::setSharedURLCache(cache);
  }
  std::shared_ptr<RecordingCache> cache;
};

TEST_F(URLCacheTest, ACustomSharedCacheAnswersWithoutTheNetworkAndIsOfferedTheRest) {
  server->route("/cached/page.html", Reply::text("remote"));
  server->route("/fresh.js", Reply::text("from server"));

  HTTPResult answered = get("/cached/page.html");
  ASSERT_TRUE(answered.ok());
  EXPECT_EQ(answered.text(), "local");
  EXPECT_EQ(answered.response->mimeType, "text/html");
  EXPECT_EQ(server->requestCount(), 0u);

  // The response is offered before the caller hears of the load.
  std::size_t storedBeforeCompletion = 0;
  // Stays empty until the completion runs, which makes it both the result and the signal that
  // waitUntil polls.
  std::optional<HTTPResult> fresh;
  client->dataTask(URLRequest(server->url("/fresh.js")), [&](const HTTPResult& r) {
    std::lock_guard<std::mutex> lock(cache->mutex);
    // Taken inside the completion, since a count read after the wait could not tell an offer made
    // before it from one made just after.
    storedBeforeCompletion = cache->stored.size();
    fresh = r;
  });
  ASSERT_TRUE(waitUntil([&] { return fresh.has_value(); }));
  EXPECT_EQ(fresh->text(), "from server");
  EXPECT_EQ(storedBeforeCompletion, 1u);
  ASSERT_EQ(cache->stored.size(), 1u);
  EXPECT_EQ(cache->stored[0], std::make_pair(server->url("/fresh.js"), std::string("from server")));
  EXPECT_EQ(cache->storedStatus, 200);
  EXPECT_FALSE(cache->askedOnMain);
  EXPECT_FALSE(cache->calledOffTheGlobalQueues);
  // One lookup for the page and one for the script: the cache is asked even when it then has no
  // answer.
  EXPECT_EQ(cache->asked.size(), 2u);
}

TEST_F(URLCacheTest, ReloadingPoliciesAndFailuresStayAwayFromTheCache) {
  server->route("/cached/page.html", Reply::text("remote"));
  server->route("/missing", Reply::text("no", 404));

  // This policy skips the lookup, not the offer. The double would have answered "local" for this
  // path, so "remote" together with an empty list of lookups shows it was not consulted.
  URLRequest reload(server->url("/cached/page.html"), 60, URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
  EXPECT_EQ(load(reload).text(), "remote");
  EXPECT_TRUE(cache->asked.empty());
  EXPECT_EQ(cache->stored.size(), 1u);  // still offered

  EXPECT_EQ(get("/missing").statusCode(), 404);
  EXPECT_EQ(cache->stored.size(), 1u);  // error replies are not offered

  // "/not-cached" does not contain "/cached/" with its leading slash, so the double has no answer
  // of its own. With loading forbidden the request must fail without reaching the server.
  URLRequest onlyCache(server->url("/not-cached"), 60, URLRequestCachePolicy::ReturnCacheDataDontLoad);
  EXPECT_EQ(load(onlyCache).errorCode(), errc::kResourceUnavailable);
  EXPECT_EQ(server->requestsTo("/not-cached").size(), 0u);
}

TEST_F(URLCacheTest, ConnectionsGoThroughTheCacheToo) {
  server->route("/cached/a.css", Reply::text("remote"));
  HTTPResult result = URLConnection::sendSynchronousRequest(URLRequest(server->url("/cached/a.css")));
  EXPECT_EQ(result.text(), "local");
  EXPECT_EQ(server->requestCount(), 0u);
}

// The cache of the base class.
class BaseURLCacheTest : public NetTest {};

TEST_F(BaseURLCacheTest, TheDefaultCacheKeepsNothingAndASizedOneKeepsFreshReplies) {
  server->route("/fresh", Reply::text("v1").withHeader("Cache-Control", "max-age=60"));
  server->route("/private", Reply::text("p").withHeader("Cache-Control", "no-store, max-age=60"));
  server->route("/plain", Reply::text("x"));

  get("/fresh");
  get("/fresh");
  EXPECT_EQ(server->requestsTo("/fresh").size(), 2u);  // the default cache has no room

  // 4 << 20 is 4194304 bytes of memory, ample for these short replies, so only their headers
  // decide what is reused.
  URLCache::setSharedURLCache(URLCache::initWithMemoryCapacity(4 << 20, 1 << 30));
  struct Case {
    const char* path;
    std::size_t requestsAfterTwoLoads;
  };
  // "/fresh" is served from the cache the second time, so one request. "/private" has the same
  // max-age, but no-store overrides it, and "/plain" states no lifetime, so both are fetched
  // twice.
  for (Case c : {Case{"/fresh", 1}, Case{"/private", 2}, Case{"/plain", 2}}) {
    SCOPED_TRACE(c.path);
    server->clearRequests();
    EXPECT_TRUE(get(c.path).ok());
    EXPECT_TRUE(get(c.path).ok());
    EXPECT_EQ(server->requestsTo(c.path).size(), c.requestsAfterTwoLoads);
  }
  // Stale after its max-age: fetched again.
  server->clearRequests();
  // 61 is one more than the max-age of 60. The request log is cleared first so that the single
  // request counted below can only be the refetch.
  RunLoop::main().advance(61);
  EXPECT_EQ(get("/fresh").text(), "v1");
  EXPECT_EQ(server->requestsTo("/fresh").size(), 1u);

  URLCache::sharedURLCache()->removeAllCachedResponses();
  EXPECT_EQ(URLCache::sharedURLCache()->currentMemoryUsage(), 0u);
}

TEST_F(BaseURLCacheTest, CapacityBoundsWhatIsKept) {
  auto cache = URLCache::initWithMemoryCapacity(20000, 0);
  auto keep = [&](const std::string& url, std::size_t bytes) {
    // The long max-age keeps staleness out of this test, so an entry that is missing was refused
    // or evicted for its size.
    HTTPURLResponse response = HTTPURLResponse::make(url, "text/plain", static_cast<std::int64_t>(bytes));
    response.headers.set("Cache-Control", "max-age=600");
    cache->storeCachedResponse(CachedURLResponse::create(response, Data(bytes, 'x')), URLRequest(url));
  };
  keep("http://h/big", 5000);  // more than a twentieth of the room: not kept
  EXPECT_EQ(cache->cachedResponseForRequest(URLRequest("http://h/big")), nullptr);
  // A twentieth of 20000 is 1000, so bodies of 400 bytes are small enough to keep. Thirty of them
  // come to only 12000 bytes, so the check that the first is gone relies on entries counting for
  // more than their bodies.
  for (int i = 0; i < 30; ++i) keep("http://h/" + std::to_string(i), 400);
  EXPECT_LE(cache->currentMemoryUsage(), 20000u);
  EXPECT_EQ(cache->cachedResponseForRequest(URLRequest("http://h/0")), nullptr);  // the oldest went first
  EXPECT_NE(cache->cachedResponseForRequest(URLRequest("http://h/29")), nullptr);
  // Lowering the capacity must evict at once, not at the next store.
  cache->setMemoryCapacity(0);
  EXPECT_EQ(cache->currentMemoryUsage(), 0u);
}

}  // namespace
}  // namespace platform::net::testing
