// Serving the working copy through the shared URL cache: what is answered
// locally, what goes to the network and is written back, what the targets
// decide, and serving while starts replace the tables.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

#include "offline-cache/download/JQMD5.h"
#include "offline-cache/tests/OfflineCacheTestSupport.h"
#include "platform/foundation/Log.h"
#include "platform/net/URLConnection.h"

using namespace offline_test;
using platform::Data;
using platform::dataFromString;
using platform::stringFromData;
using platform::net::CachedURLResponse;
using platform::net::HTTPURLResponse;
using platform::net::URLRequest;
using Fault = OfflineCacheServer::Fault;

namespace {

// A target that records what it is asked and answers as told.
class RecordingTarget : public JQCacheProtocal {
 public:
  // The three answers differ in what the cache does next: not responding leaves it to its own
  // rules, Nothing settles the request without a response, and Answer supplies one.
  enum class Intercept { DoesNotRespond, Nothing, Answer };
  explicit RecordingTarget(Intercept intercept, bool stores = true) : intercept_(intercept), stores_(stores) {}

  std::optional<std::shared_ptr<CachedURLResponse>> interceptForRequest(const URLRequest& request) override {
    asked.push_back(request.url);
    if (intercept_ == Intercept::DoesNotRespond) return std::nullopt;
    // An optional that holds a null pointer, which is not the same as nullopt: the target has
    // decided, and its decision is that there is no cached answer.
    if (intercept_ == Intercept::Nothing) return std::shared_ptr<CachedURLResponse>();
    // The expected length of 6 is the size of the body "target".
    return CachedURLResponse::create(HTTPURLResponse::make(request.url, "text/plain", 6), dataFromString("target"));
  }
  bool storeCachedResponse(std::shared_ptr<CachedURLResponse>, const URLRequest& request) override {
    // Just the responses that this target takes are recorded; a refused one leaves no trace in
    // offered.
    if (stores_) offered.push_back(request.url);
    return stores_;
  }

  std::vector<std::string> asked;
  std::vector<std::string> offered;

 private:
  Intercept intercept_;
  bool stores_;
};

// A response as the network gives it; a fresh one the system cache answers later.
std::shared_ptr<CachedURLResponse> responseWith(const std::string& url, const std::string& body, int status = 200,
                                                bool fresh = true) {
  auto response = HTTPURLResponse::make(url, "text/plain", static_cast<std::int64_t>(body.size()));
  response.statusCode = status;
  // Without this header the response has no stated lifetime. Tests that offer responses the cache
  // should refuse turn it off.
  if (fresh) response.headers.set("Cache-Control", "max-age=600");
  return CachedURLResponse::create(response, dataFromString(body));
}

class OfflineServingTest : public OfflineCacheTest {
 protected:
  std::shared_ptr<JQCache> cache() const { return JQCache::share(); }
  std::shared_ptr<CachedURLResponse> ask(const std::string& url, const std::string& method = "GET") {
    URLRequest request(url);
    request.httpMethod = method;
    // Asks the cache directly, so a miss shows as null. load() below goes through the platform,
    // where a miss becomes a request to the server.
    return cache()->cachedResponseForRequest(request);
  }
  // A load through the platform, which asks and tells the shared cache.
  platform::net::HTTPResult load(const std::string& url) {
    return platform::net::URLConnection::sendSynchronousRequest(URLRequest(url));
  }
};

TEST_F(OfflineServingTest, ListedFilesComeFromTheWorkingCopyWithTheirTypes) {
  auto root = webRoot();
  // The extension is matched by case, so photo.JPG is served from the working copy but gets the
  // fallback type text/html, not image/jpg.
  root["img/photo.JPG"] = "upper-case extension";
  web_->publish(root);
  installServerRoot();
  const std::map<std::string, std::string> types = {
      {"index.html", "text/html"},    {"js/app.js", "application/x-javascript"}, {"css/app.css", "text/css"},
      {"img/logo.png", "image/png"}, {"img/photo.JPG", "text/html"}};
  for (const auto& [path, type] : types) {
    auto answer = ask(web_->url(path));
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(stringFromData(answer->data), root[path]) << path;
    EXPECT_EQ(answer->response.mimeType, type) << path;
    EXPECT_EQ(answer->response.expectedContentLength, static_cast<std::int64_t>(root[path].size())) << path;
    EXPECT_EQ(answer->response.textEncodingName, "") << path;
    EXPECT_EQ(stringFromData(load(web_->url(path)).data), root[path]) << path;
  }
  // Every file was asked for directly and loaded through the platform, and neither way reached the
  // server. The count starts from zero because installServerRoot cleared it.
  EXPECT_EQ(server_->requestCount(), 0u);
  EXPECT_TRUE(cache()->manifestRequestDictionary().empty());
}

TEST_F(OfflineServingTest, MimeTypesGoByTheEndOfTheURL) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.png", "image/png"},   {"a.jpeg", "image/jpeg"}, {"a.jpg", "image/jpg"},  {"a.gif", "image/gif"},
      {"a.js", "application/x-javascript"}, {"a.css", "text/css"}, {"a.html", "text/html"}, {"a.htm", "text/html"},
      {"a.PNG", "text/html"},   {"a.js?v=2", "text/html"},
  };
  // The match is on the last characters of the whole URL. "a.js?v=2" ends in "v=2" and "a.PNG"
  // differs in case, so both fall back to text/html.
  for (const auto& [url, type] : cases) EXPECT_EQ(JQCache::mimeTypeForPath(url), type) << url;
}

TEST_F(OfflineServingTest, OtherRequestsGetTheSystemCachesOwnBehaviour) {
  auto root = webRoot();
  // The file is in the manifest and in the working copy, so its type is the one thing that keeps
  // it from being served locally.
  root["data.json"] = R"({"listed": true})";
  web_->publish(root);
  installServerRoot();
  const std::string domain = web_->domain();
  // The same server and the same path under another host name: the comparison is with the domain's
  // text, not with where it leads.
  const std::string otherHost = "http://localhost:" + std::to_string(server_->port()) + "/www/index.html";
  struct Case {
    const char* label;
    std::string url;
    std::string method;
  };
  // The row without a slash joins the root's name and the file's name, giving "wwwindex.html",
  // which begins with the domain but is not below it. The last row drops "http" from the domain
  // and puts "ftp" in its place.
  const Case cases[] = {
      {"a POST", domain + "/index.html", "POST"},
      {"another host", otherHost, "GET"},
      {"a query", domain + "/js/app.js?v=2", "GET"},
      {"an unserved type", domain + "/data.json", "GET"},
      {"the domain's text, not its path", domain + "index.html", "GET"},
      {"an unlisted file", domain + "/other.html", "GET"},
      {"another scheme", "ftp" + domain.substr(4) + "/index.html", "GET"},
  };
  for (const auto& c : cases) {
    // What the system cache keeps, it answers; a POST it neither keeps nor answers.
    URLRequest request(c.url);
    request.httpMethod = c.method;
    // The body differs from each file's real content. Getting it back shows that the system cache
    // answered and not the working copy.
    cache()->storeCachedResponse(responseWith(c.url, "kept by the system cache"), request);
    auto answer = cache()->cachedResponseForRequest(request);
    if (c.method == "POST") {
      EXPECT_FALSE(answer) << c.label;
    } else {
      ASSERT_TRUE(answer) << c.label;
      EXPECT_EQ(stringFromData(answer->data), "kept by the system cache") << c.label;
    }
  }
  EXPECT_TRUE(cache()->manifestRequestDictionary().empty());
  // The stored bodies were not written over the files either, although some of the URLs name
  // listed files.
  for (const auto& [path, bytes] : root) EXPECT_EQ(readText(workingFile(path)), bytes) << path;
}

TEST_F(OfflineServingTest, LogLinesShowNoQuery) {
  installServerRoot();
  platform::log::Capture capture;
  // Removed to bring in the path where a local file is missing, so that more than one kind of log
  // line can be produced.
  FileManager::removeItemAtPath(workingFile("index.html"));
  ask(web_->url("index.html?ticket=s3cret"));
  ask(web_->url("js/app.js?ticket=s3cret"));
  load(web_->url("css/app.css?ticket=s3cret"));
  // Without this the loop below would pass on an empty capture and prove nothing.
  EXPECT_FALSE(capture.lines().empty());
  for (const auto& line : capture.lines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(OfflineServingTest, AFileThatNoLongerMatchesIsFetchedOnceWrittenBackAndThenServedLocally) {
  installServerRoot();
  writeText(workingFile("js/app.js"), "tampered");
  // The bytes no longer match the manifest's digest, so the answer is a miss. The same call
  // deletes the file and marks its path as waiting for the network's copy.
  EXPECT_FALSE(ask(web_->url("js/app.js")));
  EXPECT_FALSE(FileManager::fileExistsAtPath(workingFile("js/app.js")));
  // The mark is the path below the domain with its leading slash, not the full URL.
  EXPECT_EQ(cache()->manifestRequestDictionary(), std::vector<std::string>{"/js/app.js"});

  EXPECT_EQ(stringFromData(load(web_->url("js/app.js")).data), webRoot()["js/app.js"]);
  EXPECT_EQ(web_->requestsTo("js/app.js"), 1u);
  // The load missed, fetched the file and offered the response to the cache. Its digest matched
  // and its path was marked, so it was written back and the mark was cleared.
  EXPECT_EQ(readText(workingFile("js/app.js")), webRoot()["js/app.js"]);
  EXPECT_TRUE(cache()->manifestRequestDictionary().empty());

  EXPECT_EQ(stringFromData(load(web_->url("js/app.js")).data), webRoot()["js/app.js"]);
  EXPECT_EQ(web_->requestsTo("js/app.js"), 1u);
}

TEST_F(OfflineServingTest, AChangedFileIsFetchedOnceAfterTheUpdate) {
  installServerRoot();
  web_->setFile("css/app.css", "body { color: red; }");
  ASSERT_EQ(startCode(), 0);
  server_->clearRequests();
  // The first pass finds no file, fetches it and writes it back; the other two are answered from
  // the working copy, hence one request for three loads.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stringFromData(load(web_->url("css/app.css")).data), "body { color: red; }");
  EXPECT_EQ(web_->requestsTo("css/app.css"), 1u);
  EXPECT_EQ(readText(workingFile("css/app.css")), "body { color: red; }");
}

TEST_F(OfflineServingTest, OnlyAMatchingSuccessIsWrittenBackForAMarkedPath) {
  installServerRoot();
  FileManager::removeItemAtPath(workingFile("js/app.js"));
  web_->setFault("js/app.js", Fault::NotFound);
  // The miss marks the path before the request goes out, and the 404 leaves the mark in place. The
  // cases below depend on that mark.
  auto result = load(web_->url("js/app.js"));
  EXPECT_EQ(result.statusCode(), 404);
  EXPECT_FALSE(FileManager::fileExistsAtPath(workingFile("js/app.js")));

  const std::string url = web_->url("js/app.js");
  const URLRequest request(url);
  struct Case {
    const char* label;
    std::shared_ptr<CachedURLResponse> response;
  };
  // Each row breaks one condition for writing back. The 203 row carries the right bytes, so the
  // status alone refuses it; the "other bytes" row has status 200, so the digest does. A null
  // response has to be tolerated as well.
  const Case refused[] = {
      {"an error page", responseWith(url, "<html>Not Found</html>", 404, false)},
      {"another success status", responseWith(url, webRoot()["js/app.js"], 203, false)},
      {"other bytes", responseWith(url, "window.appVersion = 'v9';", 200, false)},
      {"no bytes", responseWith(url, "", 200, false)},
      {"no response", nullptr},
  };
  for (const auto& c : refused) {
    cache()->storeCachedResponse(c.response, request);
    EXPECT_FALSE(FileManager::fileExistsAtPath(workingFile("js/app.js"))) << c.label;
    // A refusal keeps the mark, so a correct response that comes later is still written back, as
    // the load after this loop shows.
    EXPECT_EQ(cache()->manifestRequestDictionary(), std::vector<std::string>{"/js/app.js"}) << c.label;
  }

  web_->setFault("js/app.js", Fault::None);
  EXPECT_EQ(stringFromData(load(url).data), webRoot()["js/app.js"]);
  EXPECT_EQ(readText(workingFile("js/app.js")), webRoot()["js/app.js"]);
  EXPECT_TRUE(cache()->manifestRequestDictionary().empty());
}

TEST_F(OfflineServingTest, TheVersionFileAndTheManifestAreKeptNowhere) {
  installServerRoot();
  for (const std::string name : {"webVersion.json", "manifest.json"}) {
    const std::string url = web_->url(name);
    cache()->storeCachedResponse(responseWith(url, "{}"), URLRequest(url));
    // This policy takes a stored response whatever its age, so a miss means that nothing was
    // stored, not that something had expired.
    URLRequest anyStored(url, 60, platform::net::URLRequestCachePolicy::ReturnCacheDataElseLoad);
    EXPECT_FALSE(cache()->cachedResponseForRequest(anyStored)) << name;
  }
  EXPECT_EQ(cache()->currentMemoryUsage(), 0u);
}

TEST_F(OfflineServingTest, AMatchingTargetDecidesAloneAndTheLongestPrefixIsAskedFirst) {
  installServerRoot();
  using Intercept = RecordingTarget::Intercept;
  auto nothing = std::make_shared<RecordingTarget>(Intercept::Nothing);
  auto answering = std::make_shared<RecordingTarget>(Intercept::Answer);
  auto silent = std::make_shared<RecordingTarget>(Intercept::DoesNotRespond, false);
  manager_->addTarget(nothing, web_->domain() + "/js/");
  // The logo's URL begins with both this prefix and the shorter /img/ one, which belongs to
  // another target.
  manager_->addTarget(answering, web_->domain() + "/img/logo");
  manager_->addTarget(silent, web_->domain() + "/img/");
  manager_->addTarget(silent, web_->domain() + "/css/");

  // Answering nothing sends the listed file to the network.
  EXPECT_FALSE(ask(web_->url("js/app.js")));
  // A target's "nothing" is not a missing file: the path is not marked, so a network response
  // would not be written back for it.
  EXPECT_TRUE(cache()->manifestRequestDictionary().empty());
  EXPECT_EQ(nothing->asked, std::vector<std::string>{web_->url("js/app.js")});
  // The longer prefix answers; the shorter one is not asked.
  auto answer = ask(web_->url("img/logo.png"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(stringFromData(answer->data), "target");
  EXPECT_TRUE(silent->asked.empty());
  // A target that does not respond leaves the cache to its own rules.
  answer = ask(web_->url("css/app.css"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(stringFromData(answer->data), webRoot()["css/app.css"]);
  // The target was asked and did not respond, after which the cache served the file from the
  // working copy.
  EXPECT_EQ(silent->asked, std::vector<std::string>{web_->url("css/app.css")});

  // Responses under a prefix go to the target that takes them.
  const std::string url = web_->url("js/app.js");
  FileManager::removeItemAtPath(workingFile("js/app.js"));
  // The bytes match the manifest, but the target takes the response, so the cache's own handling
  // is skipped and no file appears.
  cache()->storeCachedResponse(responseWith(url, webRoot()["js/app.js"]), URLRequest(url));
  EXPECT_EQ(nothing->offered, std::vector<std::string>{url});
  EXPECT_FALSE(FileManager::fileExistsAtPath(workingFile("js/app.js")));
  // A later registration replaces the target; removing one does nothing.
  auto replacement = std::make_shared<RecordingTarget>(Intercept::Answer);
  manager_->addTarget(replacement, web_->domain() + "/js/");
  manager_->removeTarget(replacement);
  EXPECT_TRUE(ask(url));
  // The earlier target still shows one question, the one from before the replacement, so a prefix
  // has one target at a time.
  EXPECT_EQ(nothing->asked.size(), 1u);
  EXPECT_EQ(replacement->asked.size(), 1u);
}

TEST_F(OfflineServingTest, EightThreadsServeWhileStartsReplaceTheTables) {
  installServerRoot();
  auto second = webRoot();
  second["js/app.js"] = "window.appVersion = 'v2';";
  second["css/app.css"] = "body { color: blue; }";
  // path -> every digest a served answer may have.
  std::map<std::string, std::set<std::string>> allowed;
  // Paths with the same content in both roots get one digest, while js/app.js and css/app.css get
  // two. An answer of either version is right; a torn or mixed one is not.
  for (const auto& files : {webRoot(), second})
    for (const auto& [path, bytes] : files) allowed[path].insert(OfflineCacheServer::digest(bytes));

  std::atomic<bool> done{false};
  std::atomic<int> served{0}, wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The thread number is captured by value, because the loop changes t while the threads run.
    threads.emplace_back([&, t] {
      const auto versions = std::vector<std::map<std::string, std::string>>{webRoot(), second};
      // Runs until the starts are over, and for at least 50 rounds even if they end sooner.
      for (int i = 0; !done.load() || i < 50; ++i) {
        for (const auto& [path, digests] : allowed) {
          const std::string url = web_->url(path);
          auto answer = JQCache::share()->cachedResponseForRequest(URLRequest(url));
          if (answer) {
            ++served;
            // A failed digest becomes the empty string, which is in no set, so it counts as wrong.
            if (!digests.count(JQMD5::md5ForData(answer->data).value_or(""))) ++wrong;
          } else {
            // The network's answer, of one version or the other.
            const auto& bytes = versions[(i + t) % 2].at(path);
            JQCache::share()->storeCachedResponse(responseWith(url, bytes), URLRequest(url));
          }
        }
      }
    });
  }
  for (int round = 0; round < 12; ++round) {
    // Round 0 publishes the second root, which differs from the installed one, and each later
    // round switches again. So every checked start has an update to apply while the threads are
    // reading.
    web_->publish(round % 2 ? webRoot() : second);
    // EXPECT and not ASSERT: an early return would destroy threads that are still joinable, which
    // ends the process.
    EXPECT_EQ(startCode(), 0) << round;
    EXPECT_EQ(startCode(false), 0) << round;
  }
  // Has to come before the joins, because the threads loop until they see it.
  done = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  // Keeps the test from passing when no thread was ever answered, in which case the count of wrong
  // answers would be zero too.
  EXPECT_GT(served.load(), 0);
}

}  // namespace
