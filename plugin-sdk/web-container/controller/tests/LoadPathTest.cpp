// How the web container loads a plug-in page: the cache by the plug-in's
// mode, the first request (2G, time-outs, the login form) and the load results.
#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "offline-cache/manager/JQCacheManager.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "standin/servers/LoginFormServer.h"
#include "standin/servers/OfflineCacheServer.h"
#include "standin/servers/PluginCacheServer.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;
using standin::LoginFormServer;
using standin::OfflineCacheServer;
using standin::PluginCacheServer;
using standin::PluginRelease;
using standin::VmrContainerHarness;

namespace {

standin::Reply htmlPage(const std::string& body) {
  auto reply = standin::Reply::text(VmrContainerHarness::pageHtml(body));
  reply.contentType = "text/html; charset=utf-8";
  return reply;
}

class LoadPathTest : public vmr::testing::VmrContainerTest {
 protected:
  void SetUp() override {
    VmrContainerTest::SetUp();
    JQCacheManager::share()->openLog(false);
    KVInterface_HybridCache::initCache("agent-app", "1.0.0", "k3y-of-the-cache");
    plugins = std::make_unique<PluginCacheServer>(
        *server, standin::SdkServer::actionPath("prd", "getNewWebCacheManifest"));
    offline = std::make_unique<OfflineCacheServer>(*server, "/offline");
  }
  void TearDown() override {
    plugins.reset();
    offline.reset();
    VmrContainerTest::TearDown();
  }

  // The plug-in "p1" on the plug-in cache's site, its page the harness's.
  void publishPlugin() {
    PluginRelease release;
    release.pluginId = "p1";
    release.version = 3;
    release.files["/index.html"] = {VmrContainerHarness::pageHtml("<script src=\"js/app.js\"></script>")};
    release.files["/js/app.js"] = {"window.from = 'plugin v3';"};
    plugins->publish(release);
    page->item()->pluginUid = "p1";
    page->item()->h5BaseUrl = plugins->siteUrl("p1");
    page->item()->url = plugins->siteUrl("p1") + "/index.html";
  }
  // The web root "offline1" of the offline web cache, its page the harness's.
  void publishOffline() {
    offline->publish({{"index.html", VmrContainerHarness::pageHtml("<script src=\"js/app.js\"></script>")},
                      {"js/app.js", "window.from = 'offline';"}});
    page->item()->pluginUid = "offline1";
    page->item()->h5BaseUrl = offline->domain();
    page->item()->url = offline->domain() + "/index.html";
  }
  std::size_t getsUnder(const std::string& prefix) {
    std::size_t count = 0;
    for (const auto& request : server->requests())
      if (request.method == "GET" && request.path.rfind(prefix, 0) == 0) ++count;
    return count;
  }

  std::unique_ptr<PluginCacheServer> plugins;
  std::unique_ptr<OfflineCacheServer> offline;
};

TEST_F(LoadPathTest, TheModeChoosesTheCache) {
  struct Case {
    const char* mode;
    bool offlineCache;
    bool pluginCache;
  } cases[] = {
      {"n", false, false}, {"N", false, false}, {"y", true, false},   {"Y", true, false},
      {"YZIP", false, true}, {"", false, true},  {"yzip", false, true}, {"x", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    page = std::make_unique<VmrContainerHarness>(*server);
    if (c.offlineCache) publishOffline(); else publishPlugin();
    page->item()->h5Cacheable = c.mode;
    const auto versionFiles = offline->requestsTo("webVersion.json");
    const auto versionRequests = plugins->versionRequests().size();
    ASSERT_TRUE(page->open());
    EXPECT_EQ(offline->requestsTo("webVersion.json") - versionFiles, c.offlineCache ? 1u : 0u);
    EXPECT_EQ(plugins->versionRequests().size() - versionRequests, c.pluginCache ? 1u : 0u);
    EXPECT_EQ(page->evaluate("window.from"), c.offlineCache ? "offline" : "plugin v3");
    page->controller()->navigateCloseAction();
    platform::RunLoop::main().runUntilIdle();
  }
}

TEST_F(LoadPathTest, InstalledPluginFilesAreServedWithoutTheServer) {
  publishPlugin();
  bool downloaded = false;
  ASSERT_TRUE(KVInterface_HybridCache::downloadPluginCacheFile(
      plugins->manifestUrl(), "p1", [&](const std::optional<Json>&, KVWebCacheResult result) {
        if (result == KVWebCacheResult::KVWEBCACHERESULT_SUCCESS || result == KVWebCacheResult::KVWEBCACHERESULT_FAILED)
          platform::RunLoop::main().post([&] { downloaded = true; });
      }));
  ASSERT_TRUE(waitFor([&] { return downloaded; }));
  for (const char* mode : {"YZIP", ""}) {
    SCOPED_TRACE(mode);
    page = std::make_unique<VmrContainerHarness>(*server);
    publishPlugin();
    page->item()->h5Cacheable = mode;
    server->clearRequests();
    ASSERT_TRUE(page->open());
    EXPECT_EQ(page->evaluate("window.from"), "plugin v3");
    EXPECT_EQ(getsUnder("/site/"), 0u) << "no file request";
    EXPECT_EQ(server->requestsTo(standin::SdkServer::actionPath("prd", "getNewWebCacheManifest")).size(), 1u)
        << "the version request only";
    page->controller()->navigateCloseAction();
    platform::RunLoop::main().runUntilIdle();
  }
}

TEST_F(LoadPathTest, OfflineFilesOnTheDeviceAreServedWithoutTheServer) {
  publishOffline();
  page->item()->h5Cacheable = "Y";
  ASSERT_TRUE(page->open());
  page->controller()->navigateCloseAction();
  platform::RunLoop::main().runUntilIdle();

  server->clearRequests();
  page = std::make_unique<VmrContainerHarness>(*server);
  publishOffline();
  page->item()->h5Cacheable = "Y";
  ASSERT_TRUE(page->open());
  EXPECT_EQ(page->evaluate("window.from"), "offline");
  EXPECT_EQ(offline->requestsTo("index.html") + offline->requestsTo("js/app.js"), 0u);
  EXPECT_EQ(plugins->versionRequests().size(), 0u);
}

TEST_F(LoadPathTest, AnEmptyBaseUrlLoadsDirectly) {
  page->item()->h5Cacheable = "";
  page->item()->h5BaseUrl = "";
  ASSERT_TRUE(page->open());
  EXPECT_TRUE(plugins->versionRequests().empty());
  EXPECT_EQ(server->requestsTo(VmrContainerHarness::kPagePath).size(), 1u);
}

TEST_F(LoadPathTest, TheStartUrlByConnection) {
  struct Case {
    const char* radio;
    bool badUrlSet;
    const char* expectedPath;
    double timeout;
  } cases[] = {
      {platform::radio::kEdge, true, "/bad.html", 30},
      {platform::radio::kGPRS, false, "/start.html", 30},
      {platform::radio::kLTE, true, "/start.html", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radio);
    auto profile = platform::DeviceProfile::current();
    profile.reachability = platform::DeviceProfile::Reachability::Cellular;
    profile.radioAccessTechnology = c.radio;
    useDevice(profile);
    page = std::make_unique<VmrContainerHarness>(*server);
    server->route("/start.html", htmlPage("start"));
    server->route("/bad.html", htmlPage("bad"));
    page->item()->url = server->url("/start.html") + " \n";
    page->item()->url4BadNetWork = c.badUrlSet ? server->url("/bad.html") : "";
    server->clearRequests();
    ASSERT_TRUE(page->open());
    EXPECT_EQ(server->requestsTo(c.expectedPath).size(), 1u);
    EXPECT_EQ(page->controller()->firstRequest().url, server->url(c.expectedPath)) << "trimmed";
    EXPECT_EQ(page->controller()->firstRequest().timeoutInterval, c.timeout);
    page->controller()->navigateCloseAction();
    platform::RunLoop::main().runUntilIdle();
  }
}

class LoginFormTest : public LoadPathTest {
 protected:
  void SetUp() override {
    LoadPathTest::SetUp();
    login = std::make_unique<LoginFormServer>(*server, "/plugin/start.html", VmrContainerHarness::pageHtml(""));
    page->item()->url = login->url();
    auto lib = VelmoraLib::share();
    lib->loginInfo()->ssoTicket = "TICKET-1";
    lib->loginInfo()->sessionSecret = "secret";
    lib->appInfo()->appId = "app_1";
    VmrGlobalVar::sharedVmrGlobalVar()->setVelMoraSdkVersion("3.2.0");
  }
  std::unique_ptr<LoginFormServer> login;
};

TEST_F(LoginFormTest, TheFormGoesOutInOrderWithItsExactLength) {
  page->item()->needLogin = "h";
  VelmoraLib::share()->loginInfo()->ssoTicket = "票据 a&b=c";
  platform::log::setEnabled(VmrGlobalVar::kLogComponent, true);
  platform::log::Capture log;
  ASSERT_TRUE(page->open());
  ASSERT_EQ(login->received().size(), 1u);
  const auto form = login->received()[0];
  EXPECT_EQ(form.method, "POST");
  EXPECT_EQ(form.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(form.contentLength, std::to_string(form.body.size()));
  EXPECT_EQ(form.fieldNames, (std::vector<std::string>{"SSOTicket", "SHA1Value", "timestamp", "deviceId", "deviceType",
                                                        "osVersion", "velMoraSdkVersion", "appId", "appVersion"}));
  EXPECT_EQ(form.fields[0].second, "票据 a&b=c");
  EXPECT_EQ(form.fields[1].second.size(), 28u) << "a Base64 HMAC-SHA1";
  EXPECT_EQ(form.fields[5].second, "9.3");
  EXPECT_EQ(form.fields[6].second, "3.2.0");
  EXPECT_EQ(form.fields[7].second, "app_1");
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find("TICKET"), std::string::npos) << line;
    EXPECT_EQ(line.find(form.fields[1].second), std::string::npos) << line;
  }
}

TEST_F(LoginFormTest, WhenTheFormIsSentOrNot) {
  struct Case {
    const char* what;
    const char* needLogin;
    const char* ticket;
    const char* secret;
    bool trustedHost;
    const char* method;
    const char* signature;  // "any" for a signature present
  } cases[] = {
      {"needLogin Y", "Y", "T", "s", true, "POST", "any"},
      {"no session secret", "y", "T", "", true, "POST", ""},
      {"needLogin N", "N", "T", "s", true, "GET", nullptr},
      {"needLogin empty", "", "T", "s", true, "GET", nullptr},
      {"an empty ticket", "Y", "", "s", true, "GET", nullptr},
      {"an untrusted start host", "Y", "T", "s", false, "GET", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page = std::make_unique<VmrContainerHarness>(*server);
    page->item()->url = login->url();
    page->item()->needLogin = c.needLogin;
    if (!c.trustedHost) page->item()->h5BaseUrl = "http://elsewhere.example.com/plugin";
    VelmoraLib::share()->loginInfo()->ssoTicket = c.ticket;
    VelmoraLib::share()->loginInfo()->sessionSecret = c.secret;
    const auto before = login->received().size();
    ASSERT_TRUE(page->open());
    ASSERT_EQ(login->received().size(), before + 1);
    const auto form = login->received().back();
    EXPECT_EQ(form.method, c.method);
    if (c.signature) {
      ASSERT_GE(form.fields.size(), 2u);
      EXPECT_EQ(form.fields[1].first, "SHA1Value");
      if (std::string(c.signature) == "any")
        EXPECT_FALSE(form.fields[1].second.empty());
      else
        EXPECT_EQ(form.fields[1].second, c.signature);
    } else {
      EXPECT_TRUE(form.body.empty());
    }
    page->controller()->navigateCloseAction();
    platform::RunLoop::main().runUntilIdle();
  }
}

// The load results, as the page view reports them.
TEST_F(LoadPathTest, LoadFailuresByCode) {
  ASSERT_TRUE(page->open());
  auto controller = page->controller();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  struct Case {
    int code;
    bool loadingViewStays;
    bool retryFloat;
    bool failurePage;
  } cases[] = {
      {-1001, true, true, false}, {-999, false, false, false}, {-1009, false, false, true},
      {-1202, false, false, true}, {-1004, false, false, true}, {-1005, false, false, true},
      {-1003, false, false, true}, {-1011, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    VmrLoadingGameView::clearLoadingGameObjects();
    VmrLoadingGameView::showLoadingGameViewOnView(controller->hybidWebView(), true);
    controller->didFailLoadWithError(*controller->hybidWebView(), platform::net::NetError::make(c.code, "", ""));
    auto loading = state->loadingGameView();
    EXPECT_EQ(static_cast<bool>(loading), c.loadingViewStays);
    EXPECT_EQ(loading && loading->networkTimeoutButton(), c.retryFloat);
    EXPECT_EQ(static_cast<bool>(controller->networkAnomalyView()), c.failurePage);
  }
}

TEST_F(LoadPathTest, OfflineTheFailurePageRetriesOnlyWithANetwork) {
  auto profile = platform::DeviceProfile::current();
  profile.reachability = platform::DeviceProfile::Reachability::None;
  useDevice(profile);
  page->open();
  auto controller = page->controller();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(waitFor([&] { return !controller->hybidWebView()->loading(); }));
  auto failure = controller->networkAnomalyView();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->superview(), controller->view());
  EXPECT_EQ(controller->view()->subviews().back(), controller->closeBTN()) << "the close button stays in front";
  std::shared_ptr<platform::ui::Button> retry;
  for (const auto& subview : failure->subviews())
    if (!retry) retry = platform::ui::viewCast<platform::ui::Button>(subview);
  ASSERT_TRUE(retry);

  server->clearRequests();
  retry->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  EXPECT_EQ(controller->networkAnomalyView(), failure) << "no network: nothing happens";

  profile.reachability = platform::DeviceProfile::Reachability::WiFi;
  useDevice(profile);
  retry->sendActionsForControlEvents(platform::ui::control_event::kTouchDown);
  EXPECT_EQ(retry->backgroundColor(), platform::ui::Color::rgb255(255, 216, 166));
  retry->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  EXPECT_FALSE(controller->networkAnomalyView());
  ASSERT_TRUE(waitFor([&] { return !controller->hybidWebView()->loading(); }));
  EXPECT_EQ(server->requestsTo(VmrContainerHarness::kPagePath).size(), 1u);
  EXPECT_EQ(page->evaluate("typeof recorded"), "object");
}

}  // namespace
