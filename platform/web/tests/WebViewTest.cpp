// The web view end to end: pages from HTML texts, temporary files and a local
// server, loaded through platform::net, with a delegate that records what it
// is told.
#include "platform/web/WebView.h"

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "standin/servers/LocalServer.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

const char* typeName(WebViewNavigationType t) {
  switch (t) {
    case WebViewNavigationType::LinkClicked: return "link";
    case WebViewNavigationType::FormSubmitted: return "form";
    case WebViewNavigationType::BackForward: return "backforward";
    case WebViewNavigationType::Reload: return "reload";
    case WebViewNavigationType::FormResubmitted: return "resubmit";
    case WebViewNavigationType::Other: return "other";
  }
  return "";
}

class RecordingDelegate : public WebViewDelegate {
 public:
  std::optional<bool> shouldStartLoadWithRequest(WebView& view, const WebRequest& request,
                                                 WebViewNavigationType type) override {
    log.push_back(std::string("should:") + typeName(type) + ":" + request.url);
    requests.push_back(request);
    if (onShould) return onShould(view, request);
    return std::nullopt;
  }
  void webViewDidStartLoad(WebView& view) override {
    log.push_back("start");
    if (onStart) onStart(view);
  }
  void webViewDidFinishLoad(WebView& view) override {
    log.push_back("finish");
    ++ended;
    if (onFinish) onFinish(view);
  }
  void didFailLoadWithError(WebView&, const net::NetError& error) override {
    log.push_back("fail:" + std::to_string(error.code));
    ++ended;
  }

  std::vector<std::string> log;
  std::vector<WebRequest> requests;
  int ended = 0;
  std::function<std::optional<bool>(WebView&, const WebRequest&)> onShould;
  std::function<void(WebView&)> onStart;
  std::function<void(WebView&)> onFinish;
};

class WebViewTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    view = WebView::initWithFrame(ui::Rect(0, 0, 320, 480));
    delegate = std::make_shared<RecordingDelegate>();
    view->setDelegate(delegate);
    folder = platform::testing::makeTempFolder(sandboxRoot() + "/pages-");
  }
  void TearDown() override {
    view.reset();
    PlatformTest::TearDown();
  }
  std::string write(const std::string& name, const std::string& content) {
    std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return Url::fileUrl(path).absoluteString();
  }
  // Waits (real time, capped) until `count` loads have ended.
  bool waitForLoads(int count = 1) {
    return RunLoop::main().runUntil([&] { return delegate->ended >= count; }, 20.0);
  }
  // Waits until the delegate has been asked `count` times in all.
  bool waitForAsks(std::size_t count) {
    return RunLoop::main().runUntil([&] { return delegate->requests.size() >= count; }, 20.0);
  }
  std::string js(const std::string& script) { return view->stringByEvaluatingJavaScriptFromString(script); }
  void loadHTML(const std::string& html, const std::string& base = "http://app.test/page.html") {
    view->loadHTMLString(html, base);
    ASSERT_TRUE(waitForLoads(delegate->ended + 1));
  }

  std::shared_ptr<WebView> view;
  std::shared_ptr<RecordingDelegate> delegate;
  std::string folder;
};

TEST_F(WebViewTest, ScriptsRunInDocumentOrderAndTheFinishComesLast) {
  std::string base = folder + "/sub";
  ASSERT_EQ(system(("mkdir -p '" + base + "'").c_str()), 0);
  write("a.js", "order.push('a:' + document.getElementsByTagName('script').length);");
  write("sub/b.js", "order.push('b:' + (document.getElementById('after') === null));");
  write("pic.png", "not really a picture");
  std::string page = write("page.html", R"HTML(<html><head><script>
      var order = ['inline1'];
      document.addEventListener('DOMContentLoaded', function () { order.push('DOMContentLoaded:' + document.readyState); });
      window.addEventListener('load', function () { order.push('load:' + document.readyState); });
    </script><script src="a.js"></script><script>order.push('inline2');</script></head>
    <body><script src="sub/b.js"></script><p id="after"></p>
    <img src="pic.png" onerror="order.push('img')"></body></html>)HTML");
  std::string orderAtFinish;
  delegate->onFinish = [&](WebView& v) { orderAtFinish = v.stringByEvaluatingJavaScriptFromString("order.join()"); };

  view->loadRequest(net::URLRequest(page));
  EXPECT_TRUE(view->loading());
  ASSERT_TRUE(waitForLoads());
  EXPECT_EQ(orderAtFinish, "inline1,a:2,inline2,b:true,DOMContentLoaded:interactive,img,load:complete");
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"should:other:" + page, "start", "finish"}));
  EXPECT_FALSE(view->loading());
  EXPECT_EQ(view->request().url, page);
  EXPECT_EQ(delegate->requests.at(0).mainDocumentURL, page);
}

// A frame of the page navigating to a private scheme is a call: the delegate
// is asked once, with the calling document's origin, and nothing loads.
TEST_F(WebViewTest, PrivateSchemeFramesAreCallsThatNameTheirCaller) {
  view->handlePrivateScheme("bridge");
  loadHTML(R"(<html><body><script>
      function callNative(address) {
        var frame = document.createElement('iframe');
        frame.style.display = 'none';
        frame.src = address;
        document.documentElement.appendChild(frame);
      }
    </script></body></html>)");
  delegate->log.clear();
  js("callNative('bridge://call/x?y=1')");
  ASSERT_TRUE(waitForAsks(2));
  const WebRequest& call = delegate->requests[1];
  EXPECT_EQ(call.url, "bridge://call/x?y=1");
  EXPECT_EQ(call.mainDocumentURL, "http://app.test/page.html");
  EXPECT_EQ(call.requestingDocumentURL, "http://app.test");
  // A frame already in the document asks again when its src changes; the main
  // frame's own location change to the scheme is a call too.
  js("var f = document.createElement('iframe'); document.body.appendChild(f); f.src = 'bridge://second';");
  ASSERT_TRUE(waitForAsks(4));
  js("location.href = 'bridge://third'");
  ASSERT_TRUE(waitForAsks(5));
  // (The new frame's first document, about:blank, is asked about too.)
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"should:other:bridge://call/x?y=1", "should:other:about:blank",
                                                     "should:other:bridge://second", "should:other:bridge://third"}));
  EXPECT_EQ(js("location.href"), "http://app.test/page.html");
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(delegate->ended, 1);  // calls report no loads
  EXPECT_FALSE(view->loading());
}

TEST_F(WebViewTest, PageNavigationsCarryTheirTypes) {
  loadHTML(R"(<html><body><a id="link" href="linked.html">l</a>
      <form id="form" action="/search"><input name="q" value="a b"><input id="go" type="submit"></form></body></html>)");
  delegate->onShould = [](WebView&, const WebRequest&) { return std::optional<bool>(false); };
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"location.href = 'next.html'", "should:other:http://app.test/next.html"},
      {"window.location = '/root'", "should:other:http://app.test/root"},
      {"document.getElementById('link').click()", "should:link:http://app.test/linked.html"},
      {"document.getElementById('go').click()", "should:form:http://app.test/search?q=a+b"},
      {"location.reload()", "should:reload:http://app.test/page.html"},
  };
  for (const auto& c : cases) {
    delegate->log.clear();
    delegate->requests.clear();
    js(c.script);
    ASSERT_TRUE(waitForAsks(1)) << c.script;
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->log, (std::vector<std::string>{c.expected})) << c.script;
    // The engine cannot tell which document asked.
    EXPECT_EQ(delegate->requests[0].mainDocumentURL, "http://app.test/page.html") << c.script;
    EXPECT_EQ(delegate->requests[0].requestingDocumentURL, "") << c.script;
  }
  // Refused: the page is still there.
  EXPECT_EQ(js("document.getElementById('link').id"), "link");
  EXPECT_FALSE(view->loading());
}

TEST_F(WebViewTest, AnAllowedLocationChangeLoadsTheNextPage) {
  std::string one = write("one.html", "<title>one</title><script>document.title += '!'</script>");
  std::string two = write("two.html", "<title>two</title>");
  view->loadRequest(net::URLRequest(one));
  ASSERT_TRUE(waitForLoads(1));
  EXPECT_EQ(js("document.title"), "one!");
  EXPECT_FALSE(view->canGoBack());

  js("location.href = 'two.html'; window.stillRunning = true;");
  ASSERT_TRUE(waitForLoads(2));
  EXPECT_EQ(js("document.title"), "two");
  EXPECT_EQ(js("window.stillRunning"), "");  // a fresh context for the new page
  EXPECT_TRUE(view->canGoBack());
  EXPECT_FALSE(view->canGoForward());

  delegate->log.clear();
  view->goBack();
  ASSERT_TRUE(waitForLoads(3));
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"should:backforward:" + one, "start", "finish"}));
  EXPECT_EQ(js("document.title"), "one!");
  EXPECT_TRUE(view->canGoForward());
  view->goForward();
  ASSERT_TRUE(waitForLoads(4));
  EXPECT_EQ(js("document.title + ' ' + history.length"), "two 2");
}

// The page's own timers run on the engine's clock, in real time: a test waits
// for their effect.
TEST_F(WebViewTest, PageTimersRunOnTheEnginesClock) {
  loadHTML("<script>setTimeout(function () { document.title = 'fired'; }, 20);</script>");
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return js("document.title") == "fired"; }, 20.0));
}

TEST_F(WebViewTest, EvaluationAnswersText) {
  loadHTML("<p>x</p>");
  log::setEnabled("webview", true);
  log::Capture capture;
  EXPECT_EQ(js("1"), "1");
  EXPECT_EQ(js("3 / 2"), "1.5");
  EXPECT_EQ(js("'text'"), "text");
  EXPECT_EQ(js("undefined"), "");
  EXPECT_EQ(js("null"), "");
  EXPECT_EQ(js("({})"), "[object Object]");
  EXPECT_EQ(js("missing.property"), "");
  EXPECT_TRUE(capture.contains("ReferenceError"));
}

TEST_F(WebViewTest, PagesShareTheCookieStoreAndTalkToTheServer) {
  UserDefaults::standard()->registerDefault("UserAgent", Json("Agent/2.0 (Phone; test)"));
  auto server = standin::LocalServer::start();
  ASSERT_TRUE(server);
  standin::Reply page = standin::Reply::text(R"JS(<script>
      window.seen = document.cookie;
      document.cookie = 'fromPage=1; path=/';
      var x = new XMLHttpRequest();
      x.open('POST', '/api?n=1');
      x.setRequestHeader('Content-Type', 'application/json');
      x.onload = function () { window.answer = x.status + ' ' + JSON.parse(x.responseText).ok; };
      x.onerror = function () { window.answer = 'error'; };
      x.send(JSON.stringify({k: navigator.userAgent}));
    </script>)JS");
  page.contentType = "text/html; charset=utf-8";
  page.withHeader("Set-Cookie", "sid=abc; Path=/").withHeader("Set-Cookie", "secret=s1; Path=/; HttpOnly");
  server->route("/page", page);
  server->handle("POST", "/api", [](const standin::RecordedRequest&) {
    return standin::Reply::json("{\"ok\":true}");
  });

  view->loadRequest(net::URLRequest(server->url("/page")));
  ASSERT_TRUE(waitForLoads());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return js("window.answer") != ""; }, 20.0));
  EXPECT_EQ(js("window.answer"), "200 true");
  EXPECT_EQ(js("window.seen"), "sid=abc");
  auto api = server->requestsTo("/api");
  ASSERT_EQ(api.size(), 1u);
  std::string cookie = api[0].header("Cookie");
  EXPECT_NE(cookie.find("sid=abc"), std::string::npos);
  EXPECT_NE(cookie.find("secret=s1"), std::string::npos);
  EXPECT_NE(cookie.find("fromPage=1"), std::string::npos);
  EXPECT_EQ(api[0].body, "{\"k\":\"Agent/2.0 (Phone; test)\"}");
  EXPECT_EQ(api[0].header("User-Agent"), "Agent/2.0 (Phone; test)");
  EXPECT_EQ(server->requestsTo("/page").at(0).header("User-Agent"), "Agent/2.0 (Phone; test)");
}

TEST_F(WebViewTest, TheDefaultUserAgentHasTheUsualShape) {
  EXPECT_NE(WebView::userAgent().find(';'), std::string::npos);
  loadHTML("<p></p>");
  EXPECT_EQ(js("navigator.userAgent"), WebView::userAgent());
}

// The container's agent is the phone's cut at its first ";" (an unbalanced
// parenthesis, which the engine's own setting refuses): pages and servers
// get it exactly.
TEST_F(WebViewTest, AnyUserAgentTextReachesThePageAndTheServer) {
  const std::string agent = "IPHONE OS; CPU OS 9_3 like Linux) PageView/601.1.46 Mobile/13E230/velMora";
  UserDefaults::standard()->registerDefault("UserAgent", Json(agent));
  auto server = standin::LocalServer::start();
  ASSERT_TRUE(server);
  standin::Reply page = standin::Reply::text("<img src='/pixel'><p>x</p>");
  page.contentType = "text/html; charset=utf-8";
  server->route("/page", page);
  view->loadRequest(net::URLRequest(server->url("/page")));
  ASSERT_TRUE(waitForLoads());
  EXPECT_EQ(js("navigator.userAgent"), agent);
  EXPECT_EQ(server->requestsTo("/page").at(0).header("User-Agent"), agent);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server->requestsTo("/pixel").empty(); }, 20.0));
  EXPECT_EQ(server->requestsTo("/pixel").at(0).header("User-Agent"), agent);
}

TEST_F(WebViewTest, AReplacedOrStoppedLoadFailsAsCancelled) {
  auto server = standin::LocalServer::start();
  ASSERT_TRUE(server);
  standin::Reply slow = standin::Reply::text("<p>late</p>");
  slow.contentType = "text/html";
  slow.gate = "hold";
  server->route("/slow", slow);

  // Once the server has the request, the load is under way.
  auto started = [&](std::size_t n) {
    return RunLoop::main().runUntil([&] { return server->requestsTo("/slow").size() == n; }, 20.0);
  };
  view->loadRequest(net::URLRequest(server->url("/slow")));
  ASSERT_TRUE(started(1));
  view->loadHTMLString("<title>now</title>", "");
  ASSERT_TRUE(waitForLoads(2));
  // The engine reports a start when a document commits, or when a load ends
  // before that: the replaced load's start comes with its end.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"should:other:" + server->url("/slow"), "should:other:about:blank",
                                                     "start", "fail:-999", "start", "finish"}));
  EXPECT_EQ(js("document.title"), "now");

  delegate->log.clear();
  view->loadRequest(net::URLRequest(server->url("/slow")));
  EXPECT_TRUE(view->loading());
  ASSERT_TRUE(started(2));
  view->stopLoading();
  ASSERT_TRUE(waitForLoads(3));
  EXPECT_FALSE(view->loading());
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"should:other:" + server->url("/slow"), "start", "fail:-999"}));
  server->openGate("hold");
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(delegate->ended, 3);
}

TEST_F(WebViewTest, NetworkFailuresCarryThePlatformCodes) {
  view->loadRequest(net::URLRequest("http://nowhere.invalid/"));
  ASSERT_TRUE(waitForLoads());
  EXPECT_EQ(delegate->log.back(), "fail:-1003");
  view->loadRequest(net::URLRequest(Url::fileUrl(folder + "/missing.html").absoluteString()));
  ASSERT_TRUE(waitForLoads(2));
  EXPECT_EQ(delegate->log.back().rfind("fail:", 0), 0u);
}

TEST_F(WebViewTest, TheDelegateMayReleaseTheViewFromACallback) {
  view->handlePrivateScheme("bridge");
  loadHTML("<script>function go() { var f = document.createElement('iframe'); f.src = 'bridge://close';"
           " document.body.appendChild(f); window.after = 'yes'; }</script>");
  // The delegate lets go of the last owner while the view calls it.
  delegate->onShould = [this](WebView&, const WebRequest&) {
    view.reset();
    return std::optional<bool>(false);
  };
  std::weak_ptr<WebView> weak = view;
  js("setTimeout(go, 10)");
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return weak.expired(); }, 20.0));
  EXPECT_EQ(delegate->log.back(), "should:other:bridge://close");
  RunLoop::main().runUntilIdle();
}

TEST_F(WebViewTest, LoadDataDecodesItsTextEncoding) {
  // "中文" in GBK.
  Data gbk = {'<', 't', 'i', 't', 'l', 'e', '>', 0xD6, 0xD0, 0xCE, 0xC4, '<', '/', 't', 'i', 't', 'l', 'e', '>'};
  view->loadData(gbk, "text/html", "gbk", "http://app.test/");
  ASSERT_TRUE(waitForLoads());
  EXPECT_EQ(js("document.title"), "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(js("location.href"), "http://app.test/");
}

}  // namespace
}  // namespace platform::web

namespace platform::web {
namespace {

TEST_F(WebViewTest, TheScrollViewFollowsTheViewsBoundsAndScrollsThePage) {
  auto scroll = view->scrollView();
  EXPECT_EQ(scroll->superview().get(), view.get());
  EXPECT_EQ(scroll->frame().size, (ui::Size{320, 480}));
  loadHTML("<body style='margin:0'><div style='height:950px'>tall</div>"
           "<script>addEventListener('load', function () { scrollTo(0, 100); });</script></body>");
  // When the load finishes the scroll view has the page's size and offset.
  EXPECT_EQ(scroll->contentSize(), (ui::Size{320, 950}));
  EXPECT_EQ(scroll->contentOffset().y, 100);
  scroll->setContentOffset(ui::Point{0, 300});
  EXPECT_EQ(js("scrollY"), "300");
  view->setFrame(ui::Rect(10, 20, 200, 100));
  EXPECT_EQ(scroll->frame(), ui::Rect(0, 0, 200, 100));
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return js("innerWidth + 'x' + innerHeight") == "200x100"; }, 20.0));
}

}  // namespace
}  // namespace platform::web
