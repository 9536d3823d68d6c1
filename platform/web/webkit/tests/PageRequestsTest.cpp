// Every request of a page goes through platform::net by the page request
// proxy: the shared URL cache answers first (a page of a host that does not
// exist keeps its own origin), the platform's errors reach the client,
// redirects are the engine's, and bodies go out.
#include <gtest/gtest.h>

#include "platform/net/HTTPClient.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/URLCache.h"
#include "platform/web/webkit/PageRequestProxy.h"
#include "platform/web/webkit/WebKitPage.h"
#include "platform/web/webkit/WebKitRuntime.h"
#include "platform/web/webkit/tests/PageRecorder.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/TestCertificates.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

using standin::LocalServer;
using standin::RecordedRequest;
using standin::Reply;
using testing::PageRecorder;
// Within this namespace `testing` means platform::web::testing, hiding gtest's own namespace and
// platform::testing, which is why the fixture spells out its base class in full.
const auto html = testing::htmlReply;

// Answers the pages of one made-up host from memory, as the web caches do.
class HostCache : public net::URLCache {
 public:
  HostCache() : net::URLCache(0, 0, "") {}
  // Compares the whole URL text, so a query string would make a request miss. A miss returns null
  // and leaves `answered` as it was, so the counter holds hits, not lookups.
  std::shared_ptr<net::CachedURLResponse> cachedResponseForRequest(const net::URLRequest& request) override {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = pages.find(request.url);
    if (it == pages.end()) return nullptr;
    ++answered;
    return net::CachedURLResponse::create(net::HTTPURLResponse::make(request.url, it->second.first, -1, "utf-8"),
                                          Data(it->second.second.begin(), it->second.second.end()));
  }
  std::mutex mutex;
  std::map<std::string, std::pair<std::string, std::string>> pages;  // URL -> (MIME type, body)
  int answered = 0;
};

class PageRequestsTest : public platform::testing::PlatformTest {
 protected:
  // A failed ASSERT here leaves SetUp and makes gtest skip the test body. TearDown still runs
  // then, with `page` or `server` possibly null, which reset() accepts.
  void SetUp() override {
    PlatformTest::SetUp();
    server = LocalServer::start();
    ASSERT_TRUE(server);
    page = WebKitPage::create(&recorder, 375, 667);
    ASSERT_TRUE(page) << "the web engine does not run here";
  }
  // The page goes first, while the recorder it reports to and the server it may still be reading
  // from exist.
  void TearDown() override {
    page.reset();
    server.reset();
    PlatformTest::TearDown();
  }
  // Takes the count of ended loads first, so the end of an earlier load cannot satisfy the wait.
  // Success and failure both count as an end, so a test that cares looks at the last event. A
  // time-out fails the test but returns from this helper alone; the lines after the call still
  // run.
  void load(const net::URLRequest& request) {
    int before = recorder.ended;
    page->loadRequest(request);
    ASSERT_TRUE(recorder.waitForEnd(before + 1));
  }

  std::unique_ptr<LocalServer> server;
  // Declared before `page`, as members are destroyed in reverse order and the page holds on to its
  // client.
  PageRecorder recorder;
  std::unique_ptr<WebKitPage> page;
};

TEST_F(PageRequestsTest, ThePlatformsURLCacheServesPagesWithTheirOwnOrigin) {
  auto cache = std::make_shared<HostCache>();
  cache->pages["http://plugins.example.com/app/index.html"] = {
      "text/html", "<script src='app.js'></script><p id=p>cached page</p>"};
  cache->pages["http://plugins.example.com/app/app.js"] = {"application/javascript", "var fromCache = location.host;"};
  net::URLCache::setSharedURLCache(cache);

  load(net::URLRequest("http://plugins.example.com/app/index.html"));
  EXPECT_EQ(recorder.events.back(), "finish");
  EXPECT_EQ(page->evaluate("fromCache"), "plugins.example.com");
  EXPECT_EQ(page->evaluate("document.getElementById('p').textContent"), "cached page");
  EXPECT_EQ(page->evaluate("location.origin"), "http://plugins.example.com");
  // One hit for the document and one for app.js, whose relative address resolves to the second
  // key. A lookup of any other address would miss and not be counted.
  EXPECT_EQ(cache->answered, 2);
}

TEST_F(PageRequestsTest, PagesFromTheServerGoThroughTheNetworkLayer) {
  // The third argument of open() makes the request synchronous: send() returns with the reply, so
  // `got` is set before the page finishes loading.
  server->route("/page.html", html("<script>var x = new XMLHttpRequest(); x.open('GET', '/data', false); x.send();"
                                   "var got = x.responseText;</script>"));
  server->route("/data", Reply::text("from the server"));
  // The counter is not reset for a test, so its growth is compared: at least two loads, the page
  // and /data.
  auto startedBefore = net::settings::loadsStarted();
  // Two different agents are set so that the recorded header shows which one wins: the page's own,
  // not the network layer's default.
  net::settings::setDefaultUserAgent("TestAgent/1");
  page->setUserAgent("PageAgent/2");
  load(net::URLRequest(server->url("/page.html")));
  EXPECT_EQ(page->evaluate("got"), "from the server");
  EXPECT_GE(net::settings::loadsStarted() - startedBefore, 2u);
  auto requests = server->requestsTo("/data");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("User-Agent"), "PageAgent/2");
}

TEST_F(PageRequestsTest, PagesAndTheApplicationShareOneCookieStore) {
  auto& store = net::HTTPCookieStorage::sharedHTTPCookieStorage();
  // Stored before the load, so that the later request can show a cookie the page itself did not
  // create.
  store.setCookieString(server->url("/"), "native=n1; Path=/");
  server->route("/page.html", html("<p>cookies</p>").withHeader("Set-Cookie", "server=s1; Path=/"));
  server->route("/data", Reply::text("ok"));
  load(net::URLRequest(server->url("/page.html")));
  // The server's cookie reached the store and the page.
  EXPECT_NE(store.cookieHeaderForUrl(server->url("/")).find("server=s1"), std::string::npos);
  EXPECT_NE(page->evaluate("document.cookie").find("server=s1"), std::string::npos);
  // The cookie is written and the request sent in one script, with no turn of the run loop between
  // them, so the new cookie has to be in effect at once.
  page->evaluate("document.cookie = 'page=p1; path=/'; var x = new XMLHttpRequest();"
                 "x.open('GET', '/data', false); x.send();");
  auto sent = server->requestsTo("/data");
  ASSERT_EQ(sent.size(), 1u);
  std::string cookie = sent[0].header("Cookie");
  for (const char* c : {"native=n1", "server=s1", "page=p1"}) EXPECT_NE(cookie.find(c), std::string::npos) << cookie;
  // The first and the last match are at the same position just when there is one match. The loop
  // above has already ruled out that both are npos.
  EXPECT_EQ(cookie.find("server=s1"), cookie.rfind("server=s1")) << "sent once: " << cookie;
}

TEST_F(PageRequestsTest, RedirectsAreTheEnginesSoThePageKnowsItsFinalURL) {
  server->route("/start", Reply::redirect("/landing.html"));
  server->route("/landing.html", html("<p>landed</p>"));
  load(net::URLRequest(server->url("/start")));
  EXPECT_EQ(recorder.events.back(), "finish");
  EXPECT_EQ(page->url(), server->url("/landing.html"));
  EXPECT_EQ(page->evaluate("location.pathname"), "/landing.html");
  // asked[0] is /start and asked[1] the redirect's target: the client is consulted again for the
  // new address. The size is asserted first because the next line indexes the vector.
  ASSERT_GE(recorder.asked.size(), 2u);
  EXPECT_EQ(recorder.asked[1].url, server->url("/landing.html"));
}

TEST_F(PageRequestsTest, NetworkFailuresCarryThePlatformsCodes) {
  int closedPort;
  {
    // Starting a server yields a port number that was free; leaving the block destroys the server,
    // so nothing listens there when the first case connects.
    auto gone = LocalServer::start();
    closedPort = gone->port();
  }
  struct Case {
    std::string url;
    int code;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", net::errc::kCannotConnectToHost},
      {"http://nowhere.invalid/x", net::errc::kCannotFindHost},
  };
  // The second case relies on the top-level name "invalid" being reserved, so that no lookup of it
  // can succeed.
  for (const auto& c : cases) {
    load(net::URLRequest(c.url));
    EXPECT_EQ(recorder.events.back(), "fail " + std::to_string(c.code)) << c.url;
  }
  // A server that never answers: the load's own time-out ends it.
  standin::Reply never = html("<p>late</p>");
  // The reply is held back until openGate() is called with the same name, so the request is
  // accepted but stays unanswered.
  never.gate = "never";
  server->route("/never", never);
  // The limit of 1.0 has to run out well within the 20 seconds that the recorder waits, or the
  // helper would fail before the load does.
  load(net::URLRequest(server->url("/never"), 1.0));
  EXPECT_EQ(recorder.events.back(), "fail " + std::to_string(net::errc::kTimedOut));
  // Lets the held reply go before TearDown drops the server.
  server->openGate("never");
}

TEST_F(PageRequestsTest, RequestsWithABodyAreSentWithIt) {
  server->handle("POST", "/login", [](const RecordedRequest& r) {
    return html("<p id=p>" + r.formValue("user") + "</p>");
  });
  net::URLRequest request(server->url("/login"));
  request.httpMethod = "POST";
  request.setFormBody(Json{{"user", "agent7"}});
  load(request);
  // The server builds this paragraph from the form field it received, so the text shows that the
  // body made the whole way out and back.
  EXPECT_EQ(page->evaluate("document.getElementById('p').textContent"), "agent7");
  auto posts = server->requestsTo("/login");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].method, "POST");
  // The body has to arrive as a body; a header of this name must not reach the server.
  EXPECT_TRUE(posts[0].header("X-Page-Request-Body").empty());

  // A request that names its own length and type (as a login form does).
  const std::string text = "user=%E7%A5%A8&x=1";
  net::URLRequest form(server->url("/login"));
  form.httpMethod = "POST";
  form.setBody(Data(text.begin(), text.end()));
  // The text is 18 bytes long: 5 for "user=", 9 for the three escapes and 4 for "&x=1".
  form.setValueForHTTPHeaderField(std::to_string(text.size()), "Content-Length");
  form.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
  load(form);
  // %E7%A5%A8 is the UTF-8 form of this one character, so the value was decoded on the server and
  // shown again as UTF-8.
  EXPECT_EQ(page->evaluate("document.getElementById('p').textContent"), "票");
  // The server keeps the requests of the whole test, so the form's request is the second one, at
  // index 1.
  posts = server->requestsTo("/login");
  ASSERT_EQ(posts.size(), 2u);
  // The raw body still has its percent escapes: nothing on the way decoded or rebuilt it.
  EXPECT_EQ(posts[1].body, text);
  EXPECT_EQ(posts[1].header("Content-Length"), std::to_string(text.size()));
  EXPECT_EQ(posts[1].header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(PageRequestsTest, HttpsPagesGoThroughTheNetworkLayerAndItsVerification) {
  const auto& certificates = standin::TestCertificates::shared();
  // The test authority must be in place before the first https load, as the server's certificate
  // is accepted on its strength.
  net::settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(sandboxRoot()));
  auto secure = LocalServer::startHttps(certificates.trustedServer());
  ASSERT_TRUE(secure);
  Reply page1 = html("<script>var x = new XMLHttpRequest(); x.open('GET', '/data', false); x.send();"
                     "var got = x.responseText;</script>");
  secure->route("/page.html", page1);
  secure->route("/data", Reply::text("secret data"));
  load(net::URLRequest(secure->url("/page.html")));
  EXPECT_EQ(recorder.events.back(), "finish");
  // location.protocol includes the colon, hence "https:" directly before the reply's text.
  EXPECT_EQ(page->evaluate("location.protocol + got"), "https:secret data");
  EXPECT_EQ(secure->requestsTo("/data").size(), 1u);

  // The real server's certificate is judged by the network layer.
  auto impostor = LocalServer::startHttps(certificates.untrustedServer());
  ASSERT_TRUE(impostor);
  impostor->route("/page.html", page1);
  load(net::URLRequest(impostor->url("/page.html")));
  EXPECT_EQ(recorder.events.back(), "fail " + std::to_string(net::errc::kServerCertificateUntrusted));
  // The load ends while the connection is being set up, so no HTTP request, and no cookie or body
  // with it, gets to this server.
  EXPECT_EQ(impostor->requestCount(), 0u);
}

TEST_F(PageRequestsTest, TheURLCacheAnswersHttpsPagesOfTheirOwnOrigin) {
  auto cache = std::make_shared<HostCache>();
  cache->pages["https://plugins.example.com/app/index.html"] = {"text/html",
                                                               "<script src='app.js'></script><p>secure</p>"};
  cache->pages["https://plugins.example.com/app/app.js"] = {"application/javascript", "var origin = location.origin;"};
  net::URLCache::setSharedURLCache(cache);
  // No server runs for this host, so a finished load means that the cache answered before any
  // connection or certificate check was needed.
  load(net::URLRequest("https://plugins.example.com/app/index.html"));
  EXPECT_EQ(recorder.events.back(), "finish");
  EXPECT_EQ(page->evaluate("origin"), "https://plugins.example.com");
  EXPECT_EQ(cache->answered, 2);
}

TEST_F(PageRequestsTest, PageTimersRunBesideTheRunLoopsVirtualClock) {
  page->publishObject("Native", {"tick"});
  server->route("/timer.html", html("<script>setTimeout(function(){ Native.tick('late'); }, 30);</script>"));
  bool timerRan = false;
  // Due after 3600 seconds of the virtual clock, while the page's 30 ms timer runs in real time.
  RunLoop::main().postAfter(3600, [&] { timerRan = true; });
  load(net::URLRequest(server->url("/timer.html")));
  // The tick may come before or after the load's end. The wait looks at the total number of calls,
  // so either order passes.
  ASSERT_TRUE(recorder.waitForCalls(1));
  EXPECT_EQ(recorder.calls[0].arguments, (std::vector<std::string>{"late"}));
  EXPECT_FALSE(timerRan);  // the platform's own timers keep to the manual clock
  // Moves the manual clock by the full delay, which makes the platform's timer due without any
  // real waiting.
  RunLoop::main().advance(3600);
  EXPECT_TRUE(timerRan);
}

}  // namespace
}  // namespace platform::web
