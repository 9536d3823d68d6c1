// The page libraries of the platform's era start in the web view: each loads
// from the local server by src, runs its start-up without an exception and
// calls its ready handler. The libraries are fetched by scripts/web-fixtures.
#include <ostream>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/web/WebView.h"
#include "platform/web/tests/FinishDelegate.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/WebFixtureServer.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

using standin::LocalServer;
using standin::Reply;
using standin::WebFixtureServer;
using standin::WebLibrary;

using testing::FinishDelegate;

// One library to try. Its global must be callable in both ways the page uses it: with a function,
// to register a ready handler, and with a selector, to find elements.
struct LibraryCase {
  WebLibrary library;
  const char* global;   // the library's function
  // What the version expression in the test yields: fn.jquery where the library has it, otherwise
  // the word zepto where its zepto property is set.
  const char* version;  // what it says of itself
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LibraryCase; failures then show the package name in place of raw bytes.
void PrintTo(const LibraryCase& c, std::ostream* out) { *out << WebFixtureServer::packageName(c.library); }

class PageLibraryTest : public platform::testing::PlatformTest, public ::testing::WithParamInterface<LibraryCase> {};
class PageLibraryDocumentTest : public platform::testing::PlatformTest {};

TEST_P(PageLibraryTest, StartsWithoutAnExceptionAndRunsItsReadyHandler) {
  const LibraryCase& c = GetParam();
  auto server = LocalServer::start();
  ASSERT_TRUE(server);
  WebFixtureServer fixtures(*server);
  if (!fixtures.available()) GTEST_SKIP() << WebFixtureServer::skipReason();
  const std::string lib = c.global;
  // The library loads in the head, so the inline script at the end of the body can call it at
  // once. The handler pushes one entry: the two items of the list and the text of the one with
  // class a, which makes "ready 2 one".
  Reply page = Reply::bytes("<!DOCTYPE html><html><head><script src=\"" + fixtures.scriptUrl(c.library) +
                                "\"></script></head><body><ul id=\"list\"><li class=\"a\">one</li><li>two</li></ul>"
                                "<script>var seen = [];" + lib + "(function () { seen.push('ready ' + " + lib +
                                "('#list li').length + ' ' + " + lib + "('.a').text()); });</script></body></html>",
                            "text/html; charset=utf-8");
  server->route("/page.html", page);

  auto view = WebView::initWithFrame(ui::Rect(0, 0, 320, 480));
  // The exception check reads captured log lines, so the web log is switched on and the capture
  // begun before the load starts.
  log::setEnabled("web", true);
  log::Capture capture;
  auto delegate = std::make_shared<FinishDelegate>();
  view->setDelegate(delegate);
  view->loadRequest(net::URLRequest(server->url("/page.html")));
  // Either outcome ends the wait, so a failed load shows at once as a wrong finished count instead
  // of using up the ten seconds.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return delegate->finished + delegate->failed > 0; }, 10.0));
  EXPECT_EQ(delegate->finished, 1);
  for (const auto& line : capture.lines()) EXPECT_EQ(line.find("script exception"), std::string::npos) << line;
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("typeof " + lib), "function");
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString(lib + ".fn.jquery || (" + lib + ".zepto ? 'zepto' : '')"),
            c.version);
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("seen.join()"), "ready 2 one");
}

// Libraries parse markup in a document of their own and move the nodes into the page.
TEST_F(PageLibraryDocumentTest, CreatedDocumentsParseMarkupAndTheirNodesMoveIntoThePage) {
  auto view = WebView::initWithFrame(ui::Rect(0, 0, 320, 480));
  view->loadHTMLString("<body><div id=\"host\"></div></body>", "http://app.test/");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !view->loading(); }, 5.0));
  auto js = [&](const std::string& s) { return view->stringByEvaluatingJavaScriptFromString(s); };
  // Three child nodes: the two forms and the paragraph, so the second form was neither dropped nor
  // nested in the first.
  EXPECT_EQ(js("var d = document.implementation.createHTMLDocument('t');"
               "d.body.innerHTML = '<form></form><form></form><p id=\"moved\">hi</p>';"
               "[d.title, d.body.childNodes.length, d.getElementById('moved') !== null, d !== document].join()"),
            "t,3,true,true");
  // The created document lives as long as the page holds any of its nodes.
  js("var p = d.getElementById('moved'); d = null;");
  view->scriptObjectCounts(true);
  // With d set to null, p is the script's one way back to the created document; 9 is the node type
  // of a document.
  EXPECT_EQ(js("[p.ownerDocument.nodeType, p.ownerDocument.title].join()"), "9,t");
  // Appending a node of another document adopts it: the same object p gets a new ownerDocument and
  // is found by id, and its height shows that it is laid out.
  EXPECT_EQ(js("document.getElementById('host').appendChild(p);"
               "[p.ownerDocument === document, document.getElementById('moved') === p, p.offsetHeight > 0].join()"),
            "true,true,true");
}

INSTANTIATE_TEST_SUITE_P(Libraries, PageLibraryTest,
                         ::testing::Values(LibraryCase{WebLibrary::JQuery1, "jQuery", "1.12.4"},
                                           LibraryCase{WebLibrary::JQuery3, "jQuery", "3.7.1"},
                                           LibraryCase{WebLibrary::Zepto, "Zepto", "zepto"}),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) {
                           return WebFixtureServer::identifier(info.param.library);
                         });

}  // namespace
}  // namespace platform::web
