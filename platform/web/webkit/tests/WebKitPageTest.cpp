// The engine's page on real pages: the order of its reports, synchronous
// evaluation and page function calls, published objects with the calling
// frame's URL, dialogs, history, read access and snapshots.
#include "platform/web/webkit/WebKitPage.h"

#include <cairo.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/net/URLCache.h"
#include "platform/web/webkit/tests/PageRecorder.h"
#include "standin/servers/LocalServer.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

using standin::LocalServer;
using testing::PageRecorder;

// Answers every http page with a small document, from memory.
class PageCache : public net::URLCache {
 public:
  PageCache() : net::URLCache(0, 0, "") {}
  // Returns a response for whatever is asked, never null, so a history test needs no server. The
  // URL in the body makes each page's content different.
  std::shared_ptr<net::CachedURLResponse> cachedResponseForRequest(const net::URLRequest& request) override {
    std::string body = "<p>" + request.url + "</p>";
    return net::CachedURLResponse::create(net::HTTPURLResponse::make(request.url, "text/html", -1, "utf-8"),
                                          Data(body.begin(), body.end()));
  }
};

// Starts no server of its own: pages come from strings, files or the cache above, and a test that
// needs a second origin starts a LocalServer itself.
class WebKitPageTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    page = WebKitPage::create(&recorder, 375, 667);
    ASSERT_TRUE(page) << "the web engine does not run here";
  }
  void TearDown() override {
    page.reset();
    PlatformTest::TearDown();
  }
  // The default base gives the page an http origin although nothing is fetched from that host. The
  // count is read before the load so that the wait is for this load's end, and the ASSERT leaves
  // just this helper, not the calling test. It does not suit a navigation that the client refuses,
  // since that one never ends.
  void loadHTML(const std::string& html, const std::string& base = "http://plugins.example.com/index.html") {
    int before = recorder.ended;
    page->loadHTMLString(html, base);
    ASSERT_TRUE(recorder.waitForEnd(before + 1));
  }

  // Has to outlive the page, which is created with its address; the order of these two members
  // ensures it.
  PageRecorder recorder;
  std::unique_ptr<WebKitPage> page;
};

TEST_F(WebKitPageTest, ReportsAskStartFinishInOrderAndKeepsTheBaseOrigin) {
  loadHTML("<p id=p>hello</p>");
  // Comparing the whole list also catches a repeated or an extra report, which a look at the last
  // event would miss.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"ask http://plugins.example.com/index.html", "start", "finish"}));
  EXPECT_EQ(recorder.asked.at(0).mainDocumentURL, "http://plugins.example.com/index.html");
  EXPECT_EQ(recorder.asked.at(0).requestingDocumentURL, "");  // the application's own load
  EXPECT_EQ(page->evaluate("location.host"), "plugins.example.com");
  EXPECT_EQ(page->url(), "http://plugins.example.com/index.html");
  EXPECT_FALSE(page->isLoading());
}

TEST_F(WebKitPageTest, EvaluatesSynchronouslyAsText) {
  loadHTML("<script>var answer = 41; function twice(x) { return x * 2; }</script>");
  // The rows run in order in one page and depend on each other: "twice(declared)" gives 14 because
  // the row before it left `declared` at 7. A script that throws or does not parse gives the same
  // empty text as undefined and null, so the result alone cannot tell them apart. Arrays and
  // objects are turned into text as String() does it, not as JSON.
  struct Case {
    const char* script;
    const char* text;
  } cases[] = {
      {"answer + 1", "42"},
      {"1.5", "1.5"},
      {"undefined", ""},
      {"null", ""},
      {"'中文:文字'", "中文:文字"},
      {"[1, 2]", "1,2"},
      {"({})", "[object Object]"},
      {"document.body", "[object HTMLBodyElement]"},
      {"throw new Error('no')", ""},
      {"var declared = 7; declared", "7"},
      {"twice(declared)", "14"},
      {"syntax error here", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(page->evaluate(c.script), c.text) << c.script;
  // A declaration of an evaluated script stays in the page.
  EXPECT_EQ(page->evaluate("typeof declared"), "number");
}

TEST_F(WebKitPageTest, CallsPageFunctionsByPathWithValues) {
  loadHTML(
      "<script>var adapter = {name: 'a', callback: function(id, flag, result) {"
      " this.seen = [this.name, id, flag, result === null ? 'null' : result, typeof flag].join('|'); return 'ok'; }};"
      "</script>");
  // The quotes and the backslash would end or change a string literal if they were pasted into a
  // script unescaped. The result also shows that `this` is the adapter, as its name "a" comes
  // first, and that 1.0 arrives as a number that prints as "1".
  EXPECT_EQ(page->callFunction("adapter.callback", {std::string("cb'1\"\\"), 1.0, nullptr}), "ok");
  EXPECT_EQ(page->evaluate("adapter.seen"), "a|cb'1\"\\|1|null|number");
  // U+2028 counts as a line break in older JavaScript and could not stand unescaped in a string
  // literal. A bool has to stay a boolean and not turn into 1.
  EXPECT_EQ(page->callFunction("adapter.callback", {std::string("x"), true, std::string("\u2028")}), "ok");
  EXPECT_EQ(page->evaluate("adapter.seen"), "a|x|true|\u2028|boolean");
  // A path that does not lead to a function yields an empty text, whether its last part or its
  // first is missing.
  EXPECT_EQ(page->callFunction("adapter.missing", {}), "");
  EXPECT_EQ(page->callFunction("nothing.at.all", {}), "");
}

TEST_F(WebKitPageTest, PublishedObjectsReachNativeWithTheCallingFramesURL) {
  auto other = LocalServer::start();
  ASSERT_TRUE(other);
  other->route("/frame.html", testing::htmlReply("<script>Tessarin_NATIVE.call('from the frame')</script>"));
  // Published before the load because the page's inline script calls the object while the document
  // is still being parsed.
  page->publishObject("Tessarin_NATIVE", {"call", "callnative"});
  loadHTML("<script>Tessarin_NATIVE.call('{\"a\":\"中文:x\"}');</script><iframe src='" + other->url("/frame.html") +
           "'></iframe>");
  // This wait is satisfied by two or more calls; the assertion after it makes sure that there are
  // exactly two.
  ASSERT_TRUE(recorder.waitForCalls(2)) << recorder.calls.size();
  ASSERT_EQ(recorder.calls.size(), 2u);
  // The main page's call is first: its inline script runs before the parser gets to the iframe
  // element.
  EXPECT_EQ(recorder.calls[0].function, "call");
  EXPECT_EQ(recorder.calls[0].arguments, (std::vector<std::string>{"{\"a\":\"中文:x\"}"}));
  EXPECT_EQ(recorder.calls[0].frameURL, "http://plugins.example.com/index.html");
  EXPECT_TRUE(recorder.calls[0].mainFrame);
  EXPECT_EQ(recorder.calls[1].frameURL, other->url("/frame.html"));
  EXPECT_FALSE(recorder.calls[1].mainFrame);

  // The page cannot pass itself off as another document: the URL is the frame's.
  page->evaluate("history.replaceState(null, '', '/changed.html'); Tessarin_NATIVE.callnative(1, {k: true})");
  ASSERT_TRUE(recorder.waitForCalls(3));
  EXPECT_EQ(recorder.calls[2].function, "callnative");
  EXPECT_EQ(recorder.calls[2].frameURL, "http://plugins.example.com/changed.html");
  // Arguments reach native as text: the number 1 becomes "1" and an object becomes its JSON, while
  // a string, as in the first call, is passed unchanged and without added quotes.
  EXPECT_EQ(recorder.calls[2].arguments, (std::vector<std::string>{"1", "{\"k\":true}"}));
  // Objects that were not published are not there.
  EXPECT_EQ(page->evaluate("typeof Tessarin_NATIVE.other"), "undefined");
}

TEST_F(WebKitPageTest, RecordsDialogsAndAnswersThemNo) {
  loadHTML("<script>alert('one'); var c = confirm('two'); var p = prompt('three');</script>");
  // The load came to its end although nobody answered the dialogs, so they are answered without
  // blocking. The list keeps them in the order they were opened.
  EXPECT_EQ(page->dialogs(), (std::vector<std::pair<std::string, std::string>>{
                                 {"alert", "one"}, {"confirm", "two"}, {"prompt", "three"}}));
  EXPECT_EQ(page->evaluate("String(c)"), "false");
  page->clearDialogs();
  EXPECT_TRUE(page->dialogs().empty());
}

TEST_F(WebKitPageTest, RefusedAndUnshowableNavigations) {
  loadHTML("<a id=a href='http://plugins.example.com/next.html'>next</a>");
  // A navigation the client refuses starts nothing.
  recorder.refused.insert("http://plugins.example.com/refused.html");
  // Removes the reports of the first load, so that the comparison below sees just the refused one.
  // The `ended` count is left alone.
  recorder.events.clear();
  page->loadHTMLString("<p>x</p>", "http://plugins.example.com/refused.html");
  // Waits for the question itself, since a refused load neither finishes nor fails and waitForEnd
  // would run into its time-out.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !recorder.events.empty(); }, 10));
  // Gives a wrongly reported start or end the chance to arrive before the list is compared.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"ask http://plugins.example.com/refused.html"}));
  EXPECT_EQ(page->url(), "http://plugins.example.com/index.html");

  // A scheme the engine cannot show fails with -1002, without a start.
  recorder.events.clear();
  int before = recorder.ended;
  page->loadRequest(net::URLRequest("weird-scheme://x/y"));
  ASSERT_TRUE(recorder.waitForEnd(before + 1));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"ask weird-scheme://x/y", "fail -1002"}));
}

TEST_F(WebKitPageTest, ScriptNavigationsAreAskedWithTheShownPageAsMainDocument) {
  loadHTML("<p>x</p>");
  // Set before the script runs, so the recorder's answer is already "no" when the frame asks. The
  // question is recorded all the same.
  recorder.refused.insert("kvbridge:Tessarin_NATIVE:call");
  page->evaluate(
      "var f = document.createElement('iframe'); f.src = 'kvbridge:Tessarin_NATIVE:call';"
      "document.documentElement.appendChild(f);");
  // The first entry is the question for the page that loadHTML showed; the frame's is the second.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return recorder.asked.size() >= 2; }, 10));
  EXPECT_EQ(recorder.asked[1].url, "kvbridge:Tessarin_NATIVE:call");
  EXPECT_EQ(recorder.asked[1].mainDocumentURL, "http://plugins.example.com/index.html");
}

TEST_F(WebKitPageTest, PrivateSchemeNavigationsAreCallsWithTheCallersReferer) {
  auto other = LocalServer::start();
  ASSERT_TRUE(other);
  other->route("/frame.html", testing::htmlReply("<script>location.href = 'callnative://fromFrame/x';</script>"));
  page->handlePrivateScheme("callnative");
  loadHTML("<iframe src='" + other->url("/frame.html") + "'></iframe>");
  // Picks the private calls out of all the questions, as the page and its frame are asked about
  // too. rfind with position 0 can match at the start alone, so it works as a "starts with" test.
  // The list covers the whole test, so the expected sizes go from 1 to 2 to 3.
  auto calls = [&] {
    std::vector<WebRequest> out;
    for (const auto& r : recorder.asked)
      if (r.url.rfind("callnative:", 0) == 0) out.push_back(r);
    return out;
  };
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls().size() == 1; }, 10));
  // A frame of another origin is named by its own origin, not its parent's.
  EXPECT_EQ(calls()[0].url, "callnative://fromFrame/x");
  // The referer is the origin and a slash, without the path /frame.html, while
  // requestingDocumentURL is the origin without the slash.
  EXPECT_EQ(calls()[0].valueForHTTPHeaderField("Referer"), other->baseUrl() + "/");
  EXPECT_EQ(calls()[0].requestingDocumentURL, other->baseUrl());
  EXPECT_EQ(calls()[0].mainDocumentURL, "http://plugins.example.com/index.html");

  // The page's own location change is a call too: no load starts or ends,
  // and the page stays.
  recorder.events.clear();
  page->evaluate("location.href = 'callnative://getMsgList/a?b=1'");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls().size() == 2; }, 10));
  EXPECT_EQ(calls()[1].url, "callnative://getMsgList/a?b=1");
  EXPECT_EQ(calls()[1].valueForHTTPHeaderField("Referer"), "http://plugins.example.com/");
  EXPECT_EQ(calls()[1].requestingDocumentURL, "http://plugins.example.com");
  // The result is not checked: this and the next line let the abandoned navigation settle, so that
  // a late start or failure would be in the list compared below.
  RunLoop::main().runUntil([&] { return !page->isLoading(); }, 10);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"ask callnative://getMsgList/a?b=1"}));
  EXPECT_EQ(page->url(), "http://plugins.example.com/index.html");
  // The frame is part of the first document, so finding it proves that the document was not
  // replaced or reloaded.
  EXPECT_EQ(page->evaluate("document.querySelector('iframe') ? 'still' : 'gone'"), "still");

  // A published object's call after it still names the document shown (the
  // frame's own URI is the call's that never committed), whatever the page
  // makes of document.URL in its own script.
  page->publishObject("Tessarin_NATIVE", {"call"});
  loadHTML("<script>Object.defineProperty(document, 'URL', {get: function () { return 'http://evil.example/'; }});"
           "</script>");
  page->evaluate("location.href = 'callnative://again/1'");
  // The navigation must have been asked about before the object is called, as the test is about a
  // call that follows it.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls().size() == 3; }, 10));
  page->evaluate("Tessarin_NATIVE.call('after')");
  ASSERT_TRUE(recorder.waitForCalls(1));
  // Confirms that the page's override is in force, without which the next check would prove
  // nothing.
  EXPECT_EQ(page->evaluate("document.URL"), "http://evil.example/");
  EXPECT_EQ(recorder.calls[0].frameURL, "http://plugins.example.com/index.html");
}

TEST_F(WebKitPageTest, HistoryGoesBackAndForward) {
  auto cache = std::make_shared<PageCache>();
  // Installed before the loads, which go to a host that is answered from memory here.
  net::URLCache::setSharedURLCache(cache);
  for (const char* url : {"http://plugins.example.com/1.html", "http://plugins.example.com/2.html"}) {
    // Each load has to end before the next begins, so that both become entries of the history.
    int before = recorder.ended;
    page->loadRequest(net::URLRequest(url));
    ASSERT_TRUE(recorder.waitForEnd(before + 1));
  }
  EXPECT_TRUE(page->canGoBack());
  EXPECT_FALSE(page->canGoForward());
  int before = recorder.ended;
  // Going back counts as a load of its own and is reported with an end, so the usual wait works.
  // From the second of two entries it leads to 1.html, with 2.html ahead.
  page->goBack();
  ASSERT_TRUE(recorder.waitForEnd(before + 1));
  EXPECT_EQ(page->url(), "http://plugins.example.com/1.html");
  EXPECT_TRUE(page->canGoForward());
}

TEST_F(WebKitPageTest, FilePagesReadOnlyInsideTheirFolder) {
  std::string root = platform::testing::makeTempFolder("webkit-read-");
  std::filesystem::create_directories(root + "/pkg");
  // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
  // file before the page reads it.
  std::ofstream(root + "/pkg/inside.js") << "var inside = 'yes';";
  std::ofstream(root + "/outside.js") << "var outside = 'yes';";
  std::ofstream(root + "/pkg/index.html")
      << "<script src='inside.js'></script><script src='../outside.js'></script><p>page</p>";
  std::ofstream(root + "/secret.html") << "<p>secret</p>";
  // Access is given to pkg alone: outside.js and secret.html lie one level above it, in the same
  // temporary root.
  page->setReadAccessFolder(root + "/pkg");

  int before = recorder.ended;
  page->loadRequest(net::URLRequest("file://" + root + "/pkg/index.html"));
  ASSERT_TRUE(recorder.waitForEnd(before + 1));
  // The refused script does not make the page fail; it is just missing from it.
  EXPECT_EQ(recorder.events.back(), "finish");
  // typeof can be applied to a name that does not exist. Using the name directly would throw, and
  // evaluate would give an empty text in place of "none".
  EXPECT_EQ(page->evaluate("typeof inside === 'string' ? inside : 'none'"), "yes");
  EXPECT_EQ(page->evaluate("typeof outside === 'string' ? outside : 'none'"), "none");

  before = recorder.ended;
  // Here the page itself lies outside the folder, so the whole load fails, unlike the single
  // script above.
  page->loadRequest(net::URLRequest("file://" + root + "/secret.html"));
  ASSERT_TRUE(recorder.waitForEnd(before + 1));
  EXPECT_EQ(recorder.events.back(), "fail -1102");
  std::filesystem::remove_all(root);
}

TEST_F(WebKitPageTest, SnapshotPaintsThePage) {
  loadHTML(
      "<body style='margin:0'><div style='height:100px;background:linear-gradient(#ff0000,#0000ff)'></div>"
      "<div style='display:flex'><span style='width:50px;height:20px;background:#00ff00'></span></div></body>");
  auto surface = page->snapshot();
  ASSERT_TRUE(surface);
  // The width, stride and data calls below work on image surfaces alone.
  ASSERT_EQ(cairo_surface_get_type(surface.get()), CAIRO_SURFACE_TYPE_IMAGE);
  int width = cairo_image_surface_get_width(surface.get());
  EXPECT_GE(width, 375);
  // Cairo requires a flush before the pixels are read directly, so that pending drawing is in
  // memory.
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  int stride = cairo_image_surface_get_stride(surface.get());
  // The snapshot may have more pixels than the view has points. With a width of 750 the scale is
  // 2, and the point (10, 97) is read at column 20 of row 194.
  double scale = width / 375.0;
  auto pixel = [&](int x, int y) {
    const auto* p = data + static_cast<int>(y * scale) * stride + static_cast<int>(x * scale) * 4;
    // A pixel is one 32-bit word with blue in its lowest byte, so on a little-endian machine blue
    // comes first in memory.
    return std::vector<int>{p[2], p[1], p[0]};  // red, green, blue
  };
  // The gradient covers rows 0 to 99 and the green box rows 100 to 119. At row 2 the colour is
  // about 2.5% of the way to blue, so red is near 249 and blue near 6; row 97 is the reverse. The
  // limits of 200 and 60 leave room for rounding.
  auto top = pixel(10, 2), bottom = pixel(10, 97), green = pixel(10, 110);
  EXPECT_GT(top[0], 200);  // red at the top of the gradient
  EXPECT_LT(top[2], 60);
  EXPECT_GT(bottom[2], 200);  // blue at its end
  EXPECT_GT(green[1], 200);
  EXPECT_LT(green[0], 60);
}

TEST_F(WebKitPageTest, PaintsAtTheRenderersScaleWithTheSameLayout) {
  page->setScale(2);
  loadHTML(
      "<meta name=viewport content='width=device-width'><body style='margin:0'>"
      "<div id=half style='width:50%;height:40px;background:#0000ff'></div><div style='height:2000px'></div></body>");
  // The scale must not change the layout: the page is still 375 wide and half of it is 187.5. Only
  // the number of painted pixels doubles, to 750.
  EXPECT_EQ(page->evaluate("innerWidth + ',' + document.getElementById('half').getBoundingClientRect().width"),
            "375,187.5");
  auto surface = page->snapshot();
  ASSERT_TRUE(surface);
  EXPECT_EQ(cairo_image_surface_get_width(surface.get()), 750);

  // Into a renderer's context at scale 2: the view's bounds in points.
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 1334);
  cairo_t* cr = cairo_create(target);
  // The target has 750 by 1334 pixels, so after this scaling the 375 by 667 points passed to
  // paint() fill it exactly.
  cairo_scale(cr, 2, 2);
  ASSERT_TRUE(page->paint(cr, 375, 667));
  cairo_destroy(cr);
  cairo_surface_flush(target);
  // Takes pixel coordinates, unlike the helper of the test before, so the callers multiply their
  // points by 2.
  auto pixel = [&](int x, int y) {
    const unsigned char* p = cairo_image_surface_get_data(target) + y * cairo_image_surface_get_stride(target) + x * 4;
    return std::vector<int>{p[2], p[1], p[0]};
  };
  // The box ends at 187.5 points, so 180 lies inside it and 200 beyond it; row 20 is in the middle
  // of its 40 points.
  EXPECT_EQ(pixel(2 * 180, 2 * 20), (std::vector<int>{0, 0, 255}));  // inside the half box
  EXPECT_EQ(pixel(2 * 200, 2 * 20), (std::vector<int>{255, 255, 255}));  // right of it
  // This surface came straight from cairo and has to be released by hand; the snapshot is held by
  // an owning pointer.
  cairo_surface_destroy(target);

  auto [width, height] = page->contentSize();
  EXPECT_EQ(width, 375);
  // The sum of the two blocks, 40 and 2000, in points and not in pixels.
  EXPECT_EQ(height, 2040);
  // Content of 2040 points in a view of 667 can scroll by up to 1373, so 300 is reached without
  // being cut.
  page->scrollTo(0, 300);
  EXPECT_EQ(page->scrollOffset(), (std::pair<double, double>{0, 300}));
}

}  // namespace
}  // namespace platform::web
