// The container's overlays: the message banner and the protocol page.
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrMsgModel.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/overlays/VmrMessageNotifyView.h"
#include "plugin-sdk/web-container/overlays/VmrProtocolController.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;
using platform::ui::Rect;

namespace {

// Counts the calls that send the user back to the host's login, so that a test can tell one call
// from none or several.
class Host : public OnVelmoraBusinessDelegate {
 public:
  void onBackToLogin() override { ++logins; }
  bool respondsToOnBackToLogin() const override { return true; }
  int logins = 0;
};

class OverlaysTest : public vmr::testing::VmrContainerTest {
 protected:
  // Posts the record as a notification, so a test goes through the container's own observer and
  // not straight to the banner.
  void message(const std::string& content) {
    VmrMsgModel record;
    record.vmr_msgContent = content;
    platform::NotificationCenter::defaultCenter().post(
        {VmrWebViewController::kShowWebViewMessageNotification, nullptr, nullptr, record});
  }
  // The URL travels in the notification's third field, where the message helper leaves a null.
  void openProtocol(const std::string& url) {
    platform::NotificationCenter::defaultCenter().post({VmrWebViewController::kShowProtocolNotification, nullptr, url, {}});
  }
  // Moves the main run loop's clock forward by hand, so the banner's timing is tested without real
  // waiting.
  static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
};

// Checks the three sets of metrics on four screens. The 768-point screen shows that a width above
// 735 is laid out as 414, so its banner is narrower than the screen.
TEST_F(OverlaysTest, BannerSizesByLayoutWidth) {
  struct Case {
    double width, height;
    double bannerWidth, bannerHeight, font, inset;
  } cases[] = {
      {375, 667, 375, 35, 16, 12}, {768, 1024, 414, 58.5, 27, 19.5},
      {414, 736, 414, 58.5, 27, 19.5}, {320, 568, 320, 30, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    useScreen(c.width, c.height);
    // The harness is made anew after useScreen, so that each page is opened with the new screen
    // size.
    page = std::make_unique<standin::VmrContainerHarness>(*server);
    ASSERT_TRUE(page->open());
    auto controller = page->controller();
    message("新消息");
    auto banner = controller->notifyMessageView();
    ASSERT_TRUE(banner);
    const Rect view = controller->view()->frame();
    // The banner's bottom edge must meet the bottom of the view: with a view that ends at 667 and
    // a height of 35, y is 632.
    EXPECT_EQ(banner->frame(), Rect(0, view.maxY() - c.bannerHeight, c.bannerWidth, c.bannerHeight));
    EXPECT_EQ(banner->messageLabel()->font().size, c.font);
    EXPECT_EQ(banner->messageLabel()->frame(), Rect(c.inset, 0, c.bannerWidth - 2 * c.inset, c.bannerHeight));
    EXPECT_EQ(banner->messageLabel()->text(), "新消息");
    EXPECT_EQ(controller->view()->subviews().back(), banner) << "on top";
    // Closes the page and lets pending work run before the next case changes the screen.
    controller->navigateCloseAction();
    platform::RunLoop::main().runUntilIdle();
  }
}

// A message that comes while the banner is up neither changes its text nor extends its time.
TEST_F(OverlaysTest, OneBannerForMessagesWithinItsTime) {
  ASSERT_TRUE(page->open());
  auto controller = page->controller();
  const double bottom = controller->view()->frame().maxY();
  message("first");
  advance(1);
  message("second");
  auto banner = controller->notifyMessageView();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->messageLabel()->text(), "first");
  // 1 + 2.4 = 3.4 seconds after the first message the banner is still up; the next 0.2 takes it to
  // 3.6, past the end at 3.5. Had the second message restarted the time, the banner would still
  // show then.
  advance(2.4);
  EXPECT_TRUE(controller->isNotifyMesaageViewShow());
  advance(0.2);
  EXPECT_FALSE(controller->isNotifyMesaageViewShow()) << "gone 3.5 s after it came";
  // The hidden banner is parked just below the view, not destroyed, which is why the next message
  // can use it again.
  EXPECT_EQ(banner->frame().y(), bottom);
  message("");
  EXPECT_EQ(banner->messageLabel()->text(), "") << "a message without content shows an empty banner";
  EXPECT_EQ(controller->notifyMessageView(), banner) << "one banner, reused";
}

// Covers two reasons for showing no banner: a message center state of "h" or "N", and a page that
// is itself the message center.
TEST_F(OverlaysTest, NoBannerWhenTheMessageCenterIsOffOrIsThePage) {
  ASSERT_TRUE(page->open());
  auto controller = page->controller();
  for (const char* state : {"h", "N"}) {
    VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenMsgCenter(state);
    message("x");
    EXPECT_FALSE(controller->notifyMessageView()) << state;
  }
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenMsgCenter("Y");
  // Makes the open page's own URL the message center's, so the next message should reload the page
  // and show no banner.
  platform::UserDefaults::standard()->setString(page->pageUrl(), "VelmoraMsgCenterUrl");
  // Forgets the request from the first opening, so the count of one below can only be the reload.
  server->clearRequests();
  message("x");
  EXPECT_FALSE(controller->notifyMessageView());
  ASSERT_TRUE(waitFor([&] { return server->requestsTo(standin::VmrContainerHarness::kPagePath).size() == 1; }))
      << "the message center page reloads";
}

// The same tap has two results: without a ticket the page closes and the host is asked for a
// login; with one the page stays.
TEST_F(OverlaysTest, ATapWithoutLoginClosesForTheLogin) {
  auto host = std::make_shared<Host>();
  VelmoraLib::share()->setDelegate(host);
  ASSERT_TRUE(page->open());
  auto controller = page->controller();
  message("x");
  // Calls the tap handler directly, so the click block is tested but not the gesture recognizer.
  controller->notifyMessageView()->notifyViewTaped();
  ASSERT_TRUE(waitFor([&] { return !controller->presentingViewController(); }));
  EXPECT_EQ(host->logins, 1);
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->webViewController(), controller) << "close type 0 keeps the plug-in";

  // Logged in, a tap only opens the message center.
  page = std::make_unique<standin::VmrContainerHarness>(*server);
  // A non-empty ticket is what makes the user count as logged in here.
  VelmoraLib::share()->loginInfo()->ssoTicket = "T";
  ASSERT_TRUE(page->open());
  message("y");
  page->controller()->notifyMessageView()->notifyViewTaped();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(page->controller()->presentingViewController());
  // Still one, from the first half: the second tap must not ask for a login.
  EXPECT_EQ(host->logins, 1);
}

// Follows a protocol page through its life: opened, not replaced by a second request, closed with
// its own button, then opened afresh.
TEST_F(OverlaysTest, OneProtocolPageAtATime) {
  server->route("/terms.html", standin::Reply::text("<html><body>条款</body></html>"));
  ASSERT_TRUE(page->open());
  auto controller = page->controller();
  openProtocol(server->url("/terms.html"));
  auto protocol = controller->protocolController();
  ASSERT_TRUE(protocol);
  EXPECT_EQ(protocol->view()->superview(), controller->view());
  EXPECT_EQ(protocol->view()->frame(), controller->view()->frame()) << "slid into place";
  EXPECT_EQ(protocol->pluginUid(), "harness");
  EXPECT_EQ(protocol->protocolURL(), server->url("/terms.html"));
  ASSERT_TRUE(waitFor([&] { return !protocol->protocolWebView()->loading(); }));
  EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->loadingGameView()) << "the loading view went with the load";

  // A second request while a page is open is dropped: the controller stays the same and the other
  // URL is never fetched.
  openProtocol(server->url("/other.html"));
  EXPECT_EQ(controller->protocolController(), protocol);
  EXPECT_EQ(server->requestsTo("/other.html").size(), 0u);

  // Goes through the button's action, so it covers the path from doCloseAction to the container's
  // delegate method.
  protocol->closeButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  // The container has let go of the controller, but the local pointer keeps it alive for the next
  // two checks.
  EXPECT_FALSE(controller->protocolController());
  EXPECT_FALSE(protocol->view()->superview());
  EXPECT_FALSE(protocol->protocolWebView());
  openProtocol(server->url("/terms.html"));
  EXPECT_TRUE(controller->protocolController()) << "a new one after the close";
}

// The network check guards only the first load. The retry button must start a real load even when
// the device reports no network.
TEST_F(OverlaysTest, AProtocolPageWithoutNetworkShowsTheFailurePageAndRetriesAnyway) {
  server->route("/terms.html", standin::Reply::text("<html><body>条款</body></html>"));
  ASSERT_TRUE(page->open());
  // The network is taken away only after the container's page has opened, so just the protocol
  // page is affected.
  auto profile = platform::DeviceProfile::current();
  profile.reachability = platform::DeviceProfile::Reachability::None;
  useDevice(profile);
  openProtocol(server->url("/terms.html"));
  auto protocol = page->controller()->protocolController();
  // No wait is needed: viewDidLoad puts up the failure page directly when there is no network.
  // Holding the pointer also keeps the old view alive, so the later comparison is between two
  // distinct live objects.
  auto failure = protocol->currNetworkAnomalyView();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->frame(), protocol->protocolWebView()->frame());
  std::shared_ptr<platform::ui::Button> retry;
  // Takes the first button, the same one that networkAnomalyView wires.
  for (const auto& subview : failure->subviews())
    if (!retry) retry = platform::ui::viewCast<platform::ui::Button>(subview);
  ASSERT_TRUE(retry);
  retry->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  ASSERT_TRUE(waitFor([&] { return !protocol->protocolWebView()->loading(); }));
  auto again = protocol->currNetworkAnomalyView();
  ASSERT_TRUE(again) << "the reload ran, failed offline, and shows a new failure page";
  EXPECT_NE(again, failure);
  // The first failure page must have left the view tree, or the two would lie on top of each
  // other.
  EXPECT_FALSE(failure->superview());
}

}  // namespace
