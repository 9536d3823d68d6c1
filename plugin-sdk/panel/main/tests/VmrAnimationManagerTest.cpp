/*
 * Checks how the tail strip, the red point and the tile list react to unread messages. A test
 * usually pulls messages into the store, builds a panel and posts the renew notification, then
 * reads the shared animation manager and the frames it changed. The manager, the user defaults and
 * the global variables outlive a single panel, so loops set the values they depend on again in
 * each pass. Frames are compared after the run loop has advanced, when the animations are over.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ViewController.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/message-center/views/VmrMessageRedPointView.h"
#include "plugin-sdk/message-center/views/VmrSemicircular.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/main/VmrAnimationManager.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterInformationView.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/plugin-center/layouts/tests/VmrLayoutTestSupport.h"
#include "plugin-sdk/panel/testing/VmrUnreadMessages.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"

namespace {

using namespace platform::ui;
using platform::Json;
using platform::UserDefaults;
using G = VmrGuideAnimationServer;

// The panel over 20 plug-ins for a logged-in agent (client C-1) whose unread
// messages come from the message center's stand-in.
class VmrAnimationManagerTest : public VmrLayoutTest {
 protected:
  // With the three guide keys marked as shown, no due guide covers the tiles, and cover style 0
  // selects the flow. Both are set before a test builds its panel.
  void SetUp() override {
    VmrLayoutTest::SetUp();
    store(plugins(20));
    ASSERT_TRUE(vmr::testing::logInMessageAgent());
    for (const char* key : {G::kRightKey, G::kTipsNewMessageKey, G::kLeftKey}) G::updateGuideAnimationBroadcastStatus(true, key);
    UserDefaults::standard()->setString("0", VmrPluginListView::kCoverStyleKey);
  }
  // Pulls `count` messages from the stand-in.
  void pull(int count) {
    // A failed ASSERT here leaves only this helper, not the calling test, so later expectations
    // may fail as a consequence.
    ASSERT_TRUE(vmr::testing::pullUnreadMessages(*server, vmr::testing::plainUnreadMessages(count)).has_value());
  }
  // The notification makes the manager look at the stored messages again; one second of run loop
  // outlasts the animations it starts.
  static void renew() {
    platform::NotificationCenter::defaultCenter().post(VmrAnimationManager::kRenewMessageListNotification);
    platform::RunLoop::main().advance(1);
  }
  static std::shared_ptr<VmrAnimationManager> m() { return VmrAnimationManager::sharedVmrAnimationManager(); }
  static double r() { return VmrScreenAdaptation::sharedVmrScreenAdaptation()->adaptRatio(); }
};

// An empty alpha counts like an absent one and gives 0.70, while "50" is read as a percentage and
// gives 0.50. A stored colour alone does not change the alpha.
TEST_F(VmrAnimationManagerTest, TheStripTakesTheMaskColourAt70PercentUnlessStored) {
  struct Case {
    const char* name;
    std::optional<std::string> alpha, colour;
    double expected;
  };
  for (const Case& c : {Case{"nothing stored", std::nullopt, std::nullopt, 0.70},
                        Case{"empty alpha", std::string(), std::nullopt, 0.70},
                        Case{"alpha 50", std::string("50"), std::nullopt, 0.50},
                        Case{"a colour without alpha", std::nullopt, std::string("255,0,0"), 0.70}}) {
    SCOPED_TRACE(c.name);
    auto defaults = UserDefaults::standard();
    // Both keys are removed first because values from the previous case would otherwise still be
    // stored.
    defaults->removeObjectForKey("VelmoraMaskAlpha");
    defaults->removeObjectForKey("VelmoraMaskColor");
    if (c.alpha) defaults->setString(*c.alpha, "VelmoraMaskAlpha");
    if (c.colour) defaults->setString(*c.colour, "VelmoraMaskColor");
    build();
    ASSERT_TRUE(m()->leftTailCoverColor());
    EXPECT_NEAR(m()->leftTailCoverColor()->a, c.expected, 1e-9);
    EXPECT_EQ(m()->leftTailCoverView()->superview(), main);
    EXPECT_EQ(m()->leftViewTail()->superview(), main);
  }
}

TEST_F(VmrAnimationManagerTest, NewMessagesShowTheRedPointAndBounceTheTilesOnce) {
  auto list = build();
  const Point origin = list->frame().origin;
  EXPECT_EQ(m()->rightViewDefaultPoint(), origin);
  EXPECT_FALSE(m()->redPointView());  // nothing unread yet
  pull(3);
  renew();
  ASSERT_TRUE(m()->redPointView());
  EXPECT_TRUE(m()->hasMessage());
  EXPECT_EQ(m()->redPointView()->numStr(), 3);
  EXPECT_EQ(m()->redPointView()->superview(), main);
  // The tiles do not return after the bounce: they rest 30 points, scaled by the adapt ratio, to
  // the right. At a ratio of 1, an x of 414 would become 444.
  EXPECT_NEAR(list->frame().x(), origin.x + 30 * r(), 1e-6);
  EXPECT_EQ(events("消息提醒"), 1);
  renew();  // the same count again: no second event
  EXPECT_EQ(events("消息提醒"), 1);

  // No messages left: the red point goes and the tiles return.
  VelmoraLib::share()->loginInfo()->ssoTicket = "";
  // Only the login ticket was emptied and the three messages are still stored, so this shows that
  // the login state alone takes the point away and resets the count.
  renew();
  EXPECT_FALSE(m()->redPointView());
  EXPECT_FALSE(m()->hasMessage());
  EXPECT_EQ(list->frame().origin, origin);
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->msgCount(), 0);
}

// Each case has one reason for no red point: an empty ticket, a switch value of n or H, or a
// running banner.
TEST_F(VmrAnimationManagerTest, LoggedOutSwitchedOffOrDuringABannerNoRedPoint) {
  struct Case {
    const char* name;
    std::string ticket, msgCenter;
    bool banner;
  };
  // Two messages are stored before the loop, so a missing red point cannot be explained by an
  // empty store.
  pull(2);
  for (const Case& c : {Case{"logged out", "", "Y", false}, Case{"switch n", "ticket", "n", false},
                        Case{"switch H", "ticket", "H", false}, Case{"banner", "ticket", "Y", true}}) {
    SCOPED_TRACE(c.name);
    VelmoraLib::share()->loginInfo()->ssoTicket = c.ticket;
    build();
    VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenMsgCenter(c.msgCenter);
    // The banner flag belongs to the panel, so it has to be set after build has made a new one and
    // before the renewal reads it.
    main->setIsBannerShowing(c.banner);
    renew();
    EXPECT_FALSE(m()->redPointView());
    EXPECT_FALSE(m()->hasMessage());
  }
}

// While collapsed, the point still takes the new count, but the list must keep its collapsed
// frame; a bounce would pull the tiles sideways out of place. No new-message guide is requested
// either.
TEST_F(VmrAnimationManagerTest, CollapsedANewMessageUpdatesThePointWithoutBounce) {
  pull(2);
  auto list = build();
  main->animationUp();
  platform::RunLoop::main().advance(1);
  const Rect collapsed = list->frame();
  renew();
  ASSERT_TRUE(m()->redPointView());
  EXPECT_EQ(m()->redPointView()->numStr(), 2);
  EXPECT_EQ(list->frame(), collapsed);
  EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->needSendNewMessageGuideAnimation());
}

// The drag is given as content offsets. At W + 2, to the right of the tile page, the point stays
// put; at W minus one tile length it has reached its target; at 0 it has gone no further.
TEST_F(VmrAnimationManagerTest, TheRedPointFollowsTheDragUpToItsTarget) {
  pull(2);
  build();
  renew();
  ASSERT_TRUE(m()->redPointView());
  const double w = VmrScreenAdaptation::panelWidth();
  const double l = VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginLength();
  const Point start = m()->redPointView()->center();
  m()->moveRedPointView(Point{w + 2, 0});
  EXPECT_EQ(m()->redPointView()->center(), start);
  m()->moveRedPointView(Point{w - l, 0});
  EXPECT_NEAR(m()->redPointView()->center().x, m()->redPointTargetCenterPoint().x, 1e-6);
  EXPECT_NEAR(m()->redPointView()->center().y, m()->redPointTargetCenterPoint().y, 1e-6);
  m()->moveRedPointView(Point{0, 0});  // further: stays at the target
  EXPECT_NEAR(m()->redPointView()->center().x, m()->redPointTargetCenterPoint().x, 1e-6);
}

// During a drag towards the left screen the red point lands on the badge
// point of the personal-centre header, wherever the header's layout for its
// number of items puts it (taken from the header's own view tree).
TEST_F(VmrAnimationManagerTest, TheRedPointFliesToTheHeadersBadge) {
  for (int items : {1, 2, 3, 4}) {
    SCOPED_TRACE(std::to_string(items) + " personal-centre items");
    Json list = plugins(20);
    // The added plug-ins carry the personal-centre scenario and are not hidden, so each pass gives
    // the header one more item to lay out.
    for (int i = 1; i <= items; ++i)
      list.push_back(plugin("P" + std::to_string(i), {{"displayScenarios", "P"}, {"isHide", "N"}, {"title", "项"}}));
    store(list);
    pull(2);
    build();
    renew();
    ASSERT_TRUE(m()->redPointView());
    auto header = main->leftView()->msgCenterInfoView();
    ASSERT_TRUE(header);
    // The red point is a subview of the panel, so the badge is converted to the panel's
    // coordinates before the two are compared.
    const Point badge = header->convertPointToView(header->msgRedPoint(), main.get());
    // Keeps the test meaningful: if the badge sat at the background's centre, a flight to that
    // centre would pass as well.
    EXPECT_NE(badge, main->leftView()->msgCenterInfoBGView()->frame().center());
    const double w = VmrScreenAdaptation::panelWidth();
    const double l = VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginLength();
    m()->moveRedPointView(Point{w - l, 0});
    EXPECT_NEAR(m()->redPointView()->center().x, badge.x, 1e-6);
    EXPECT_NEAR(m()->redPointView()->center().y, badge.y, 1e-6);
  }
}

// Adding the tail a second time must take the first one out of the panel. The count runs over the
// panel's subviews, so a leftover strip would show up as 2.
TEST_F(VmrAnimationManagerTest, BindingAgainKeepsOneTailAndOneObservation) {
  pull(2);
  build();
  auto first = m()->leftViewTail();
  m()->addTailToMainScrollView();
  EXPECT_FALSE(first->superview());
  int tails = 0;
  for (const auto& view : main->subviews()) tails += std::dynamic_pointer_cast<VmrSemicircular>(view) != nullptr;
  EXPECT_EQ(tails, 1);
  renew();
  EXPECT_EQ(events("消息提醒"), 1);
}

}  // namespace

namespace {

// Here the login stays valid and the message itself is marked as displayed, unlike the logged-out
// case above.
TEST_F(VmrAnimationManagerTest, NothingLeftUnreadRemovesThePointAndRestoresTheTiles) {
  auto list = build();
  const Point origin = list->frame().origin;
  pull(1);
  renew();
  ASSERT_TRUE(m()->redPointView());
  // Tells whether the callback has come at all, whatever result it brought. It is captured by
  // reference, so the test waits for the callback before going on.
  std::optional<bool> marked;
  VmrMessageCenterManager::refreshDisplayedMsgListToDB({{"pullMessageId", "p0"}, {"isDisplayed", "2"}},
                                                        [&](bool) { marked = true; });
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return marked.has_value(); }));
  // Confirms that the store is already at zero, so a failure after the renewal points at the
  // manager and not at the marking.
  ASSERT_EQ(VmrMessageCenterManager::getAllLeftViewUnreadAndUndisplayMessageListsCount(), 0u);
  renew();
  EXPECT_FALSE(m()->redPointView());
  EXPECT_FALSE(m()->hasMessage());
  EXPECT_EQ(list->frame().origin, origin);
}

}  // namespace

namespace {

// Both items have the same plug-in id; only the address differs. One lies under the stored
// message-centre address and sends the left screen back, the other does not and leaves its list
// showing.
TEST_F(VmrAnimationManagerTest, OpeningTheMessageCentersPageSendsTheLeftScreenBack) {
  UserDefaults::standard()->setString("https://mc.example/center", "VelmoraMsgCenterUrl");
  auto host = std::make_shared<platform::ui::ViewController>();
  VmrGlobalVar::sharedVmrGlobalVar()->setSuperController(host);
  window = Window::create();
  window->setRootViewController(host);
  // A plain controller stands for the opened page, so nothing is loaded.
  VmrOpenPluginViewTool::setPluginControllerMaker(
      [](const VmrOpenPluginViewTool::Item&) { return std::make_shared<platform::ui::ViewController>(); });
  pull(3);
  struct Case {
    const char* url;
    bool back;
  };
  for (const Case& c : {Case{"https://mc.example/center/list.html", true}, Case{"https://p.example/other", false}}) {
    SCOPED_TRACE(c.url);
    // The panel is made directly, not through build, because it has to sit in the window of the
    // controller that presents the page.
    main = VmrMainScrollView::initWithFrame(Rect(0, 0, 414, 400));
    window->addSubview(main);
    main->setContentOffset(Point{0, 0});
    VmrGlobalVar::sharedVmrGlobalVar()->setMsgCount(3);
    main->leftView()->leftViewEnterAnimation();
    platform::RunLoop::main().advance(1);
    // The list must be showing beforehand, otherwise the expectation that it goes away would hold
    // without any effect.
    ASSERT_TRUE(main->leftView()->isShowList());
    auto item = std::make_shared<VmrPluginListItem>();
    item->pluginUid = "MC";
    item->url = c.url;
    VmrOpenPluginViewTool::sharedVmrOpenPluginViewTool()->openWebViewWithPluginModel(item, false);
    EXPECT_TRUE(VmrGlobalVar::sharedVmrGlobalVar()->isOpenPluginView());
    // Read before the run loop advances, so the return has to happen within the opening call.
    EXPECT_EQ(main->leftView()->isShowList(), !c.back);
    platform::RunLoop::main().advance(1);
    // The page is dismissed before the next case, which needs a controller that presents nothing.
    host->dismissViewControllerAnimated(false);
    platform::RunLoop::main().advance(1);
    main->removeFromSuperview();
  }
  // The maker is static and would otherwise serve later tests too.
  VmrOpenPluginViewTool::setPluginControllerMaker(nullptr);
}

}  // namespace
