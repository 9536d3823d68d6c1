// Pages written with the page libraries of the platform's era reach native
// commands: a click handler bound with jQuery (or Zepto) calls
// Tessarin_NATIVE.call, and the answer comes back through adapter.callback.
// The libraries come from the local server (scripts/web-fixtures fetches them).
#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "hybrid-framework/bridge/KVInterface.h"
#include "platform/foundation/RunLoop.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/WebFixtureServer.h"
#include "testing/support/PlatformTest.h"

using platform::Json;
using standin::LocalServer;
using standin::WebFixtureServer;
using standin::WebLibrary;

namespace {

// The parameter is the page library to load, so the same page and the same expectations run once
// per library.
class PageLibraryBridgeTest : public platform::testing::PlatformTest,
                              public ::testing::WithParamInterface<WebLibrary> {};

TEST_P(PageLibraryBridgeTest, ALibraryClickHandlerCallsNativeAndGetsTheAnswer) {
  auto server = LocalServer::start();
  ASSERT_TRUE(server);
  WebFixtureServer fixtures(*server);
  // Without the library files the page could not bind its handler, so the test is skipped rather
  // than failed.
  if (!fixtures.available()) GTEST_SKIP() << WebFixtureServer::skipReason();
  std::vector<std::string> received;
  KVInterface::addAction("echo", [&](KVInterface&, const Json& args, const KVCommandCallback& cb) {
    received.push_back(args.dump());
    // The answer is itself JSON, {"echo":"签名"}, which the page parses again; the text therefore
    // has to survive encoding in both directions. The handler reads args[0], so the page must send
    // at least one argument.
    cb("{\"echo\":" + args[0].dump() + "}", 0);
  });
  auto view = KVHybridWebView::initWithFrame({{0, 0}, {320, 480}});
  view->loadHTMLString(
      "<html><head><script src=\"" + fixtures.scriptUrl(GetParam()) + "\"></script><script>"
      "var answers = [];"
      "var adapter = { callback: function (id, flag, result) { answers.push([id, flag, JSON.parse(result).echo]); } };"
      "$(function () { $('#send').on('click', function () {"
      "  Tessarin_NATIVE.call(JSON.stringify({action: 'echo', arguments: [$(this).data('what')],"
      "    callback: 'cb' + answers.length})); }); });"
      "</script></head><body><button id='send' data-what='签名'>send</button></body></html>",
      server->url("/plugin/index.html"));
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !view->loading(); }));
  // The click handler is bound in the library's ready callback, which may run after loading has
  // ended; a click before that would go unheard.
  platform::RunLoop::main().runUntilIdle();

  // A tap on the button, then the library's own trigger.
  view->stringByEvaluatingJavaScriptFromString("document.getElementById('send').click()");
  // The page names its callback after the number of answers so far. The first answer has to arrive
  // before the second click, or both calls would use "cb0" instead of "cb0" and "cb1".
  platform::RunLoop::main().runUntilIdle();
  view->stringByEvaluatingJavaScriptFromString("$('#send').trigger('click')");
  platform::RunLoop::main().runUntilIdle();
  // Both kinds of click must send the button's data-what text once each.
  EXPECT_EQ(received, (std::vector<std::string>{R"(["签名"])", R"(["签名"])"}));
  EXPECT_EQ(Json::parse(view->stringByEvaluatingJavaScriptFromString("JSON.stringify(answers)")),
            Json::parse(R"([["cb0", 1, "签名"], ["cb1", 1, "签名"]])"));
}

INSTANTIATE_TEST_SUITE_P(Libraries, PageLibraryBridgeTest,
                         ::testing::Values(WebLibrary::JQuery1, WebLibrary::JQuery3, WebLibrary::Zepto),
                         [](const ::testing::TestParamInfo<WebLibrary>& info) {
                           // Puts the library's identifier in the test name in place of a bare
                           // index, so a failure shows which library it concerns.
                           return WebFixtureServer::identifier(info.param);
                         });

}  // namespace
