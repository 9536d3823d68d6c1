// What a web view tells its delegate about who asked: a call of a private
// scheme names the document that made it by that document's origin (after a
// redirect, the final one; a frame's own, never its parent's), apart from the
// main document it belongs to; other navigations of the page name no caller
// (the engine cannot tell); the view keeps the request first asked apart from
// the URL of the document shown; and a private scheme's authority comes as
// the page wrote it on every path. Everything here goes through the WebView
// interface only.
#include <nlohmann/json.hpp>

#include "platform/web/tests/PageCases.h"
#include "standin/servers/LocalServer.h"

namespace platform::web::testing {
namespace {

using standin::LocalServer;
using standin::Reply;

// Records every navigation; refuses the private scheme "signal" (as a bridge
// does; the answer changes nothing for a call) and allows the rest.
class Asking : public WebViewDelegate {
 public:
  std::optional<bool> shouldStartLoadWithRequest(WebView&, const WebRequest& request, WebViewNavigationType) override {
    asked.push_back(request);
    if (isSignal(request)) return false;
    return std::nullopt;
  }
  void webViewDidFinishLoad(WebView&) override { ++ended; }
  void didFailLoadWithError(WebView&, const net::NetError&) override { ++ended; }

  // The signals the pages sent, in order.
  std::vector<WebRequest> signals() const {
    std::vector<WebRequest> out;
    for (const auto& r : asked)
      if (isSignal(r)) out.push_back(r);
    return out;
  }
  static bool isSignal(const WebRequest& request) { return request.url.rfind("signal:", 0) == 0; }
  std::vector<WebRequest> asked;
  int ended = 0;
};

// A page script that sends a signal by each path a page has: its own
// location (href, assign, replace), a frame it appends, and a form.
constexpr const char* kSignalScript = R"JS(
function signalBy(path, url) {
  if (path === 'href') { location.href = url; return; }
  if (path === 'assign') { location.assign(url); return; }
  if (path === 'replace') { location.replace(url); return; }
  if (path === 'frame') {
    var f = document.createElement('iframe');
    f.style.display = 'none';
    f.src = url;
    // Left in the page: a frame taken out before the engine started its
    // navigation never makes it.
    document.body.appendChild(f);
    return;
  }
  if (path === 'form') {
    var form = document.createElement('form');
    form.method = 'GET';
    form.action = url;
    document.body.appendChild(form);
    form.submit();
  }
}
)JS";

std::string page(const std::string& body) {
  return std::string("<html><head><script>") + kSignalScript + "</script></head><body>" + body + "</body></html>";
}

class CallingDocumentTest : public PageCasesTest {
 protected:
  void SetUp() override {
    PageCasesTest::SetUp();
    trusted = LocalServer::start();
    foreign = LocalServer::start();
    ASSERT_TRUE(trusted && foreign);
    view->setDelegate(delegate);
    view->handlePrivateScheme("signal");
  }
  void TearDown() override {
    view.reset();
    trusted.reset();
    foreign.reset();
    PageCasesTest::TearDown();
  }
  // Loads a URL and waits for its page (and its frames).
  void open(const std::string& address) {
    const int before = delegate->ended;
    view->loadRequest(net::URLRequest(address));
    RunLoop::main().runUntil([&] { return delegate->ended > before && !view->loading(); }, 10.0);
    RunLoop::main().runUntilIdle();
  }
  void signal(const std::string& path, const std::string& url) {
    const std::size_t before = delegate->signals().size();
    view->stringByEvaluatingJavaScriptFromString("signalBy(" + Json(path).dump() + ", " + Json(url).dump() + ")");
    waitForSignals(before + 1);
  }
  bool waitForSignals(std::size_t count) {
    bool got = RunLoop::main().runUntil([&] { return delegate->signals().size() >= count; }, 20.0);
    RunLoop::main().runUntilIdle();
    return got;
  }
  // "http://127.0.0.1:PORT": what a call names its caller by.
  static std::string origin(const LocalServer& server) {
    std::string root = server.url("/");
    return root.substr(0, root.size() - 1);
  }

  std::unique_ptr<LocalServer> trusted;
  std::unique_ptr<LocalServer> foreign;
  std::shared_ptr<Asking> delegate = std::make_shared<Asking>();
};

const char* const kPaths[] = {"href", "assign", "replace", "frame", "form"};

TEST_F(CallingDocumentTest, TheRequestFirstAskedStaysApartFromTheDocumentShownAfterARedirect) {
  foreign->route("/landing.html", Reply::bytes(page("landing"), "text/html"));
  trusted->route("/start", Reply::redirect(foreign->url("/landing.html")));
  open(trusted->url("/start"));

  EXPECT_EQ(view->request().url, trusted->url("/start"));  // as first asked
  EXPECT_EQ(view->documentURL(), foreign->url("/landing.html"));
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("location.href"), view->documentURL());
  // The application's own load names no requesting document.
  ASSERT_FALSE(delegate->asked.empty());
  EXPECT_EQ(delegate->asked.front().url, trusted->url("/start"));
  EXPECT_EQ(delegate->asked.front().requestingDocumentURL, "");
}

TEST_F(CallingDocumentTest, EveryPathOfARedirectedPageNamesItsFinalURLAndKeepsTheNameAsWritten) {
  foreign->route("/landing.html", Reply::bytes(page("landing"), "text/html"));
  trusted->route("/start", Reply::redirect(foreign->url("/landing.html")));
  for (const char* path : kPaths) {
    SCOPED_TRACE(path);
    open(trusted->url("/start"));
    delegate->asked.clear();
    signal(path, "signal://getMsgList/%5B%22ok%22%5D");
    auto signals = delegate->signals();
    ASSERT_EQ(signals.size(), 1u);
    // The private scheme's authority is a name: its letter case stays.
    EXPECT_EQ(signals[0].url.rfind("signal://getMsgList/%5B%22ok%22%5D", 0), 0u) << signals[0].url;
    EXPECT_EQ(signals[0].requestingDocumentURL, origin(*foreign));
    EXPECT_EQ(signals[0].mainDocumentURL, foreign->url("/landing.html"));
  }
}

TEST_F(CallingDocumentTest, AHistoryChangeIsWhatTheDocumentShowsFromThenOn) {
  trusted->route("/a/page.html", Reply::bytes(page("page"), "text/html"));
  open(trusted->url("/a/page.html"));
  view->stringByEvaluatingJavaScriptFromString("history.pushState(null, '', '/b/moved.html#x')");
  EXPECT_EQ(view->documentURL(), trusted->url("/b/moved.html#x"));
  EXPECT_EQ(view->request().url, trusted->url("/a/page.html"));
  for (const char* path : kPaths) {
    SCOPED_TRACE(path);
    delegate->asked.clear();
    signal(path, "signal://Name/1");
    auto signals = delegate->signals();
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0].requestingDocumentURL, origin(*trusted));
    EXPECT_EQ(signals[0].mainDocumentURL, trusted->url("/b/moved.html#x"));
  }
}

TEST_F(CallingDocumentTest, AFrameIsNamedByItsOwnDocumentNeverByItsParents) {
  struct Row {
    const char* name;
    LocalServer* top;
    LocalServer* frame;
  };
  const Row rows[] = {
      {"a frame of another origin inside the page", trusted.get(), foreign.get()},
      {"a frame of the page's origin inside a page of another origin", foreign.get(), trusted.get()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The frame sends its signal itself, as it loads, by the path its query names.
    row.frame->route("/frame.html",
                     Reply::bytes(page("<script>signalBy(location.search.substring(6), 'signal://fromFrame/1');</script>"),
                                  "text/html"));
    for (const char* path : kPaths) {
      SCOPED_TRACE(path);
      const std::string frameUrl = row.frame->url(std::string("/frame.html?path=") + path);
      row.top->route("/top.html", Reply::bytes(page("<iframe src='" + frameUrl + "'></iframe>"), "text/html"));
      delegate->asked.clear();
      open(row.top->url("/top.html"));
      ASSERT_TRUE(waitForSignals(1));
      auto signals = delegate->signals();
      ASSERT_EQ(signals.size(), 1u);
      EXPECT_EQ(signals[0].requestingDocumentURL, origin(*row.frame));
      EXPECT_EQ(signals[0].mainDocumentURL, row.top->url("/top.html"));
      // The page around it, by the same path, is named as itself.
      delegate->asked.clear();
      signal(path, "signal://fromTop/1");
      signals = delegate->signals();
      ASSERT_EQ(signals.size(), 1u);
      EXPECT_EQ(signals[0].requestingDocumentURL, origin(*row.top));
    }
  }
}

TEST_F(CallingDocumentTest, AFramesLoadNamesNoCallerAndTheFrameNamesItselfAfterItsRedirect) {
  foreign->route("/landing.html",
                 Reply::bytes(page("<script>signalBy('frame', 'signal://x/1');</script>"), "text/html"));
  trusted->route("/go", Reply::redirect(foreign->url("/landing.html")));
  trusted->route("/top.html",
                 Reply::bytes(page("<iframe id='f' src='" + trusted->url("/go") + "'></iframe>"), "text/html"));
  open(trusted->url("/top.html"));

  bool sawFrameLoad = false;
  for (const auto& r : delegate->asked)
    if (r.url == trusted->url("/go")) {
      sawFrameLoad = true;
      EXPECT_EQ(r.requestingDocumentURL, "");  // unknown, so untrusted
      EXPECT_EQ(r.mainDocumentURL, trusted->url("/top.html"));
    }
  EXPECT_TRUE(sawFrameLoad);
  ASSERT_TRUE(waitForSignals(1));
  auto signals = delegate->signals();
  ASSERT_EQ(signals.size(), 1u);
  EXPECT_EQ(signals[0].requestingDocumentURL, origin(*foreign));
}

}  // namespace
}  // namespace platform::web::testing
