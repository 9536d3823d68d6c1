#include "shell/home/HomeViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "share-module/data/JQShareSettings.h"
#include "share-module/main/JQTabBarController.h"
#include "shell/home/tests/SubHomeTest.h"
#include "shell/login/LoginViewController.h"
#include "standin/servers/AgentLoginServer.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/TestCertificates.h"

namespace shelltest {
namespace {

using platform::Json;
using Destination = HomeViewController::Destination;

// The real home page in the key window (the recording one is not used).
class HomeViewControllerTest : public SubHomeTest {
 protected:
  void SetUp() override {
    SubHomeTest::SetUp();
    HomeViewController::Settings settings;
    settings.faceCheckPage = "http://127.0.0.1:1/face.html";
    HomeViewController::setSettings(settings);
    // The recommendation module's catalogue request goes to a closed local port.
    JQShareSettings::shared()->setServerAddress("http://127.0.0.1:1");
    page = HomeViewController::create();
    window->setRootViewController(page);
    page->view();
    platform::RunLoop::main().runUntilIdle();
  }
  std::shared_ptr<HomeViewController> page;
};

TEST_F(HomeViewControllerTest, RoutesGoToTheirDestinations) {
  struct Case {
    std::string route;
    Destination destination;
  };
  const Case cases[] = {{"tools/scan", Destination::Plugin},
                        {"insure/electronic", Destination::Signing},
                        {"service/faceCheck", Destination::FaceCheck},
                        {"more/recommend", Destination::Recommendation},
                        {"client/list", Destination::Unknown},
                        {"", Destination::Unknown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    EXPECT_EQ(page->destinationOf(c.route), c.destination);
  }
}

TEST_F(HomeViewControllerTest, TheHomePageIsWhatTheMenuPageAsks) {
  EXPECT_EQ(HomeControllerOperations::shareHomeController().get(), static_cast<HomeControllerOperations*>(page.get()));
  EXPECT_EQ(HomeViewController::shareHomeController(), page);
  EXPECT_EQ(page->groupButtons().size(), 9u);
  EXPECT_FALSE(page->getUserPrivWithKey("ranking"));
}

// A group's page covers the home page; a route tapped on it closes the page
// and goes to its destination.
TEST_F(HomeViewControllerTest, AGroupPageHandsItsRouteBackAndCloses) {
  auto group = page->openGroup(500);
  ASSERT_TRUE(group);
  EXPECT_TRUE(group->view()->isDescendantOfView(page->view().get()));
  page->handleMenuSkip("client/list", "clientList");
  EXPECT_FALSE(page->subHomePage());
  EXPECT_FALSE(group->view()->superview());
  EXPECT_EQ(page->journal().back(), "unknown route client/list");
}

// The group page is the home page's child: it keeps its own frame, below
// the status bar and the home page's bar, and hears its appearance (will,
// then did) from the platform, and its disappearance when it closes.
TEST_F(HomeViewControllerTest, AGroupPageShowsAsAChildBelowTheStatusBar) {
  auto group = page->openGroup(200);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->parentViewController(), page);
  const platform::ui::Rect screen = platform::ui::Screen::mainScreen().bounds();
  EXPECT_EQ(group->view()->frame(), platform::ui::Rect(0, 44, screen.width(), static_cast<int>(screen.height() - 64)));
  // On screen its bar lies right under the home page's, whose title and
  // login button stay whole and take touches.
  const double statusBar = platform::ui::Application::shared().statusBarFrame().height();
  EXPECT_GT(statusBar, 0);
  EXPECT_EQ(group->view()->convertRectToView(group->view()->bounds(), nullptr).y(), statusBar + 44);
  EXPECT_LE(page->agentLabel()->convertRectToView(page->agentLabel()->bounds(), nullptr).maxY(), statusBar + 44);
  auto login = page->agentLabel()->superview()->subviews().back();
  const platform::ui::Point onLogin = login->convertPointToView(login->bounds().center(), nullptr);
  EXPECT_EQ(window->hitTest(onLogin, nullptr), login);
  EXPECT_EQ(group->appearanceState(), platform::ui::ViewController::AppearanceState::Appeared);
  EXPECT_EQ(page->fromPageIndex(), 20);
  EXPECT_EQ(group->titleLabel()->text(), "客户管理");
  const std::string shot = platform::ui::render::writeScreen("home-group-page");
  EXPECT_FALSE(shot.empty());
  page->handleMoveSubHomeView();
  EXPECT_FALSE(group->parentViewController());
  EXPECT_TRUE(page->childViewControllers().empty());
  EXPECT_EQ(group->appearanceState(), platform::ui::ViewController::AppearanceState::Disappeared);
  EXPECT_EQ(page->fromPageIndex(), 16);
}

TEST_F(HomeViewControllerTest, MoreOpensTheRecommendationModule) {
  page->openRecommendation();
  EXPECT_TRUE(std::dynamic_pointer_cast<JQTabBarController>(page->presentedViewController()));
}

TEST_F(HomeViewControllerTest, TheFaceCheckPageNeedsTheApplicationsWebScreen) {

  // Without a web screen maker the face-check page cannot open and says so.
  page->routeTo("service/faceCheck");
  EXPECT_EQ(page->journal().back(), "face check unavailable");
  std::string asked;
  HomeViewController::setWebScreenMaker([&](const std::string& url) {
    asked = url;
    return platform::ui::ViewController::create();
  });
  page->routeTo("service/faceCheck");
  platform::RunLoop::main().runUntil([&] { return page->presentedViewController() != nullptr; }, 2);
  EXPECT_EQ(asked, "http://127.0.0.1:1/face.html");
  EXPECT_TRUE(std::dynamic_pointer_cast<platform::ui::NavigationController>(page->presentedViewController()));
}

TEST_F(HomeViewControllerTest, TheSdkAskingForALoginShowsTheLoginScreenOnce) {
  VelmoraLib::share()->setDelegate(page);
  ASSERT_TRUE(VelmoraLib::share()->delegate());
  VelmoraLib::share()->delegate()->onBackToLogin();
  auto login = page->loginScreen();
  ASSERT_TRUE(login);
  page->onBackToLogin();
  EXPECT_EQ(page->loginScreen(), login);
  login->skipAction();
  EXPECT_EQ(page->journal().back(), "login skipped");
  EXPECT_FALSE(page->loggedIn());
}

// The agent signed in through the home page's login screen: the page takes
// the agent's privileges and asks the server for the hot-news count; the
// logout forgets both.
TEST_F(HomeViewControllerTest, TheLoginGivesThePagePrivilegesAndTheHotNewsCount) {
  const auto& certificates = standin::TestCertificates::shared();
  platform::net::settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(sandboxRoot()));
  auto server = standin::LocalServer::startHttps(certificates.trustedServer());
  ASSERT_TRUE(server);
  standin::AgentLoginServer accounts(*server);
  accounts.setHotNewsCount(7);
  LoginViewController::setSettings({accounts.loginUrl()});
  HomeViewController::Settings settings = HomeViewController::settings();
  settings.hotNewsAddress = accounts.hotNewsUrl();
  HomeViewController::setSettings(settings);

  page->presentLogin();
  auto login = page->loginScreen();
  ASSERT_TRUE(login);
  login->view();
  login->userField()->setText("A1001");
  login->passwordField()->setText("agent-pass");
  login->loginAction();
  platform::RunLoop::main().runUntil([&] { return page->getZxNum() == 7; }, 10);
  EXPECT_TRUE(page->loggedIn());
  EXPECT_EQ(page->agentLabel()->text(), "王明 您好");
  EXPECT_EQ(page->getUserPrivWithKey("ranking"), std::optional<std::string>("0"));
  EXPECT_FALSE(page->getUserPrivWithKey("clientList"));
  EXPECT_EQ(page->getZxNum(), 7);

  page->logout();
  EXPECT_FALSE(page->loggedIn());
  EXPECT_FALSE(page->getUserPrivWithKey("ranking"));
  EXPECT_EQ(page->getZxNum(), 0);
  EXPECT_EQ(VelmoraLib::share()->getPersisitLoginInfo().value("ssoTicket", ""), "");
  server->stop();
  platform::net::settings::setTrustedCertificatesFile("");
}

}  // namespace
}  // namespace shelltest
