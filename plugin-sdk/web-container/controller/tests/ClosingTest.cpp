// What a plug-in page may navigate to, how it closes and what follows, the
// container's own page scripts, the voice panel and the user agent.
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/web-container/controller/VmrVoicePanel.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;
using standin::VmrContainerHarness;

namespace {

// The plug-in center, counting what the container asks of its opener.
class CountingOpener : public VmrPluginCenter {
 public:
  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool isNeedBackLogin) override {
    if (countOpens) {
      reopened.push_back(item);
      reopenNeedsLogin = isNeedBackLogin;
      return;
    }
    VmrPluginCenter::openWebViewWithPluginModel(item, isNeedBackLogin);
  }
  void closePluginView() override {
    ++closes;
    VmrPluginCenter::closePluginView();
  }
  void requestOneSpecialPluginContent(int, const std::string& pluginId) override { refreshed.push_back(pluginId); }

  bool countOpens = false;
  std::vector<std::shared_ptr<VmrPluginListItem>> reopened;
  bool reopenNeedsLogin = false;
  int closes = 0;
  std::vector<std::string> refreshed;
};

class Host : public OnVelmoraBusinessDelegate, public OnVelmoraUIChangeDelegate {
 public:
  void onBackToLogin() override { ++logins; }
  bool respondsToOnBackToLogin() const override { return true; }
  void onOpenPluginView() override { ++opened; }
  void onClosePluginView() override { ++closed; }
  void onCloseVoicePluginView() override { ++voiceClosed; }
  int logins = 0, opened = 0, closed = 0, voiceClosed = 0;
};

class ClosingTest : public vmr::testing::VmrContainerTest {
 protected:
  void SetUp() override {
    VmrContainerTest::SetUp();
    host = std::make_shared<Host>();
    VelmoraLib::share()->setDelegate(host);
  }
  // Opens the page with the counting opener in place.
  bool openPage() {
    if (!page->open()) return false;
    VmrPluginCenterSeam::install(opener);
    opener->countOpens = true;
    return true;
  }
  bool closed() {
    return waitFor([&] { return !page->controller()->presentingViewController() && opener->closes > 0; });
  }

  std::shared_ptr<Host> host;
  std::shared_ptr<CountingOpener> opener = std::make_shared<CountingOpener>();
};

TEST_F(ClosingTest, SchemesAndCloseTypesWithTheirFollowUps) {
  struct Case {
    const char* what;
    std::function<void(VmrContainerHarness&)> act;
    bool dataCleared;
    int logins;
    bool reopened;
  } cases[] = {
      {"the close button", [](VmrContainerHarness& p) { p.controller()->closeBTN()->sendActionsForControlEvents(
                                                            platform::ui::control_event::kTouchUpInside); },
       true, 0, false},
      {"closeNativeWebview", [](VmrContainerHarness& p) { p.callnativeURL("callnative://closeNativeWebview/"); },
       true, 0, false},
      {"a redirect to the native plug-in", [](VmrContainerHarness& p) {
         p.callnativeURL("redirecttosdknativeplugin://anything", VmrContainerHarness::Via::Location); },
       false, 0, true},
      {"close type 0", [](VmrContainerHarness& p) { p.controller()->navigateCloseActionWithType(VmrCloseType::BackToLogin); },
       false, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page = std::make_unique<VmrContainerHarness>(*server);
    opener = std::make_shared<CountingOpener>();
    *host = Host();
    ASSERT_TRUE(openPage());
    auto item = VmrGlobalVar::sharedVmrGlobalVar()->pluginListItem();
    ASSERT_TRUE(item);
    c.act(*page);
    ASSERT_TRUE(closed());
    auto state = VmrGlobalVar::sharedVmrGlobalVar();
    EXPECT_EQ(!state->webViewController() && !state->pluginListItem(), c.dataCleared);
    EXPECT_EQ(opener->closes, 1);
    EXPECT_EQ(host->logins, c.logins);
    EXPECT_EQ(host->closed, 1);
    ASSERT_EQ(opener->reopened.size(), c.reopened ? 1u : 0u);
    if (c.reopened) {
      EXPECT_EQ(opener->reopened[0], item) << "the current catalogue item";
      EXPECT_TRUE(opener->reopenNeedsLogin);
    }
    EXPECT_TRUE(page->recorded().empty()) << "nothing reported to the page";
  }
}

TEST_F(ClosingTest, TheStoreAndOtherSchemes) {
  ASSERT_TRUE(openPage());
  auto& application = platform::ui::Application::shared();
  const auto opened = application.openedURLs().size();
  page->callnativeURL("itms-apps://itunes.example.com/app/id1", VmrContainerHarness::Via::Location);
  ASSERT_EQ(application.openedURLs().size(), opened + 1);
  EXPECT_EQ(application.openedURLs().back(), "itms-apps://itunes.example.com/app/id1");
  EXPECT_TRUE(page->controller()->presentingViewController());
  EXPECT_EQ(page->evaluate("typeof recorded"), "object") << "the page stays";

  // Any other scheme is the page view's to load.
  auto controller = page->controller();
  platform::web::WebRequest request(platform::net::URLRequest("https://example.com/next.html"));
  EXPECT_EQ(controller->shouldStartLoadWithRequest(*controller->hybidWebView(), request,
                                                   platform::web::WebViewNavigationType::LinkClicked),
            true);
  request.url = "CALLNATIVE://closeNativeWebview";
  EXPECT_EQ(controller->shouldStartLoadWithRequest(*controller->hybidWebView(), request,
                                                   platform::web::WebViewNavigationType::Other),
            true)
      << "the container's schemes are compared exactly";
  EXPECT_EQ(opener->closes, 0);
}

TEST_F(ClosingTest, AContentRefreshFollowsOnlyForAPluginWithMessages) {
  struct Case {
    const char* hasMessage;
    bool refreshed;
  } cases[] = {{"y", true}, {"Y", true}, {"N", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hasMessage);
    page = std::make_unique<VmrContainerHarness>(*server);
    opener = std::make_shared<CountingOpener>();
    page->item()->hasMessage = c.hasMessage;
    ASSERT_TRUE(openPage());
    EXPECT_EQ(page->controller()->hasMessage().has_value(), *c.hasMessage != '\0');
    page->controller()->navigateCloseAction();
    ASSERT_TRUE(closed());
    EXPECT_EQ(opener->refreshed, c.refreshed ? std::vector<std::string>{"harness"} : std::vector<std::string>{});
  }
}

TEST_F(ClosingTest, GoQrRunsOnlyForPositionOne) {
  ASSERT_TRUE(openPage());
  page->evaluate("window.qr = 0; function goQr() { window.qr++; }");
  auto& application = platform::ui::Application::shared();
  application.simulateLaunch();
  for (int position : {0, 2, 1}) {
    VmrGlobalVar::sharedVmrGlobalVar()->setScreenPosValue(position);
    application.simulateResignActive();
    application.simulateBecomeActive();
  }
  EXPECT_EQ(page->evaluate("String(window.qr)"), "1");
}

// A voice panel a host registers; this system ships none.
class Panel : public VmrVoicePanel {
 public:
  Panel() : VmrVoicePanel() { setFrame({{0, 0}, {375, 120}}); }
  void initWithPlugiId(const std::string& pluginId) override { this->pluginId = pluginId; }
  void setVoiceArgArr(const Json& arguments) override { this->arguments = arguments; }
  void setWebView(const std::shared_ptr<platform::web::WebView>& webView) override { this->webView = webView; }
  std::string pluginId;
  Json arguments;
  std::shared_ptr<platform::web::WebView> webView;
};

TEST_F(ClosingTest, TheVoicePanelOnlyWhenRegistered) {
  ASSERT_TRUE(openPage());
  auto controller = page->controller();
  page->evaluate("window.bottoms = []; function toBottom(a, b) { bottoms.push(a, b); }");
  auto& center = platform::NotificationCenter::defaultCenter();
  center.post({VmrWebViewController::kVoiceShowKeyboardMICNotification, nullptr, Json::array({"a"}), {}});
  EXPECT_FALSE(controller->panelView()) << "no class registered";
  controller->webViewDidFinishLoad(*controller->hybidWebView());
  EXPECT_EQ(page->evaluate("String(bottoms.length)"), "0");

  platform::ClassRegistry::registerClass<VmrVoicePanel>(
      VmrWebViewController::kVoicePanelClassName, std::function<std::shared_ptr<VmrVoicePanel>()>([] {
        return std::static_pointer_cast<VmrVoicePanel>(std::make_shared<Panel>());
      }));
  VmrLoadingGameView::showLoadingGameViewOnView(controller->hybidWebView(), true);
  center.post({VmrWebViewController::kVoiceShowKeyboardMICNotification, nullptr, Json::array({"b"}), {}});
  auto panel = std::dynamic_pointer_cast<Panel>(controller->panelView());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->pluginId, "harness");
  EXPECT_EQ(panel->arguments, Json::array({"b"}));
  EXPECT_EQ(panel->webView, controller->hybidWebView()->webView());
  auto& subviews = controller->hybidWebView()->subviews();
  EXPECT_EQ(subviews.back(), VmrGlobalVar::sharedVmrGlobalVar()->loadingGameView()) << "below the loading view";

  controller->webViewDidFinishLoad(*controller->hybidWebView());
  EXPECT_EQ(page->evaluate("bottoms.join(',')"), "120,120");

  controller->navigateCloseAction();
  EXPECT_FALSE(controller->panelView());
  EXPECT_EQ(host->voiceClosed, 1);
}

TEST_F(ClosingTest, APageRequestedLoadingViewClosesThePageWhenTheUserClosesIt) {
  ASSERT_TRUE(openPage());
  auto controller = page->controller();
  controller->showLoadingViewWithContent("正在加载", false);
  auto loading = std::dynamic_pointer_cast<VmrLoadingGameView>(controller->loadingView());
  ASSERT_TRUE(loading);
  EXPECT_TRUE(controller->closeBTN()->isHidden());
  EXPECT_EQ(loading->contentTipsLabel()->text(), "正在加载");
  controller->showLoadingViewWithContent("again", false);
  EXPECT_EQ(controller->loadingView(), loading) << "one at a time";

  controller->hiddenLoadingView();
  EXPECT_FALSE(controller->loadingView());
  EXPECT_FALSE(controller->closeBTN()->isHidden());

  controller->showLoadingViewWithContent("正在加载", true);
  const std::string agent = platform::web::WebView::userAgent();
  std::dynamic_pointer_cast<VmrLoadingGameView>(controller->loadingView())->closeButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  ASSERT_TRUE(closed());
  EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->webViewController()) << "plug-in data cleared";
  EXPECT_EQ(host->closed, 0) << "the dismissal step only";
  EXPECT_EQ(platform::web::WebView::userAgent(), agent) << "the agent stays";
}

TEST_F(ClosingTest, TheUserAgentOfNestedContainers) {
  const std::string own = platform::web::WebView::userAgent();
  const std::string container = "IPHONE OS" + own.substr(own.find(';')) + "/velMora";
  ASSERT_TRUE(openPage());
  EXPECT_EQ(platform::web::WebView::userAgent(), container);
  EXPECT_EQ(page->evaluate("navigator.userAgent"), container);
  EXPECT_EQ(page->controller()->otherUserAgent(), own);

  // A second container opened over the first keeps the first one's agent to restore.
  auto item = std::make_shared<VmrPluginListItem>();
  item->url = page->pageUrl();
  item->h5Cacheable = "N";
  auto second = VmrWebViewController::initWithAppModel(item, false);
  page->controller()->presentViewController(second, false);
  ASSERT_TRUE(waitFor([&] { return second->hybidWebView() && !second->hybidWebView()->loading(); }));
  EXPECT_EQ(platform::web::WebView::userAgent(), container) << "no second suffix";
  EXPECT_EQ(second->otherUserAgent(), container);
  second->navigateCloseAction();
  EXPECT_EQ(platform::web::WebView::userAgent(), container);
  page->controller()->navigateCloseAction();
  EXPECT_EQ(platform::web::WebView::userAgent(), own);
}

TEST_F(ClosingTest, TheUserAgentWithoutASemicolon) {
  platform::UserDefaults::standard()->registerDefault("UserAgent", Json("PlainAgent/1.0"));
  ASSERT_TRUE(openPage());
  EXPECT_EQ(page->controller()->getVelmoraUserAgent(), "IPHONE OS/velMora");
}

}  // namespace
