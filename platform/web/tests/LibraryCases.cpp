/*
 * Runs table rows of page scripts against one library at a time and compares what they log. SetUp
 * starts the local server with its /api routes and a web view whose delegate counts finished and
 * failed loads. For a row meant for the current library, check calls run, which loads a fresh
 * page, evaluates the script, lets page time pass and joins the page's log with " | ". Server and
 * view are shared by the rows of a test, while page globals last for one row.
 */
#include "platform/web/tests/LibraryCases.h"

#include <cctype>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Types.h"

namespace platform::web::testing {
namespace {

using standin::RecordedRequest;
using standin::Reply;

// Zepto's modules beyond its default build, in the order they need each other.
const char* kZeptoModules[] = {"selector", "callbacks", "deferred", "data", "fx", "fx_methods"};

// What the page sent: method, query, the body's type and the body.
Reply echo(const RecordedRequest& r) {
  Json out = {{"method", r.method}, {"query", r.query}, {"type", r.header("Content-Type")}, {"body", r.body},
              {"requested", r.header("X-Requested-With")}};
  return Reply::json(out.dump());
}

}  // namespace

std::string libraryCaseName(const ::testing::TestParamInfo<WebLibrary>& info) {
  return standin::WebFixtureServer::identifier(info.param);
}

void LibraryCasesTest::SetUp() {
  PlatformTest::SetUp();
  server = standin::LocalServer::start();
  ASSERT_TRUE(server);
  fixtures = std::make_unique<standin::WebFixtureServer>(*server);
  if (!fixtures->available()) GTEST_SKIP() << standin::WebFixtureServer::skipReason();
  server->handle("/api/echo", echo);
  server->route("/api/text", Reply::text("plain words"));
  server->route("/api/json", Reply::json(R"({"name":"张三","items":[1,2,3]})"));
  server->route("/api/html", Reply::bytes("<b id=\"loaded\">loaded</b> part", "text/html; charset=utf-8"));
  server->route("/api/missing", Reply::statusOnly(404));
  server->route("/api/script.js", Reply::bytes("window.scriptRan = (window.scriptRan || 0) + 1;", "application/javascript"));
  server->handle("/api/jsonp", [](const RecordedRequest& r) {
    std::string callback = r.queryValue("callback");
    // The name is copied into the reply as the function to call, so one with other characters gets
    // a 400.
    for (char c : callback)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '.') return Reply::statusOnly(400);
    return Reply::bytes(callback + "({\"ok\":true,\"q\":\"" + r.queryValue("q") + "\"});", "application/javascript");
  });
  view = WebView::initWithFrame(ui::Rect(0, 0, 320, 480));
  view->setDelegate(delegate);
}

// Also runs after a skipped SetUp, when view is still null. The view goes before the server it
// loads from, and fixtures before the server it was built on.
void LibraryCasesTest::TearDown() {
  view.reset();
  fixtures.reset();
  server.reset();
  PlatformTest::TearDown();
}

unsigned LibraryCasesTest::libraryBit() const {
  switch (GetParam()) {
    case WebLibrary::JQuery1: return kJQuery1;
    case WebLibrary::JQuery3: return kJQuery3;
    case WebLibrary::Zepto: return kZepto;
  }
  return 0;
}

void LibraryCasesTest::load(const std::string& html) {
  std::string head = "<script src=\"" + fixtures->scriptUrl(GetParam()) + "\"></script>";
  if (GetParam() == WebLibrary::Zepto)
    for (const char* module : kZeptoModules)
      head += "<script src=\"" + server->url("/lib/zepto-1.2.0/src/" + std::string(module) + ".js") + "\"></script>";
  // Placed after the library and ahead of the body, so that scripts in the snippet can already
  // call out.
  head += "<script>var log = []; function out() { log.push(Array.prototype.join.call(arguments, ' ')); }</script>";
  // Taken before the load, because the counters run on from row to row; a failed load ends the
  // wait too.
  int before = delegate->finished + delegate->failed;
  log::setEnabled("web", true);
  log::Capture capture;
  view->loadHTMLString("<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + head + "</head><body>" + html +
                           "</body></html>",
                       server->url("/page/index.html"));
  RunLoop::main().runUntil([&] { return delegate->finished + delegate->failed > before; }, 10.0);
  // The library and its modules start without an exception.
  for (const auto& line : capture.lines()) EXPECT_EQ(line.find("script exception"), std::string::npos) << line;
}

void LibraryCasesTest::settle(double seconds) {
  // The default 2 s makes 120 steps. Each waits up to 5 s for $.active, the library's count of
  // open requests, to reach 0 before the clock moves on.
  const int frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    RunLoop::main().runUntil([&] { return eval("window.$ && $.active || 0") == "0"; }, 5.0);
    RunLoop::main().advance(1.0 / 60);
  }
  RunLoop::main().runUntilIdle();
}

std::string LibraryCasesTest::run(const LibraryRow& row) {
  load(row.html);
  // The script goes in as a JSON string literal and through an indirect eval, so its variables are
  // globals. An exception becomes a "threw" entry in the log, which then shows up in the
  // comparison.
  eval("(function () { var r; try { r = (0, eval)(" + Json(std::string(row.script)).dump() +
       "); } catch (e) { r = 'threw ' + e; } if (r !== undefined && r !== null && r !== '') log.push(String(r)); })()");
  settle();
  return eval("log.join(' | ')");
}

void LibraryCasesTest::check(const std::vector<LibraryRow>& rows) {
  for (const auto& r : rows) {
    // A row for kJQuery (1 | 2 = 3) is skipped under Zepto, as 3 & 4 is 0.
    if (!(r.libraries & libraryBit())) continue;
    std::string expected = GetParam() == WebLibrary::Zepto && r.zepto ? r.zepto : r.expected;
    expected = text::replaceAll(expected, "http://127.0.0.1:PORT", server->baseUrl());
    EXPECT_EQ(run(r), expected) << r.html << "\n" << r.script;
  }
}

}  // namespace platform::web::testing
