/*
 * Opens a group page with a single icon, taps it, and checks what the page did in answer: called
 * the home page, presented a screen, or nothing. The menu is written before the page opens, and
 * the recorded calls are cleared between opening and tapping, so what is compared comes from the
 * tap alone. An item with a route goes to the home page; one without is decided by its code. The
 * table's cases share one home page and one pocket page, so the loop takes down what a case showed
 * before the next begins.
 */
#include "shell/home/tests/SubHomeTest.h"

#include "platform/foundation/UserDefaults.h"
#include "standin/user/TouchDriver.h"
#include "shell/home/SubHomeSettings.h"
#include "shell/home/screens/AllActivitiesViewController.h"
#include "shell/home/screens/CommonWedController.h"
#include "shell/home/screens/PocketInsuranceViewController.h"

namespace shelltest {
namespace {

using platform::Json;

// The members are public because the checks in the case table are lambdas that reach them through
// a SubHomeRoutingTest reference; protected access would not allow that from the class TEST_F
// derives.
class SubHomeRoutingTest : public SubHomeTest {
 public:
  // A page of group 400 with one icon of the item.
  std::shared_ptr<UIImageView_Extend> onlyIcon(const Json& single) {
    writeMenu(Json{{SubHomeViewController::groupKey(400), Json::array({single})}});
    page = open(400);
    auto shown = icons(*page);
    return shown.empty() ? nullptr : shown.front();
  }
  // What the home page presented (through its navigation controller, as children present).
  std::shared_ptr<platform::ui::ViewController> presented() { return home->navigation->presentedViewController(); }
  std::shared_ptr<platform::ui::ViewController> presentedTop() {
    auto nav = std::dynamic_pointer_cast<platform::ui::NavigationController>(presented());
    return nav ? nav->topViewController() : nullptr;
  }
  std::shared_ptr<SubHomeViewController> page;
};

// Every tap ends with the pressed look off 0.3 s later, whatever it did.
TEST_F(SubHomeRoutingTest, EachIconBranchDoesItsOneThing) {
  // The subscription link signs the user id joined to the constant, here "A1001test-constant".
  // Both must be in place before the tap, and the hash expected below is fixed, so a change to
  // either value needs a new hash.
  platform::UserDefaults::standard()->setString("A1001", subhome::kUserIdDefaultsKey);
  SubHomeSettings settings;
  settings.subscriptionConstant = "test-constant";
  SubHomeSettings::setCurrent(settings);
  struct Case {
    const char* name;
    Json item;
    bool delegateAnswers;
    std::function<void(SubHomeRoutingTest&)> check;
  } cases[] = {
      {"a route goes to the routing delegate", item("clientList", "客户列表", "client/list"), true,
       [](SubHomeRoutingTest& t) {
         // Comparing the whole list checks the order as well: both flags are set before the route
         // is handed over, and nothing else is called.
         EXPECT_EQ(t.home->calls, (std::vector<std::string>{"setIsShowSelf:1", "setIsShowSelfWebView:0",
                                                             "handleMenuSkip:client/list:clientList"}));
         EXPECT_FALSE(t.presented());
       }},
      {"a delegate that does not route: only the look changes", item("clientList", "客户列表", "client/list"), false,
       [](SubHomeRoutingTest& t) {
         EXPECT_TRUE(t.home->calls.empty());
         EXPECT_FALSE(t.presented());
       }},
      {"nearby clients", item(subhome::kNearbyClientsCode, "附近客户"), true,
       [](SubHomeRoutingTest& t) { EXPECT_EQ(t.home->calls, std::vector<std::string>{"handleNearByClient"}); }},
      {"the second home feature", item(subhome::kSecondFeatureCode, "保费试算"), true,
       [](SubHomeRoutingTest& t) { EXPECT_EQ(t.home->calls, std::vector<std::string>{"handleSecondHomeFeature"}); }},
      {"the activities", item(subhome::kActivitiesCode, "精彩活动"), true,
       [](SubHomeRoutingTest& t) {
         EXPECT_TRUE(std::dynamic_pointer_cast<AllActivitiesViewController>(t.presentedTop()));
       }},
      {"a code the page does not know opens the activities too", item("whatever", "其他"), true,
       [](SubHomeRoutingTest& t) {
         EXPECT_TRUE(std::dynamic_pointer_cast<AllActivitiesViewController>(t.presentedTop()));
       }},
      {"the first pocket page, then the home page is told", item(subhome::kPocketInsurance1Code, "口袋保险"), true,
       [](SubHomeRoutingTest& t) {
         auto nav = std::dynamic_pointer_cast<platform::ui::NavigationController>(t.presented());
         ASSERT_TRUE(nav);
         EXPECT_TRUE(nav->isNavigationBarHidden());
         EXPECT_EQ(nav->topViewController(), PocketInsuranceViewController::shareInstance());
         EXPECT_EQ(PocketInsuranceViewController::shareInstance()->pageAddress(),
                   SubHomeSettings::current().pocketBaseAddress + subhome::kPocketInsurancePath1);
         EXPECT_EQ(t.home->calls, std::vector<std::string>{"setIsFromPocket:1"});
       }},
      {"the second pocket page", item(subhome::kPocketInsurance2Code, "口袋保单"), true,
       [](SubHomeRoutingTest& t) {
         // This is the same shared object the first pocket case used, so the tap has to give it
         // the new address. Unlike that case, the home page is told nothing.
         EXPECT_EQ(PocketInsuranceViewController::shareInstance()->pageAddress(),
                   SubHomeSettings::current().pocketBaseAddress + subhome::kPocketInsurancePath2);
         EXPECT_TRUE(t.home->calls.empty());
       }},
      {"the subscription link", item(subhome::kSubscriptionCode, "澜舍订阅"), true,
       [](SubHomeRoutingTest& t) {
         // Presented by the home page's navigation controller.
         auto web = std::dynamic_pointer_cast<CommonWedController>(t.home->navigation->presentedViewController());
         ASSERT_TRUE(web);
         EXPECT_EQ(web->title(), "澜舍订阅");
         // SHA-1 of "A1001" followed by the constant, in lower-case hex.
         EXPECT_EQ(web->pageAddress(), "https://subscribe.agent-app.invalid/lanshe/index.html?userId=A1001&sign="
                                       "0c67005dea34d118f86e1bf253c4b2ef25b1dc0b");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    home->answersHandleMenuSkip = c.delegateAnswers;
    auto tapped = onlyIcon(c.item);
    ASSERT_TRUE(tapped);
    home->calls.clear();
    standin::TouchDriver touches(window);
    // An icon is 48 points wide and 80 high, so (24, 24) lies midway across its upper part. The
    // driver touches the window, hence the conversion to window coordinates.
    const auto centre = tapped->convertPointToView({24, 24}, nullptr);
    touches.tap(centre);
    EXPECT_TRUE(tapped->isSubViewLight());
    // The two steps bracket the 0.3 s: the icon is still lit at 0.29 s and must be off at 0.31 s.
    platform::RunLoop::main().advance(0.29);
    EXPECT_TRUE(tapped->isSubViewLight());
    platform::RunLoop::main().advance(0.02);
    EXPECT_FALSE(tapped->isSubViewLight());
    platform::RunLoop::main().advance(1);  // presentations end
    // An ASSERT that fails inside a check returns from its lambda only, so the cleanup below still
    // runs.
    c.check(*this);
    if (presented()) home->navigation->dismissViewControllerAnimated(false);
    platform::RunLoop::main().advance(1);
    page->view()->removeFromSuperview();
  }
}

// The router key is there but holds an empty string, so the code decides. Expecting a single call
// also rules out the two flags that the route branch sets first.
TEST_F(SubHomeRoutingTest, AnEmptyRouteIsNoRoute) {
  auto tapped = onlyIcon(item(subhome::kNearbyClientsCode, "附近客户", ""));
  home->calls.clear();
  page->handleClick(*tapped);
  EXPECT_EQ(home->calls, std::vector<std::string>{"handleNearByClient"});
}

}  // namespace
}  // namespace shelltest
