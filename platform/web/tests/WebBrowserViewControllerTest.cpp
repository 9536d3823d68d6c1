#include "platform/web/WebBrowserViewController.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "standin/servers/LocalServer.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

class WebBrowserViewControllerTest : public testing::PlatformTest {};

TEST_F(WebBrowserViewControllerTest, LoadsItsURLWhenTheViewLoadsAndTakesThePageTitle) {
  auto server = standin::LocalServer::start();
  ASSERT_TRUE(server);
  auto page = standin::Reply::text("<html><head><title>保单详情</title></head><body>ok</body></html>");
  page.contentType = "text/html; charset=utf-8";
  server->route("/page", page);
  auto browser = WebBrowserViewController::initWithURLString(server->url("/page"));
  EXPECT_EQ(server->requestCount(), 0u);
  auto webView = browser->webView();
  ASSERT_TRUE(webView);
  EXPECT_EQ(browser->view(), webView);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !webView->loading() && !browser->title().empty(); }, 10));
  EXPECT_EQ(browser->title(), "保单详情");
  EXPECT_EQ(server->requestsTo("/page").size(), 1u);
  server->stop();
}

TEST_F(WebBrowserViewControllerTest, InANavigationControllerThePageStartsBelowTheBars) {
  auto browser = WebBrowserViewController::initWithURLString("about:blank");
  auto navigation = ui::NavigationController::initWithRootViewController(browser);
  auto window = ui::Window::initWithFrame(ui::Screen::mainScreen().bounds());
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  auto bar = navigation->navigationBar();
  ASSERT_TRUE(bar);
  EXPECT_GE(browser->webView()->frame().y(), bar->frame().maxY());
}

}  // namespace
}  // namespace platform::web
