/*
 * Installs a small plug-in on disk, makes it current, and then plays both sides of the web view's
 * traffic by hand. A request put to the interceptor yields either a cached response or null, where
 * null leaves the request to the network. A delivery hands bytes back as if the network had
 * fetched them, and the tests then look at what reached the plug-in's folder. The order matters
 * for deliveries: a file is taken in after a request for it has missed. The current plug-in and
 * its domain live in a shared cache instance, so enabling a second plug-in changes the answers for
 * the first.
 */
#include <atomic>
#include <thread>

#include "hybrid-framework/cache/KVWebCache.h"
#include "hybrid-framework/cache/KVWebCacheSettings.h"
#include "hybrid-framework/cache/tests/WebCacheTestSupport.h"
#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

using namespace webcache_test;
using platform::net::CachedURLResponse;
using platform::net::HTTPURLResponse;
using platform::net::URLRequest;

namespace {

// Everything after this prefix is the path looked up in the manifest: kDomain + "/css/main.css" is
// looked up as "/css/main.css". The fixture calls the interceptor directly, so no server has to
// listen here.
constexpr const char* kDomain = "http://127.0.0.1:9/site/p1";

// The stored (encrypted) form of a text, as the server ships it.
std::string encrypted(const std::string& plain) {
  // Encryption returns base64 text while the stored file holds raw bytes, hence the decoding step.
  // The key must equal the one given to initCache, or the cache could not read the file back.
  auto base64 = KVInterface_Crypt::Encrypt_AES128_WithCBCNoPadding(plain, kKey, KVWebCacheSettings::initializationVector());
  return platform::stringFromData(*KVInterface_Crypt::Decode_base64_NSStringToNSData(*base64));
}

class ServingCacheTest : public WebCacheTest {
 protected:
  void SetUp() override {
    WebCacheTest::SetUp();
    // The second member of an entry marks a file as encrypted. "12345" is five bytes, less than
    // one 16-byte AES block, so broken.js cannot be decrypted. The manifest is made from these
    // contents, so it expects "new content" for stale.js; overwriting that file after install is
    // what makes its checksum wrong.
    files_ = {{"/index.html", {"<p>cached</p>"}},
              {"/css/main.css", {"body{}"}},
              {"/img/LOGO.PNG", {"png-bytes"}},
              {"/js/secret.js", {encrypted("var s = 1;"), true}},
              {"/js/broken.js", {"12345", true}},
              {"/stale.js", {"new content"}}};
    install("p1", 3, files_);
    // What the network delivered earlier, before the manifest changed.
    writeText(KVWebCachePaths::filesFolder("p1") + "/stale.js", "old content");
    enable("p1", kDomain);
  }

  // The block writes into the local results, so this waits for the first call before returning. A
  // failed ASSERT leaves just this helper; the calling test goes on with the failure recorded.
  void enable(const std::string& pluginId, const std::string& domain) {
    Results results;
    ASSERT_TRUE(KVInterface_HybridCache::enablePluginWebCache(domain, "", pluginId, false, results.block()));
    ASSERT_TRUE(waitFor([&] { return !results.calls.empty(); }));
    ASSERT_EQ(results.last(), KVWEBCACHERESULT_SUCCESS);
  }

  // Returns null for a miss. A miss also has a side effect: the path may be noted as waiting,
  // which decides whether a later delivery is written.
  static std::shared_ptr<CachedURLResponse> ask(const std::string& url, const std::string& method = "GET") {
    URLRequest request(url);
    request.httpMethod = method;
    return KVInterface_HybridCache::interceptForRequest(request);
  }
  static void deliver(const std::string& url, const std::string& body) {
    auto response = CachedURLResponse::create(HTTPURLResponse::make(url, "text/plain", 0), platform::dataFromString(body));
    KVInterface_HybridCache::storeCachedResponse(response, URLRequest(url));
  }

  std::map<std::string, PluginFile> files_;
};

// Each refused row differs from a servable request in one respect, such as a query, the method, a
// wrong checksum, an unlisted file, a ".." step or another domain. The "/css/../index.html" row
// shows that paths are not normalised before lookup, since it would otherwise reach a servable
// file.
TEST_F(ServingCacheTest, AnswersOnlyGetRequestsForWebFilesWhoseChecksumMatches) {
  struct Case {
    std::string url;
    std::string method;
    const char* body;  // nullptr: left to the network
    const char* mimeType;
  } cases[] = {
      {std::string(kDomain) + "/index.html", "GET", "<p>cached</p>", "text/html"},
      {std::string(kDomain) + "/css/main.css", "GET", "body{}", "text/css"},
      // The extension test ignores case, the MIME table does not.
      {std::string(kDomain) + "/img/LOGO.PNG", "GET", "png-bytes", "text/htm"},
      {std::string(kDomain) + "/index.html?v=2", "GET", nullptr, nullptr},
      {std::string(kDomain) + "/index.html", "POST", nullptr, nullptr},
      {std::string(kDomain) + "/stale.js", "GET", nullptr, nullptr},
      {std::string(kDomain) + "/missing.js", "GET", nullptr, nullptr},
      {std::string(kDomain) + "/css/../index.html", "GET", nullptr, nullptr},
      {"http://127.0.0.1:9/site/p2/index.html", "GET", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    auto answer = ask(c.url, c.method);
    // Must come before the checks below, which read through the answer and compare a MIME type
    // that is null in these rows.
    if (!c.body) {
      EXPECT_FALSE(answer) << c.method << " " << c.url;
      continue;
    }
    ASSERT_TRUE(answer) << c.url;
    EXPECT_EQ(platform::stringFromData(answer->data), c.body);
    EXPECT_EQ(answer->response.mimeType, c.mimeType) << c.url;
    EXPECT_EQ(answer->response.expectedContentLength, static_cast<std::int64_t>(answer->data.size()));
    EXPECT_EQ(answer->response.url, c.url);
  }
}

TEST_F(ServingCacheTest, EncryptedFilesAreDecryptedAndOnesThatDecryptToNothingAreMisses) {
  auto answer = ask(std::string(kDomain) + "/js/secret.js");
  ASSERT_TRUE(answer);
  // The ten characters do not fill a 16-byte block and the cipher adds no padding of its own, so
  // blank fill around the text is trimmed before comparing.
  EXPECT_EQ(platform::text::trim(platform::stringFromData(answer->data)), "var s = 1;");
  EXPECT_FALSE(ask(std::string(kDomain) + "/js/broken.js"));
}

TEST_F(ServingCacheTest, AMissIsKeptWhenTheNetworkDeliversTheManifestsBytes) {
  const std::string url = std::string(kDomain) + "/stale.js";
  EXPECT_FALSE(ask(url));
  // Waiting paths are kept relative to the domain, not as full URLs.
  EXPECT_TRUE(KVWebCache::sharedInstance()->isWaitingForResponse("/stale.js"));

  deliver(url, "tampered");  // a checksum the manifest does not know: never written
  EXPECT_EQ(readText(KVWebCachePaths::filesFolder("p1") + "/stale.js"), "old content");
  // Asking again puts the path back in the state of a fresh miss, so the good delivery below does
  // not depend on whether the rejected one ended the waiting.
  EXPECT_FALSE(ask(url));

  deliver(url, "new content");
  EXPECT_EQ(readText(KVWebCachePaths::filesFolder("p1") + "/stale.js"), "new content");
  EXPECT_FALSE(KVWebCache::sharedInstance()->isWaitingForResponse("/stale.js"));
  auto answer = ask(url);
  ASSERT_TRUE(answer);
  EXPECT_EQ(platform::stringFromData(answer->data), "new content");
}

TEST_F(ServingCacheTest, ResponsesThatWereNoMissOrAManifestAreNotWritten) {
  // No request came first, so nothing is waiting for this path and the body is dropped. The
  // manifest below is asked for first and is still not written, so its name alone rules it out.
  deliver(std::string(kDomain) + "/missing-but-unasked.js", "x");
  EXPECT_FALSE(platform::FileManager::fileExistsAtPath(KVWebCachePaths::filesFolder("p1") + "/missing-but-unasked.js"));
  EXPECT_FALSE(ask(std::string(kDomain) + "/manifest.json"));
  deliver(std::string(kDomain) + "/manifest.json", "{}");
  EXPECT_FALSE(platform::FileManager::fileExistsAtPath(KVWebCachePaths::filesFolder("p1") + "/manifest.json"));
}

TEST_F(ServingCacheTest, ATreeRootedAtAFolderNamedAfterThePluginIsFound) {
  // The manifest lists "/p2/app.js", but the request relative to the domain is "/app.js". The
  // lookup has to step through the root folder named like the plug-in, while the bytes are read
  // from "/app.js" directly under the files folder, which is why the file is written there too.
  install("p2", 1, {{"/p2/app.js", {"rooted"}}});
  writeText(KVWebCachePaths::filesFolder("p2") + "/app.js", "rooted");
  enable("p2", "http://127.0.0.1:9/site/p2");
  auto answer = ask("http://127.0.0.1:9/site/p2/app.js");
  ASSERT_TRUE(answer);
  EXPECT_EQ(platform::stringFromData(answer->data), "rooted");
}

TEST_F(ServingCacheTest, EnablingAnotherPluginLeavesThePreviousDomainToTheNetwork) {
  install("p2", 1, {{"/index.html", {"<p>two</p>"}}});
  enable("p2", "http://127.0.0.1:9/site/p2");
  EXPECT_TRUE(KVWebCache::sharedInstance()->isCurrentWebCachePlugin("p2"));
  // The files of p1 are still on disk and intact; the answer is null because its domain is no
  // longer the current one.
  EXPECT_FALSE(ask(std::string(kDomain) + "/index.html"));
  ASSERT_TRUE(ask("http://127.0.0.1:9/site/p2/index.html"));
}

TEST_F(ServingCacheTest, LogLinesCarryNoQuery) {
  platform::log::Capture capture;
  ask(std::string(kDomain) + "/index.html?ticket=T0P-S3CRET");
  ask(std::string(kDomain) + "/index.html", "POST");
  // Finding both messages first proves that logging was on, so the loop that looks for the query
  // value does not pass on an empty capture.
  EXPECT_TRUE(capture.contains("缓存不支持此文件类型"));
  EXPECT_TRUE(capture.contains("拦截到请求 = http://127.0.0.1:9/site/p1/index.html"));
  for (const auto& line : capture.lines()) EXPECT_EQ(line.find("T0P-S3CRET"), std::string::npos) << line;
  KVInterface_HybridCache::openLog(false);
  // A fresh capture is needed, since the first one already holds lines. The request is one the
  // cache can answer, so silence comes from the switch and not from a lack of work.
  platform::log::Capture silent;
  ask(std::string(kDomain) + "/index.html");
  EXPECT_TRUE(silent.lines().empty());
}

TEST_F(ServingCacheTest, LoaderThreadsMayAskWhileAnotherPluginIsMadeCurrent) {
  install("p2", 1, {{"/index.html", {"<p>two</p>"}}});
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::vector<std::thread> loaders;
  for (int t = 0; t < 4; ++t) {
    // The loaders capture the locals by reference, so they must be joined before the test returns.
    // Results are counted and not asserted, because a null answer is correct whenever p2 is
    // current.
    loaders.emplace_back([&] {
      while (!stop.load()) {
        if (ask(std::string(kDomain) + "/index.html")) ++answered;
        ask(std::string(kDomain) + "/stale.js");
        deliver(std::string(kDomain) + "/stale.js", "tampered");
      }
    });
  }
  auto cache = KVWebCache::sharedInstance();
  for (int i = 0; i < 200; ++i) {
    // Domain and version data change in two separate calls, so a loader can run between them and
    // meet the domain of one plug-in with the data of the other.
    cache->setDomain(i % 2 ? "http://127.0.0.1:9/site/p2" : kDomain);
    cache->loadWebCacheVersionData(i % 2 ? "p2" : "p1");
  }
  // The loop ends with i = 199, which is odd and leaves p2 current. Without going back to p1, the
  // wait below might never see an answer.
  cache->setDomain(kDomain);
  cache->loadWebCacheVersionData("p1");
  while (answered.load() == 0) std::this_thread::yield();
  stop = true;
  for (auto& t : loaders) t.join();
  EXPECT_GT(answered.load(), 0);
}

}  // namespace
