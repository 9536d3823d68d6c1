// Frames with their own window and document: a same-origin frame is reached
// through contentWindow and contentDocument and reaches its page through
// parent, top and frameElement; a frame of another origin shows nothing of
// its document. A frame's navigations go to the view's delegate, and its
// load counts in the page's.
#include <nlohmann/json.hpp>

#include "platform/web/tests/PageCases.h"
#include "standin/servers/LocalServer.h"

namespace platform::web::testing {
namespace {

using standin::LocalServer;
using standin::Reply;

class Recording : public WebViewDelegate {
 public:
  std::optional<bool> shouldStartLoadWithRequest(WebView&, const WebRequest& request, WebViewNavigationType) override {
    asked.push_back(request.url + " main=" + request.mainDocumentURL);
    if (request.url.find("refused") != std::string::npos) return false;
    return std::nullopt;
  }
  void webViewDidFinishLoad(WebView&) override { ++finished; }
  std::vector<std::string> asked;
  int finished = 0;
};

class FramesTest : public PageCasesTest {
 protected:
  void SetUp() override {
    PageCasesTest::SetUp();
    server = LocalServer::start();
    other = LocalServer::start();
    ASSERT_TRUE(server && other);
    server->route("/dir/child.html",
                  Reply::bytes("<html><body><p id='c'>child</p><script>var mark = 'child ran';"
                               "var seen = parent.pageMark + ' ' + (top === parent) + ' ' + frameElement.id;"
                               "</script></body></html>",
                               "text/html"));
    server->route("/dir/nested.html",
                  Reply::bytes("<html><body><iframe id='inner' src='child.html'></iframe></body></html>", "text/html"));
    other->route("/foreign.html",
                 Reply::bytes("<html><body><p id='secret'>s</p><script>var reach ="
                              " (function () { try { return String(parent.pageMark); } catch (e) { return 'threw'; } })();"
                              "location.href = 'report:' + reach;</script></body></html>",
                              "text/html"));
    view->setDelegate(delegate);
  }
  void TearDown() override {
    view.reset();
    server.reset();
    other.reset();
    PageCasesTest::TearDown();
  }
  // Loads the page from the server's address, waiting for its frames.
  void loadPage(const std::string& body) {
    int before = delegate->finished;
    view->loadHTMLString("<html><body><script>var pageMark = 'page';</script>" + body + "</body></html>",
                         server->url("/dir/page.html"));
    RunLoop::main().runUntil([&] { return delegate->finished > before; }, 10.0);
    RunLoop::main().runUntilIdle();
  }

  std::unique_ptr<LocalServer> server;
  std::unique_ptr<LocalServer> other;
  std::shared_ptr<Recording> delegate = std::make_shared<Recording>();
};

TEST_F(FramesTest, SameOriginFramesHaveTheirOwnWindowAndDocument) {
  struct Row {
    const char* body;
    const char* script;
    const char* expected;
  };
  const Row rows[] = {
      // An empty frame: about:blank in a window of its own, of the page's origin.
      {"<iframe id='f'></iframe>",
       "var f = document.getElementById('f'), w = f.contentWindow, d = f.contentDocument;"
       "[typeof w, w === window, d === w.document, d !== document, d.nodeType, d.body.tagName, w.location.href,"
       " w.parent === window, w.top === window, w.frameElement === f, window.frameElement, d.defaultView === w].join()",
       "object,false,true,true,9,BODY,about:blank,true,true,true,,true"},
      // The same window each time; globals of its own.
      {"<iframe id='f'></iframe>",
       "var f = document.getElementById('f'); f.contentWindow.only = 1;"
       "[f.contentWindow === f.contentWindow, f.contentWindow.only, typeof window.only,"
       " typeof f.contentWindow.setTimeout, f.contentWindow.Array === Array].join()",
       "true,1,undefined,function,false"},
      // Script of the page builds the frame's document; the frame's own layout answers for its elements.
      {"<iframe id='f'></iframe>",
       "var d = document.getElementById('f').contentDocument; d.write('<p id=\"w\">written</p>'); d.close();"
       "var p = d.createElement('p'); p.textContent = 'made'; d.body.appendChild(p);"
       "[d.getElementById('w').textContent, d.body.lastChild.textContent, p.ownerDocument === d,"
       " document.getElementsByTagName('p').length, getComputedStyle(p).display,"
       " d.defaultView.getComputedStyle(p).display].join()",
       "written,made,true,0,block,block"},
      // A frame made by script gets its window once it is in the tree, a fresh one each time it is put back.
      {"",
       "var f = document.createElement('iframe'); var before = f.contentWindow;"
       "document.body.appendChild(f); f.contentWindow.mark = 1;"
       "document.body.removeChild(f); var gone = f.contentWindow;"
       "document.body.appendChild(f);"
       "[before, gone, typeof f.contentWindow.mark, f.contentDocument.body !== null].join()",
       ",,undefined,true"},
      // A frame page loaded from the server ran its scripts and reaches the page.
      {"<iframe id='loaded' src='child.html'></iframe>",
       "var w = document.getElementById('loaded').contentWindow;"
       "[w.mark, w.seen, w.document.getElementById('c').textContent, w.location.pathname].join()",
       "child ran,page true loaded,child,/dir/child.html"},
      // Frames in frames: top is the page.
      {"<iframe id='outer' src='nested.html'></iframe>",
       "var inner = document.getElementById('outer').contentDocument.getElementById('inner').contentWindow;"
       "[inner.mark, inner.top === window, inner.parent === document.getElementById('outer').contentWindow].join()",
       "child ran,true,true"},
      // Elements that are no frames have no window.
      {"<div id='d'></div>", "var d = document.getElementById('d'); [d.contentWindow, d.contentDocument].join()", ","},
      // A frame's listeners and timers run in its own window; its dialogs are the view's.
      {"<iframe id='f'></iframe>",
       "var w = document.getElementById('f').contentWindow, log = [];"
       "w.document.addEventListener('click', function (e) { log.push('frame ' + e.target.tagName); });"
       "document.addEventListener('click', function () { log.push('page'); });"
       "w.document.body.click(); w.setTimeout(function () { log.push('timer'); }, 0);"
       "w.alert('from frame'); log.join()",
       "frame BODY"},
      // (the last row: its timer runs below)
  };
  for (const auto& r : rows) {
    loadPage(r.body);
    EXPECT_EQ(evalCase(r.script), r.expected) << r.body << "\n" << r.script;
  }
  // The frame's timer runs on the engine's clock.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return eval("log.join()") == "frame BODY,timer"; }, 20.0));
  ASSERT_FALSE(view->recordedDialogs().empty());
  EXPECT_EQ(view->recordedDialogs().back().second, "from frame");
}

TEST_F(FramesTest, AFrameOfAnotherOriginShowsNothing) {
  loadPage("<iframe id='x' src='" + other->url("/foreign.html") + "'></iframe>");
  EXPECT_EQ(evalCase("var x = document.getElementById('x'), w = x.contentWindow;"
                     "[typeof w, w === null, x.contentDocument,"
                     " (function () { try { return typeof w.document; } catch (e) { return 'blocked'; } })(),"
                     " (function () { try { return typeof w.reach; } catch (e) { return 'blocked'; } })()].join()"),
            "object,false,,blocked,blocked");
  // Nor does the frame reach the page around it.
  const std::string report = "report:threw main=" + server->url("/dir/page.html");
  EXPECT_TRUE(RunLoop::main().runUntil(
      [&] { return std::find(delegate->asked.begin(), delegate->asked.end(), report) != delegate->asked.end(); },
      20.0));
}

TEST_F(FramesTest, FrameLoadsGoToTheDelegateAndCountInThePageLoad) {
  loadPage("<iframe id='loaded' src='child.html'></iframe><iframe src='refused.html'></iframe>"
           "<script>var order = []; document.getElementById('loaded').onload = function () { order.push('frame'); };"
           "window.onload = function () { order.push('page'); };</script>");
  EXPECT_EQ(eval("order.join()"), "frame,page");
  std::string page = server->url("/dir/page.html");
  std::vector<std::string> frames;
  for (const auto& a : delegate->asked)
    if (a.find("child.html") != std::string::npos || a.find("refused.html") != std::string::npos) frames.push_back(a);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], server->url("/dir/child.html") + " main=" + page);
  EXPECT_EQ(frames[1], server->url("/dir/refused.html") + " main=" + page);
  // A refused frame stays blank; a frame's own navigation is put to the delegate as well.
  EXPECT_EQ(evalCase("document.getElementsByTagName('iframe')[1].contentWindow.location.href"), "about:blank");
  delegate->asked.clear();
  eval("document.getElementById('loaded').contentWindow.location.href = 'refused-too.html'");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !delegate->asked.empty(); }, 20.0));
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(delegate->asked.size(), 1u);
  EXPECT_EQ(delegate->asked[0], server->url("/dir/refused-too.html") + " main=" + page);
}

}  // namespace
}  // namespace platform::web::testing
