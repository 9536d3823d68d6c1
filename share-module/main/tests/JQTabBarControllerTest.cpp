/*
 * Runs the whole module against a local catalogue server, presented or pushed by a host screen as
 * an application would do it. The fixture prepares the server, the device size and the host
 * window; a test then opens the module, acts through its buttons, list or overlays, and checks the
 * records, the badge, the share sheet and the analytics events. Time moves when a test advances
 * the main run loop, so the waits between steps let presentations, overlay delays and requests
 * finish. Analytics events gather in one recorder that lasts for the test.
 */
#include "share-module/main/JQTabBarController.h"

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "standin/user/TouchDriver.h"
#include "share-module/data/JQLoadDataFromNetWork.h"
#include "share-module/data/JQShareSettings.h"
#include "share-module/recommend/JQTableViewCell.h"
#include "share-module/testing/ShareCatalogueTest.h"
#include "share-module/testing/ShareRecords.h"
#include "standin/servers/ShareCatalogueServer.h"

namespace {

using platform::Json;
using standin::ShareCatalogueServer;
using sharetest::ids;

// Keeps the events in the order they arrive, so a test can check their number as well as the last
// one's parameters.
class Analytics : public DataTalkingDelegate {
 public:
  struct Event {
    std::string name, label;
    Json parameters;
  };
  void DataTrackWith(const std::string& event, const std::string& label, const Json& parameters) override {
    events.push_back({event, label, parameters});
  }
  std::vector<Event> events;
};

class JQTabBarControllerTest : public sharetest::ShareCatalogueTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the lines below already use the catalogue and the server.
    ShareCatalogueTest::SetUp();
    // The layout test's numbers rest on this size: a width of 320 puts the middle at x = 160.
    useDevice(platform::DeviceProfile::Preset::Phone320x568);
    catalogue_->setCatalogue("5", Json::array({ShareCatalogueServer::app("s1", "远程理财", "金融", "恒信保险"),
                                               ShareCatalogueServer::app("s2", "美食地图", "食", "乐行科技")}));
    // Set before a test opens the module, so its catalogue request goes to the local server.
    JQShareSettings::shared()->setServerAddress(server_->baseUrl());
    host_ = platform::ui::ViewController::create();
    hostNav_ = platform::ui::NavigationController::initWithRootViewController(host_);
    window_ = showKeyWindow(hostNav_);
    platform::RunLoop::main().runUntilIdle();
  }
  void TearDown() override {
    // A catalogue request may still be running when a test ends; it is waited for before the base
    // class takes its parts down.
    waitForRequests();
    ShareCatalogueTest::TearDown();
  }

  // The host presents the module.
  std::shared_ptr<JQTabBarController> open() {
    auto module = JQTabBarController::create();
    module->setDataTalkingDelegate(analytics_);
    // Presented without animation; the short advance after it lets work queued by the opening run
    // before the test looks at the module.
    host_->presentViewController(module, false);
    platform::RunLoop::main().advance(0.1);
    return module;
  }
  void waitForRequests() {
    platform::RunLoop::main().runUntil([] { return !JQLoadDataFromNetWork::Manger()->isLoading(); }, 10);
  }
  static std::shared_ptr<platform::ui::ActivityViewController> sheetOf(const std::shared_ptr<JQTabBarController>& m) {
    // Gives null both when nothing is presented and when the presented screen is something other
    // than a share sheet.
    return std::dynamic_pointer_cast<platform::ui::ActivityViewController>(m->presentedViewController());
  }

  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ViewController> host_;
  std::shared_ptr<platform::ui::NavigationController> hostNav_;
  std::shared_ptr<Analytics> analytics_ = std::make_shared<Analytics>();
};

TEST_F(JQTabBarControllerTest, AFetchedCatalogueShowsFromTheNextOpening) {
  auto first = open();
  // The server holds two apps, yet this opening shows six: the fetched list is not swapped in
  // under an open screen.
  EXPECT_EQ(first->dataArray().size(), 6u);  // the shipped list
  EXPECT_EQ(first->recommendCtl()->DataArray().size(), 6u);
  waitForRequests();
  EXPECT_EQ(catalogue_->requests().size(), 1u);
  first->dismissViewControllerAnimated(false);
  platform::RunLoop::main().advance(0.1);

  auto second = open();
  // The second opening takes the catalogue fetched during the first one, in the server's order.
  EXPECT_EQ(ids(second->dataArray()), (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(JQTabBarControllerTest, FiveTabsUnderTheModulesBarWithTheShareButtonOnItsEdge) {
  auto module = open();
  ASSERT_EQ(module->viewControllers().size(), 5u);
  ASSERT_EQ(module->CustomTabBar()->TabBarButtonArray().size(), 5u);
  std::vector<std::string> titles;
  for (const auto& button : module->CustomTabBar()->TabBarButtonArray())
    titles.push_back(button->titleForState(platform::ui::control_state::kNormal).value_or(""));
  EXPECT_EQ(titles, (std::vector<std::string>{"推荐", "类别", "分享", "公司", "相关"}));
  EXPECT_TRUE(module->recommendCtl()->tabBarItem()->image());
  EXPECT_FALSE(module->shareCtl()->tabBarItem()->image());
  // Original rendering keeps the picture's own colours instead of the bar's tint.
  EXPECT_EQ(module->recommendCtl()->tabBarItem()->selectedImage()->renderingMode(),
            platform::ui::Image::RenderingMode::AlwaysOriginal);

  auto bar = module->tabBar()->frame();
  EXPECT_DOUBLE_EQ(module->midButton()->frame().size.width, 51.2);
  // The round button's centre lies on the tab bar's top edge, so half of it stands above the bar.
  EXPECT_DOUBLE_EQ(module->midButton()->center().y, bar.origin.y);
  EXPECT_DOUBLE_EQ(module->midButton()->center().x, 160);
  // Half the button's width right of the middle, less 7 points: 160 + 25.6 − 7 = 178.6.
  EXPECT_DOUBLE_EQ(module->bagedButton()->center().x, 160 + 25.6 - 7);
  // 0.5 − 0.875 is −0.375, so the badge's centre sits 0.375 of the bar's height above its top
  // edge; for a bar 49 high that is 18.375 points.
  EXPECT_DOUBLE_EQ(module->bagedButton()->center().y, bar.origin.y + bar.size.height / 2 - 0.875 * bar.size.height);
  EXPECT_TRUE(module->bagedButton()->isHidden());  // no badge yet
}

TEST_F(JQTabBarControllerTest, SharingWithoutASelectionOnlyShowsTheAlert) {
  auto module = open();
  // The round button acts on touch up inside, while the tab buttons under it act on touch down.
  module->midButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  auto alert = platform::ui::AlertRegistry::shared().topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), JQTabBarController::kNoSelectionTitle);
  EXPECT_EQ(alert->message(), JQTabBarController::kNoSelectionMessage);
  EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"好的"});
  alert->answer(0);
  // Checked after the alert is answered: neither showing nor closing it may report a share or open
  // the sheet.
  EXPECT_TRUE(analytics_->events.empty());
  EXPECT_FALSE(sheetOf(module));
}

TEST_F(JQTabBarControllerTest, EachShareReportsTheEventAndOpensTheSheet) {
  auto module = open();
  auto app = module->dataArray()[1];
  module->recommendCtl()->selectedItem(app->iosUrl, app);
  EXPECT_EQ(module->currentSelectedModer(), app);
  // The second round touches the same tab with the same app still selected. It must report and
  // open the sheet again, so sharing may not depend on the tab changing or use up the selection.
  for (int round = 0; round < 2; ++round) {
    module->CustomTabBar()->TabBarButtonArray()[2]->sendActionsForControlEvents(platform::ui::control_event::kTouchDown);
    auto sheet = sheetOf(module);
    ASSERT_TRUE(sheet) << round;
    ASSERT_EQ(sheet->activityItems().size(), 1u);
    // The link is offered as a URL, not as plain text, though the item stores it as a string.
    EXPECT_TRUE(sheet->activityItems()[0].isURL);
    EXPECT_EQ(std::get<std::string>(sheet->activityItems()[0].value), app->iosUrl);
    EXPECT_EQ(sheet->excludedActivityTypes().size(), 13u);
    // Nearby sharing and any other target stay.
    EXPECT_EQ(sheet->availableActivityTypes(), (std::vector<std::string>{platform::ui::activity_type::kAirDrop,
                                                                         platform::ui::activity_type::kOpenInIBooks}));
    // The waits before and after the choice let the sheet finish appearing and leave, so the next
    // round finds no old sheet still presented.
    platform::RunLoop::main().advance(0.4);
    sheet->choose("");
    platform::RunLoop::main().advance(0.4);
  }
  // Two rounds, two events: a share is reported once, when the sheet opens, whatever happens in
  // the sheet afterwards.
  ASSERT_EQ(analytics_->events.size(), 2u);
  EXPECT_EQ(analytics_->events[0].name, "分享塔维");
  EXPECT_EQ(analytics_->events[0].label, "iOS");
  EXPECT_EQ(analytics_->events[0].parameters,
            (Json{{"appName", app->appName}, {"appID", app->appId}, {"iosUrl", app->iosUrl}}));
}

TEST_F(JQTabBarControllerTest, AnAppWithoutItsOwnLinkSharesTheShippedOne) {
  auto module = open();
  auto app = module->dataArray()[0];
  // The link is copied before it is cleared below, since the record is shared with the module and
  // the change reaches it too.
  std::string shipped = app->iosUrl;
  app->iosUrlPlaceholder = shipped;
  app->iosUrl.clear();
  // The selection is made with an empty link, so the fallback has to come from the record's
  // placeholder when the share starts.
  module->recommendCtl()->selectedItem(app->iosUrl, app);
  module->startShare();
  ASSERT_TRUE(sheetOf(module));
  EXPECT_EQ(std::get<std::string>(sheetOf(module)->activityItems()[0].value), shipped);
  // The event carries the link really shared, not the record's empty one.
  EXPECT_EQ(analytics_->events.back().parameters["iosUrl"], shipped);
  platform::RunLoop::main().advance(0.4);
  sheetOf(module)->choose("");
  platform::RunLoop::main().advance(0.4);

  // Without any link there is nothing to share.
  app->iosUrlPlaceholder.clear();
  // The capture has to exist before the share starts, or the message would be missed.
  platform::log::Capture log;
  module->startShare();
  // This holds only because the earlier sheet was closed and given time to leave; the app is still
  // selected, so the missing link is what stops the share.
  EXPECT_FALSE(sheetOf(module));
  EXPECT_TRUE(log.contains("no sheet is shown"));
}

TEST_F(JQTabBarControllerTest, TheBadgeFollowsTheTilesTapped) {
  auto module = open();
  // The table makes its cells during layout; without this the row asked for next might not exist.
  module->view()->layoutIfNeeded();
  auto row = std::dynamic_pointer_cast<JQTableViewCell>(module->recommendCtl()->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(row);
  standin::TouchDriver touch(window_);
  // Taps the middle of the tile's lower part with a real touch. The bounds are first converted to
  // window coordinates, which a null target view stands for, as the touch driver works on the
  // window.
  auto tapLower = [&](const JQrecommendButton& tile) {
    auto& part = *tile.BoderclearButton();
    auto r = part.convertRectToView(part.bounds(), nullptr);
    touch.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
  };
  auto a = row->Left(), b = row->Right();
  tapLower(*row->imageViewLeft());
  EXPECT_FALSE(module->bagedButton()->isHidden());
  EXPECT_EQ(module->bagedButton()->titleForState(platform::ui::control_state::kNormal), "1");
  // Choosing the right app moves the selection instead of adding to it: the left record is cleared
  // and the badge stays at "1", not "2".
  tapLower(*row->imageViewRight());
  EXPECT_FALSE(a->isSeleted());
  EXPECT_FALSE(module->bagedButton()->isHidden());
  EXPECT_EQ(module->bagedButton()->titleForState(platform::ui::control_state::kNormal), "1");
  EXPECT_EQ(module->currentSelectedModer(), b);
  tapLower(*row->imageViewRight());  // the selected app again
  EXPECT_FALSE(b->isSeleted());
  EXPECT_TRUE(module->bagedButton()->isHidden());
  EXPECT_EQ(module->currentSelectedModer(), nullptr);
  // Gives work queued by the taps time to run while the module is still alive.
  platform::RunLoop::main().advance(1);
}

// A catalogue whose apps carry no id, or one id for two: each tile is an
// app of its own, so one of them is selected at a time, the badge counts
// it and the share goes with it; each keeps the description of its item.
TEST_F(JQTabBarControllerTest, AppsWithoutAnIdOrWithOneIdAreEachAnAppOfTheirOwn) {
  Json catalogue = Json::array({ShareCatalogueServer::app("", "甲", "金融", "恒信保险", "说明甲"),
                                ShareCatalogueServer::app("", "乙", "金融", "恒信保险", "说明乙"),
                                ShareCatalogueServer::app("d1", "丙", "食", "乐行科技", "说明丙"),
                                ShareCatalogueServer::app("d1", "丁", "食", "乐行科技", "说明丁")});
  // The id is removed from all four entries and put back on the last two. The first pair thus has
  // no such key at all, rather than an empty one, and the second pair shares "d1".
  for (auto& app : catalogue) app.erase("appId");
  catalogue[2]["appId"] = "d1";
  catalogue[3]["appId"] = "d1";
  catalogue_->setCatalogue("9", catalogue);
  // A fetched catalogue shows from the next opening, so this opening serves just to fetch it; the
  // wait ends before the module is opened again.
  open()->dismissViewControllerAnimated(false);
  waitForRequests();
  platform::RunLoop::main().advance(0.1);
  auto module = open();
  const auto& apps = module->dataArray();
  ASSERT_EQ(apps.size(), 4u);
  // A lookup by id would give 丙 and 丁 the same text; here 丙 must have "说明丙" and 丁 "说明丁".
  for (std::size_t i = 0; i < apps.size(); ++i)
    EXPECT_EQ(apps[i]->companyDescription, "说明" + apps[i]->appName) << apps[i]->appName;
  auto list = module->recommendCtl();
  // Indexes 0 and 2 start the two pairs: 0 and 1 have no id, 2 and 3 have the same one.
  for (std::size_t pair : {0u, 2u}) {
    const auto first = apps[pair], second = apps[pair + 1];
    SCOPED_TRACE(first->appName + second->appName);
    list->selectedItem(first->iosUrl, first);
    // If records were compared by id, this would look like a second tap on the first app and clear
    // the selection instead of moving it.
    list->selectedItem(second->iosUrl, second);
    EXPECT_FALSE(first->isSeleted());
    EXPECT_TRUE(second->isSeleted());
    EXPECT_EQ(list->preferSelectedModer(), second);
    EXPECT_EQ(module->currentSelectedModer(), second);
    EXPECT_EQ(module->bagedButton()->titleForState(platform::ui::control_state::kNormal), "1");
    module->startShare();
    // An alert about a missing selection would mean that the controller lost track of the record
    // although the list shows it as selected.
    for (const auto& shown : platform::ui::AlertRegistry::shared().visibleAlerts())
      EXPECT_NE(shown->title(), JQTabBarController::kNoSelectionTitle);
    ASSERT_TRUE(sheetOf(module));
    EXPECT_EQ(analytics_->events.back().parameters["appName"], second->appName);
    platform::RunLoop::main().advance(0.4);
    sheetOf(module)->choose("");
    platform::RunLoop::main().advance(0.4);
    // Clearing at the end of the pass also lets the second pair start with nothing selected.
    list->selectedItem(second->iosUrl, second);  // the selected app again clears the selection
    EXPECT_FALSE(second->isSeleted());
    EXPECT_FALSE(list->preferSelectedModer());
    EXPECT_TRUE(module->bagedButton()->isHidden());
  }
}

TEST_F(JQTabBarControllerTest, ACompanyFilterThenTabZeroShowsTheWholeCatalogueAgain) {
  // The list is filtered through the company overlay, then restored by tab 0; the category overlay
  // is closed without a choice, and the last tab is opened to show a real switch.
  auto module = open();
  auto& bar = *module->CustomTabBar();
  bar.TabBarButtonArray()[3]->sendActionsForControlEvents(platform::ui::control_event::kTouchDown);
  auto overlay = JQcompanyView::sharedManager();
  // The overlay lies in the window, not in the module's view, so it stays usable while that view
  // takes no touches.
  EXPECT_EQ(overlay->superview(), window_);
  EXPECT_FALSE(module->view()->isUserInteractionEnabled());
  // Touching tab 3 opens an overlay over the list and leaves tab 0 as the selected screen.
  EXPECT_EQ(module->selectedIndex(), 0);
  // Longer than the overlay's 0.5 s interaction delay, so its touches are on again before a row is
  // chosen.
  platform::RunLoop::main().advance(0.6);
  overlay->tableview()->layoutIfNeeded();
  overlay->tableview()->userSelectedRow(platform::ui::IndexPath{0, 1});  // the second company
  // A choice reaches the list after the overlay's dismiss delay, not at once; the checks below
  // need this wait.
  platform::RunLoop::main().advance(0.6);
  EXPECT_TRUE(module->view()->isUserInteractionEnabled());
  auto shown = module->recommendCtl()->DataArray();
  ASSERT_FALSE(shown.empty());
  for (const auto& r : shown) EXPECT_EQ(r->company, overlay->companyArray()[1]);
  // Without this check a filter that kept the whole list could pass whenever all records had the
  // same company.
  EXPECT_LT(shown.size(), 6u);

  bar.TabBarButtonArray()[0]->sendActionsForControlEvents(platform::ui::control_event::kTouchDown);
  EXPECT_EQ(module->recommendCtl()->DataArray().size(), 6u);

  // A closed overlay leaves the list as it was, and the screen takes touches again.
  bar.TabBarButtonArray()[1]->sendActionsForControlEvents(platform::ui::control_event::kTouchDown);
  platform::RunLoop::main().advance(0.6);
  JQcatergoryView::sharedManager()->remove();
  platform::RunLoop::main().advance(0.4);
  EXPECT_EQ(module->recommendCtl()->DataArray().size(), 6u);
  EXPECT_TRUE(module->view()->isUserInteractionEnabled());

  bar.TabBarButtonArray()[4]->sendActionsForControlEvents(platform::ui::control_event::kTouchDown);
  // Unlike tabs 1 and 3, this one changes the selected screen.
  EXPECT_EQ(module->selectedIndex(), 4);
}

TEST_F(JQTabBarControllerTest, LeavingPopsTheHostsNavigationOrDismisses) {
  auto presented = open();
  presented->recommendCtl()->pop();
  platform::RunLoop::main().advance(0.5);
  // The presentation may be held by the host or by the navigation controller around it, so both
  // are checked.
  EXPECT_EQ(host_->presentedViewController(), nullptr);
  EXPECT_EQ(hostNav_->presentedViewController(), nullptr);

  auto pushed = JQTabBarController::create();
  // Giving the module the host's navigation hides the host's bar, here even before the push;
  // leaving must show it again.
  pushed->setOrginalNavigationController(hostNav_);
  EXPECT_TRUE(hostNav_->isNavigationBarHidden());
  hostNav_->pushViewController(pushed, false);
  platform::RunLoop::main().advance(0.1);
  ASSERT_EQ(hostNav_->topViewController(), pushed);
  pushed->recommendCtl()->pop();
  platform::RunLoop::main().advance(0.5);
  EXPECT_EQ(hostNav_->topViewController(), host_);
  EXPECT_FALSE(hostNav_->isNavigationBarHidden());
}

}  // namespace
