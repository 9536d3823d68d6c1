/*
 * Drives the plug-in bridge end to end: a local server delivers a page with cordova.js, the page
 * calls a native plug-in, and the answers are read back from the page. SetUp() prepares server,
 * window and web view; each test then calls open(), which attaches a bridge and waits for the page
 * to be ready, before it uses call(). The page logs what it receives in window.events, and the
 * tests compare that log. The plug-in last made by the registry is kept in the fixture, so a test
 * can tell whether native code was reached at all.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/web/plugins/PluginBridge.h"
#include "standin/servers/LocalServer.h"
#include "testing/support/PlatformTest.h"

namespace platform::web::plugins {
namespace {

using standin::LocalServer;
using standin::Reply;

// A plug-in for the page: "echo" answers its arguments, "twice" answers two
// times on one kept callback, "fail" answers status 9.
class EchoPlugin : public Plugin {
 public:
  int calls = 0;
  bool initialised = false;
  // The actions capture this without owning it, which holds because the map that stores them
  // belongs to the plug-in itself.
  EchoPlugin() {
    registerAction("echo", [this](const InvokedCommand& c) {
      ++calls;
      commandDelegate()->sendPluginResult(PluginResult::resultWithStatus(CommandStatus::Ok, c.arguments), c.callbackId);
    });
    registerAction("twice", [this](const InvokedCommand& c) {
      auto first = PluginResult::resultWithStatus(CommandStatus::Ok, std::string("one"));
      // Without this the page would drop the callback after "one", and the second answer would
      // have nowhere to go.
      first.setKeepCallback(true);
      commandDelegate()->sendPluginResult(first, c.callbackId);
      // The text ends in U+2028 to exercise the escaping in argumentsAsJSON().
      commandDelegate()->sendPluginResult(PluginResult::resultWithStatus(CommandStatus::Ok, std::string("two\u2028")),
                                          c.callbackId);
    });
    registerAction("fail", [this](const InvokedCommand& c) {
      commandDelegate()->sendPluginResult(
          PluginResult::resultWithStatus(CommandStatus::Error, Json{{"code", "E1"}, {"message", "出错了"}}), c.callbackId);
    });
  }
  void pluginInitialize() override { initialised = true; }
};

// window.call exists only once deviceready has fired, so nothing may be called before that event
// is in the log.
constexpr const char* kPage = R"(<!DOCTYPE html><html><head><script src="/www/cordova.js"></script></head><body>
<script>
window.events = [];
document.addEventListener('deviceready', function () {
  window.events.push('deviceready');
  window.call = function (service, action, args) {
    cordova.exec(function (m) { window.events.push('ok ' + JSON.stringify(m)); },
                 function (e) { window.events.push('error ' + JSON.stringify(e)); }, service, action, args);
  };
}, false);
</script></body></html>)";

class PluginBridgeTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // TearDown() still runs after a skip here, which is why it checks for a null server.
    if (!std::filesystem::exists(CORDOVA_JS)) GTEST_SKIP() << "cordova.js is fetched by scripts/web-fixtures";
    server = LocalServer::start();
    ASSERT_TRUE(server);
    server->route("/www/cordova.js", Reply::file(CORDOVA_JS, "application/javascript"));
    server->route("/www/page.html", Reply::bytes(kPage, "text/html; charset=utf-8"));
    // The factory records each instance it makes. A null made therefore means no plug-in was
    // created, and a second creation would replace the first.
    ClassRegistry::registerClass<Plugin>("EchoPlugin", std::function<std::shared_ptr<Plugin>()>([this] {
                                           made = std::make_shared<EchoPlugin>();
                                           return made;
                                         }));
    window = ui::Window::initWithFrame(ui::Rect(0, 0, 375, 667));
    host = ui::ViewController::create();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    webView = WebView::initWithFrame(ui::Rect(0, 0, 375, 667));
    host->view()->addSubview(webView);
  }
  void TearDown() override {
    bridge.reset();
    webView.reset();
    if (server) server->stop();
    PlatformTest::TearDown();
  }
  void open(const std::string& host, std::vector<std::string> trusted = {"127.0.0.1"},
            const std::string& path = "/www/page.html") {
    // The bridge is attached before the load starts, so it is the delegate for the page's very
    // first navigation. The member keeps it alive, as the web view holds it only weakly.
    bridge = PluginBridge::attach(webView, this->host, {{{"Echo", "EchoPlugin"}}, std::move(trusted)});
    const std::string url = "http://" + host + ":" + std::to_string(server->port()) + path;
    webView->loadRequest(net::URLRequest::requestWithURL(url));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return events().find("deviceready") != std::string::npos; }, 10));
  }
  std::string events() { return webView->stringByEvaluatingJavaScriptFromString("JSON.stringify(window.events)"); }
  // Calls the plug-in from the page and waits until `count` events are there.
  std::string call(const std::string& service, const std::string& action, const std::string& args, std::size_t count) {
    // The arguments are pasted in as script source, so any JavaScript literal will do, single
    // quotes included.
    webView->stringByEvaluatingJavaScriptFromString("call('" + service + "', '" + action + "', " + args + ")");
    // The count includes "deviceready": 2 means one answer has arrived. On a timeout the log is
    // returned as it stands, and the caller's comparison fails and shows it.
    RunLoop::main().runUntil(
        [&] { return Json::parse(events(), nullptr, false).size() >= count; }, 5);
    return events();
  }

  std::unique_ptr<LocalServer> server;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> host;
  std::shared_ptr<WebView> webView;
  std::shared_ptr<PluginBridge> bridge;
  std::shared_ptr<EchoPlugin> made;
};

TEST_F(PluginBridgeTest, ThePageReachesAPluginByServiceAndActionAndGetsItsAnswer) {
  open("127.0.0.1");
  // The quotes are escaped because the message is stringified once by the page's callback and
  // again with the whole log.
  EXPECT_EQ(call("Echo", "echo", R"(['甲', {"b": 1}])", 2),
            R"(["deviceready","ok [\"甲\",{\"b\":1}]"])");
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->initialised);
  EXPECT_EQ(made->viewController(), host);
  call("Echo", "echo", "[]", 3);
  // Had the second call made a new plug-in, made would point to it and its count would be 1.
  EXPECT_EQ(made->calls, 2);  // one plug-in for the page
}

TEST_F(PluginBridgeTest, KeptCallbacksAnswerAgainAndErrorsReachTheErrorCallback) {
  open("127.0.0.1");
  // The line separator arrives as the character itself.
  EXPECT_EQ(call("Echo", "twice", "[]", 3), std::string(R"(["deviceready","ok \"one\"","ok \"two)") + "\u2028" + R"(\""])");
  // Four events: deviceready, the two answers of "twice", and this error.
  const auto after = call("Echo", "fail", "[]", 4);
  EXPECT_NE(after.find(R"(error {\"code\":\"E1\",\"message\":\"出错了\"})"), std::string::npos) << after;
}

TEST_F(PluginBridgeTest, UnknownServicesAndActionsAreRefusedWithTheirStatus) {
  open("127.0.0.1");
  // "Nobody" is not in the configuration, so the lookup fails before any plug-in is made.
  const auto seen = call("Nobody", "echo", "[]", 2);
  EXPECT_NE(seen.find("error \\\"Class not found\\\""), std::string::npos) << seen;
  // Here the service is known and its plug-in is created; only the action lookup fails.
  const auto action = call("Echo", "nothing", "[]", 3);
  EXPECT_NE(action.find("error \\\"Invalid action\\\""), std::string::npos) << action;
}

TEST_F(PluginBridgeTest, APageOffTheApplicationsHostsGetsTheFixedErrorAndNothingRuns) {
  open("localhost");  // the same server under another name
  const auto seen = call("Echo", "echo", "[1]", 2);
  EXPECT_NE(seen.find(PluginBridge::kUntrustedPageMessage), std::string::npos) << seen;
  // The refusal comes before the plug-in lookup, so the factory never ran.
  EXPECT_FALSE(made);
  // Refused commands are counted as well.
  EXPECT_GE(bridge->commandsSeen(), 1);
}

TEST_F(PluginBridgeTest, APageRedirectedOffTheApplicationsHostsIsJudgedWhereItLandedNotWhereItStarted) {
  // The start address is on a trusted host and answers 302 to the same page under another name.
  server->route("/www/start", Reply::redirect("http://localhost:" + std::to_string(server->port()) + "/www/page.html"));
  open("127.0.0.1", {"127.0.0.1"}, "/www/start");
  // The request still names the start address, whose host is on the list; judging by it would let
  // the command through.
  EXPECT_EQ(webView->request().url, server->url("/www/start"));
  const auto seen = call("Echo", "echo", "[1]", 2);
  EXPECT_NE(seen.find(PluginBridge::kUntrustedPageMessage), std::string::npos) << seen;
  EXPECT_FALSE(made);
}

}  // namespace
}  // namespace platform::web::plugins
