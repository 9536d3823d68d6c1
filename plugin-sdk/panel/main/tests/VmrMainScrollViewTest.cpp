/*
 * Drives real panels through collapsing, paging, touches, guides, banners and the bar's link. A
 * test stores its settings first, then builds the panel, because construction already decides
 * about guides, banner and cover style. It then calls the panel, its scroll delegate or the
 * notification centre, and advances the run loop where an animation has to finish. Results are
 * read from frames, flags, counted notifications and recorded events. User defaults and shared
 * objects carry over between passes of a loop, so the order of cases can matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/panel/banner/VmrBannerView.h"
#include "plugin-sdk/panel/breathe/VmrBreatheView.h"
#include "plugin-sdk/panel/guide/VmrCenterPageGuideAnimationViewContainer.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverFlowView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallView.h"
#include "plugin-sdk/plugin-center/layouts/tests/VmrLayoutTestSupport.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"

namespace {

using namespace platform::ui;
using platform::UserDefaults;
using G = VmrGuideAnimationServer;
using platform::DeviceProfile;

// The panel on the 414-point phone over 20 stored plug-ins, 400 points high.
class VmrMainScrollViewTest : public VmrLayoutTest {
 protected:
  // The guides are left due here, so a panel built without guidesShown gets the guide container
  // over its bottom row.
  void SetUp() override {
    VmrLayoutTest::SetUp();
    store(plugins(20));
  }
  // Has to run before the panel is built: marking the guides afterwards would not take away a
  // container that construction has already made.
  static void guidesShown() {
    for (const char* key : {G::kRightKey, G::kTipsNewMessageKey, G::kLeftKey}) G::updateGuideAnimationBroadcastStatus(true, key);
  }
  std::shared_ptr<VmrMainScrollView> panel(double height = 400) {
    build(height);
    return main;
  }
  static void run(double seconds) { platform::RunLoop::main().advance(seconds); }
  static double w() { return VmrScreenAdaptation::panelWidth(); }
};

// On the 375-point phone the tile page starts at x = 375, on the wider pad at 414, since the panel
// width stops there.
TEST_F(VmrMainScrollViewTest, PagesArePanelWidthWideAndThePanelOpensOnItsTiles) {
  struct Case {
    DeviceProfile::Preset device;
    double width;
  };
  for (const Case& c : {Case{DeviceProfile::Preset::Phone375x667, 375}, Case{DeviceProfile::Preset::Pad768x1024, 414}}) {
    SCOPED_TRACE(c.width);
    useDevice(c.device);
    // The frame is 768 points wide on both devices, so it differs from the panel width and the
    // expectations below can tell the two apart.
    auto main = VmrMainScrollView::initWithFrame(Rect(0, 0, 768, 400));
    EXPECT_EQ(VmrScreenAdaptation::panelWidth(), c.width);
    EXPECT_EQ(main->leftView()->frame(), Rect(0, 0, c.width, 400));
    EXPECT_EQ(main->pluginListView()->frame(), Rect(c.width, 0, c.width, 400));
    EXPECT_EQ(main->contentSize().width, 2 * 768);  // the frame's width, not W
    // A new panel opens at the frame's width. Only scrollToVelmoraHomePage brings it to W, where
    // isMainScrollOnMainScreen holds.
    EXPECT_EQ(main->contentOffset().x, 768);
    main->scrollToVelmoraHomePage();
    EXPECT_EQ(main->contentOffset().x, c.width);
    EXPECT_TRUE(main->isMainScrollOnMainScreen());
    EXPECT_EQ(main->accessibilityLabel(), "mainScro");
  }
}

// The same guides are due in both passes; only the host's layout setting decides whether the
// container appears.
TEST_F(VmrMainScrollViewTest, DueGuidesShowTheContainerUnlessThePanelIsShownFromTheTop) {
  const double l = VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginLength();
  for (bool fromTop : {false, true}) {
    SCOPED_TRACE(fromTop);
    info->isFromTop = fromTop;
    auto main = panel();
    EXPECT_EQ(main->pluginListView()->superview(), main);
    EXPECT_TRUE(main->isMainScrollOnMainScreen());
    auto container = main->centerPageGuideAnimationViewContainer();
    if (fromTop) {
      EXPECT_FALSE(container);
      // Shown from the top, the bar waits just above the panel at y = -30 with its full height of
      // 30.
      EXPECT_EQ(main->breathView()->frame(), Rect(w(), -30, w(), 30));
      continue;
    }
    ASSERT_TRUE(container);
    // The container covers the bottom row only: it is one tile length high and ends at the panel's
    // lower edge of 400.
    EXPECT_EQ(container->frame(), Rect(w(), 400 - l, w(), l));
    EXPECT_EQ(container->types(), (std::vector<int>{0, 2}));
    // The container refuses the point although it lies within its width, so touches there can
    // reach the tiles below.
    EXPECT_FALSE(container->pointInside(Point{10, 10}, nullptr));
    // The guides' end removes the container.
    container->clearCenterPageGuideAnimationView();
    EXPECT_FALSE(main->centerPageGuideAnimationViewContainer());
    EXPECT_FALSE(container->superview());
  }
}

// Three stores without a usable banner: nothing, a string in place of the dictionary, and a
// complete banner whose period ended in 2020. Each must leave scrolling on and no banner flag set.
TEST_F(VmrMainScrollViewTest, WithoutAReadyBannerTheTilesShowAndBothNotificationsGo) {
  struct Case {
    const char* name;
    std::optional<platform::Json> stored;
  };
  const platform::Json expired = {{"bannerName", "b"},         {"imgUrl", "https://i.example/b.png"},
                                  {"imgType", "png"},          {"startTime", "2020-1-1 00:00:00"},
                                  {"endTime", "2020-1-2 00:00:00"}, {"loginType", "0"},
                                  {"effectiveScene", "1"}};
  guidesShown();
  for (const Case& c : {Case{"none", std::nullopt}, Case{"no dictionary", platform::Json("banner")},
                        Case{"out of its time", expired}}) {
    SCOPED_TRACE(c.name);
    // An object and a plain string are stored through different setters; the string case checks
    // that a value of the wrong type is tolerated.
    if (c.stored && c.stored->is_object())
      UserDefaults::standard()->setObject(*c.stored, VmrBannerView::kBannerDictKey);
    else if (c.stored)
      UserDefaults::standard()->setString(c.stored->get<std::string>(), VmrBannerView::kBannerDictKey);
    // Counting starts before the panel exists, because both notifications are posted while it is
    // being built.
    auto guides = countNotifications(VmrMainScrollView::kShowNewPluginGuideNotification);
    auto messages = countNotifications(VmrMainScrollView::kRenewMessageListNotification);
    auto main = panel();
    EXPECT_FALSE(main->isBannerShowing());
    EXPECT_TRUE(main->isScrollEnabled());
    EXPECT_FALSE(main->centerPageGuideAnimationViewContainer());
    EXPECT_EQ(main->pluginListView()->superview(), main);
    EXPECT_EQ(*guides, 1);
    EXPECT_EQ(*messages, 1);
  }
}

// Each case prepares the panel in its own way, then tries to collapse it. Only the first case goes
// on to check the collapsed frames, the touches and the way back.
TEST_F(VmrMainScrollViewTest, CollapseIsRefusedOffTheTilesDuringABannerAndASecondTime) {
  guidesShown();
  struct Case {
    const char* name;
    std::function<void(VmrMainScrollView&)> before;
    bool collapses;
  };
  const std::vector<Case> cases = {
      {"on the tiles", [](VmrMainScrollView&) {}, true},
      {"on the left screen", [](VmrMainScrollView& m) { m.setContentOffset(Point{0, 0}); }, false},
      {"during a banner", [](VmrMainScrollView& m) { m.setIsBannerShowing(true); }, false},
      {"collapsed already", [](VmrMainScrollView& m) { m.animationUp(); }, true},
      {"wall scrolled",
       [](VmrMainScrollView& m) {
         // Style 1 is stored for this case alone, and a wall offset of 50 is enough to refuse.
         m.pluginListView()->coverWallView()->mainScrollView()->setContentOffset(Point{50, 0});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The style is stored before the panel is built, since the wall case reaches for the wall view
    // straight afterwards.
    UserDefaults::standard()->setString(std::string(c.name) == "wall scrolled" ? "1" : "0",
                                        VmrPluginListView::kCoverStyleKey);
    auto main = panel();
    drain();
    const Rect before = main->pluginListView()->frame();
    c.before(*main);
    // Taken after the preparation, so in the "collapsed already" case it holds the frame the first
    // collapse set, and the second call must leave it alone.
    const Rect ready = main->pluginListView()->frame();
    main->animationUp();
    run(1);
    // "collapsed already" expects true although its second call is refused: the flag is still set
    // from the first.
    EXPECT_EQ(main->isAnimationUp(), c.collapses);
    if (!c.collapses || std::string(c.name) == "collapsed already") {
      // Nothing moved (a second collapse keeps the first one's frames).
      EXPECT_EQ(main->pluginListView()->frame(), ready);
      continue;
    }
    // The list moves down by its own height, so with 400 points its top sits at the panel's lower
    // edge.
    EXPECT_EQ(main->pluginListView()->frame().y(), before.height());  // moved down out of view
    EXPECT_EQ(main->breathView()->frame(), Rect(w(), 400 - 30, w(), 30));
    EXPECT_FALSE(main->isScrollEnabled());
    // Collapsed: the bar's strip keeps a touch, elsewhere passes to the host page.
    EXPECT_TRUE(main->shouldLoseClickAtPointInside(Point{w() + 20, 385}));
    // The strip runs from y = 370 to 400, so 385 above is inside it and 200 is not. The x is
    // counted from W because the tile page starts there.
    EXPECT_FALSE(main->shouldLoseClickAtPointInside(Point{w() + 20, 200}));
    main->animationDown();
    run(1);
    EXPECT_FALSE(main->isAnimationUp());
    // The expansion has to restore the frame exactly, as the next collapse starts from
    // originalFrame.
    EXPECT_EQ(main->pluginListView()->frame(), main->originalFrame());
    EXPECT_TRUE(main->isScrollEnabled());
  }
}

// The bar's frame is the telling value: an expansion that ran without a collapse would fold it to
// zero height.
TEST_F(VmrMainScrollViewTest, ExpandWithoutACollapseDoesNothing) {
  guidesShown();
  auto main = panel();
  const Rect bar = main->breathView()->frame();
  main->animationDown();
  run(1);
  EXPECT_FALSE(main->isAnimationUp());
  EXPECT_EQ(main->breathView()->frame(), bar);
}

// With the flow at its start, the drag may go on to the left screen. With the flow scrolled by 60,
// the panel must stop at its tile page first.
TEST_F(VmrMainScrollViewTest, ADragLeftWithTheTilesScrolledLandsOnTheTiles) {
  guidesShown();
  UserDefaults::standard()->setString("0", VmrPluginListView::kCoverStyleKey);
  for (double tiles : {0.0, 60.0}) {
    SCOPED_TRACE(tiles);
    auto main = panel();
    main->pluginListView()->coverFlowView()->mainScrollView()->setContentOffset(Point{tiles, 0});
    // The end of a drag towards the left screen: paging would land at 0.
    Point target{0, 0};
    // The target is passed by reference and rewritten by the delegate: it stays 0 in the first
    // pass and becomes W in the second.
    main->delegate()->scrollViewWillEndDragging(*main, Point{-2, 0}, target);
    EXPECT_EQ(target.x, tiles == 0 ? 0 : w());
  }
}

// An empty link opens no page, yet the tap still counts, expands the panel and reaches the host
// exactly once.
TEST_F(VmrMainScrollViewTest, AnEmptyBarLinkRecordsExpandsAndTellsTheHost) {
  struct Host : OnVelmoraUIChangeDelegate {
    int taps = 0;
    void onClickBreatheView() override { ++taps; }
  };
  auto host = std::make_shared<Host>();
  VelmoraLib::share()->setDelegate(host);
  guidesShown();
  auto main = panel();
  // The panel is collapsed first; otherwise the later check that it is not collapsed would hold
  // without any expansion.
  main->animationUp();
  run(1);
  main->clickAnimationDown("", 0);
  run(1);
  EXPECT_EQ(events("蓝条"), 1);
  EXPECT_FALSE(main->isAnimationUp());
  EXPECT_EQ(host->taps, 1);
  EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->isOpenPluginView());
}

// The wall is scrolled by 50, so its right part is showing. The point at y = 1 lies above that
// part: without the mask it goes to the host page, with the mask the panel keeps it.
TEST_F(VmrMainScrollViewTest, TheWallScrolledUnderAFullScreenMaskPassesNothing) {
  guidesShown();
  UserDefaults::standard()->setString("1", VmrPluginListView::kCoverStyleKey);
  for (bool mask : {false, true}) {
    SCOPED_TRACE(mask);
    // Set before the panel is built, so each pass starts from its own mask setting.
    info->isFullScreenMask = mask;
    auto main = panel();
    drain();
    main->pluginListView()->coverWallView()->mainScrollView()->setContentOffset(Point{50, 0});
    // Above the wall's right part: passes without the mask.
    EXPECT_EQ(main->shouldLoseClickAtPointInside(Point{w() + 20, 1}), mask);
  }
}

}  // namespace

namespace {

// The services take a general view and have to recognise the panel behind it. The test runs the
// same collapse and touch checks as a direct call would, then hands over a view that is no panel.
TEST_F(VmrMainScrollViewTest, ThePanelBehindTheSeamMakesTheRootAndAnswersForIt) {
  guidesShown();
  VmrPanelServices services;
  auto view = services.createMainScrollView(Rect(0, 0, 414, 400));
  auto main = std::dynamic_pointer_cast<VmrMainScrollView>(view);
  ASSERT_TRUE(main);
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->mainScrollView(), main);
  EXPECT_TRUE(services.hasBreathView(*main));
  EXPECT_FALSE(services.isScrolling(*main));
  EXPECT_FALSE(services.isShowLeftView(*main));
  services.animationUp(*main);
  platform::RunLoop::main().advance(1);
  EXPECT_TRUE(main->isAnimationUp());
  EXPECT_TRUE(services.shouldLoseClickAtPointInside(*main, Point{w() + 20, 385}));
  EXPECT_FALSE(services.shouldLoseClickAtPointInside(*main, Point{w() + 20, 100}));
  // The run loop is not advanced here: moving the offset to 0 must make isShowLeftView true at
  // once, even while the expansion is still running.
  services.animationDown(*main);
  main->setContentOffset(Point{0, 0});
  EXPECT_TRUE(services.isShowLeftView(*main));
  // A plain view is no panel: the seam's defaults answer.
  auto plain = View::initWithFrame(Rect(0, 0, 10, 10));
  EXPECT_FALSE(services.hasBreathView(*plain));
  // The default for an unknown view is to keep the touch, and above it to report no breathe bar.
  EXPECT_TRUE(services.shouldLoseClickAtPointInside(*plain, Point{1, 1}));
}

}  // namespace

namespace {

// The tips guide, type 1, is appended to a container that already holds 0 and 2; without one, a
// container with type 1 alone is made.
TEST_F(VmrMainScrollViewTest, TheTipsGuideJoinsOrMakesTheContainerAndAClosedPageAsksForGuides) {
  struct Case {
    const char* name;
    bool guidesDue;
    std::vector<int> expected;
  };
  // The case with due guides comes first, since the marks set for the other case would carry over
  // into it.
  for (const Case& c : {Case{"with the guides' container", true, {0, 2, 1}}, Case{"without one", false, {1}}}) {
    SCOPED_TRACE(c.name);
    // The tips guide itself stays due: the panel listens for it only then.
    if (!c.guidesDue)
      for (const char* key : {G::kRightKey, G::kLeftKey}) G::updateGuideAnimationBroadcastStatus(true, key);
    auto main = panel();
    platform::NotificationCenter::defaultCenter().post(VmrMainScrollView::kShowTipsNotification);
    auto container = main->centerPageGuideAnimationViewContainer();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->types(), c.expected);
    // The last subview is drawn on top, so the container must come last to cover the tiles and the
    // bar.
    EXPECT_EQ(main->subviews().back(), container);  // in front

    // A plug-in page went away: the flag clears and the guides are asked for.
    // (The right guide marked itself shown as it started; a background would
    // make it due again.)
    if (c.guidesDue) G::updateGuideAnimationBroadcastStatus(false, G::kRightKey);
    VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenPluginView(true);
    // Counting starts only now, so what was posted while the panel was built is left out. A due
    // guide asks for the centre-page guides, otherwise the new-tile guide is asked for.
    auto shows = countNotifications(c.guidesDue ? VmrMainScrollView::kShowGuideAnimationNotification
                                                : VmrMainScrollView::kShowNewPluginGuideNotification);
    platform::NotificationCenter::defaultCenter().post(VmrMainScrollView::kWebviewDisappearNotification);
    EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->isOpenPluginView());
    EXPECT_EQ(*shows, 1);
    main->clearCenterPageGuideAnimationView();
  }
}

// The delegate is called in the order of a real drag: begin, offset change, end. The first drag
// goes from W to 0 and gives direction 2, the second goes back and gives direction 1.
TEST_F(VmrMainScrollViewTest, SettlingOnTheLeftScreenOrTheTilesPostsItsNotifications) {
  guidesShown();
  auto main = panel();
  // The three counters are registered after the panel is built, because construction posts the
  // new-tile notification too.
  auto removes = countNotifications(VmrMainScrollView::kRemoveTipsAndLeftGuideNotification);
  auto images = countNotifications(VmrMainScrollView::kDownloadImageSourceNotification);
  auto tiles = countNotifications(VmrMainScrollView::kShowNewPluginGuideNotification);
  auto delegate = main->delegate();
  delegate->scrollViewWillBeginDragging(*main);
  EXPECT_TRUE(main->isScrolling());
  main->setContentOffset(Point{0, 0});
  EXPECT_EQ(main->scrollDirection(), 2);
  EXPECT_TRUE(main->isShowLeftView());
  // One drag settles here, after decelerating; the other settles below when the finger lifts with
  // no deceleration to follow. Both ends have to count as settled.
  delegate->scrollViewDidEndDecelerating(*main);
  EXPECT_FALSE(main->isScrolling());
  EXPECT_EQ(*removes, 1);
  EXPECT_EQ(*images, 1);
  delegate->scrollViewWillBeginDragging(*main);
  main->setContentOffset(Point{w(), 0});
  EXPECT_EQ(main->scrollDirection(), 1);
  delegate->scrollViewDidEndDragging(*main, false);
  EXPECT_EQ(*tiles, 1);
  // Still 1: settling on the tiles must not post the left screen's notification again.
  EXPECT_EQ(*removes, 1);
}

}  // namespace

namespace {

TEST_F(VmrMainScrollViewTest, ABarLinkOpensOnlyAsAWebPageAndEveryTapIsRecorded) {
  guidesShown();
  auto host = std::make_shared<platform::ui::ViewController>();
  VmrGlobalVar::sharedVmrGlobalVar()->setSuperController(host);
  std::vector<std::string> opened;
  // The maker notes each address in a local vector, which it holds by reference, so it must be
  // removed before the test ends.
  VmrOpenPluginViewTool::setPluginControllerMaker([&](const VmrOpenPluginViewTool::Item& item) {
    opened.push_back(item->url);
    return std::make_shared<platform::ui::ViewController>();
  });
  struct Case {
    std::string url;
    bool opens;
  };
  int taps = 0;
  for (const Case& c : {Case{"", false}, Case{"HTTPS://m.example/a", true}, Case{"javascript:alert(1)", false},
                        Case{"file:///etc/passwd", false}}) {
    SCOPED_TRACE(c.url);
    opened.clear();
    auto main = panel();
    main->clickAnimationDown(c.url, 1);
    // Events add up over the whole test, so the expected total grows by one with each case,
    // refused links included.
    EXPECT_EQ(events("蓝条"), ++taps);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    platform::RunLoop::main().advance(1);
    // A page presented in this pass is dismissed so that the next case can present its own.
    host->dismissViewControllerAnimated(false);
    platform::RunLoop::main().advance(1);
  }
  VmrOpenPluginViewTool::setPluginControllerMaker(nullptr);
}

// The banner's end reaches the panel through its delegate: a banner already
// taken off the panel (the application went to the background) still turns
// the panel's scrolling back on and clears its banner flag.
TEST_F(VmrMainScrollViewTest, ABannerOffThePanelStillGivesTheScrollingBack) {
  // Scrolling off and the flag on are set by hand, to put the panel in the state a running banner
  // leaves it in.
  auto main = panel();
  main->setScrollEnabled(false);
  main->setIsBannerShowing(true);
  // The banner is never added to the panel; the delegate is its only way to give the state back.
  auto banner = VmrBannerView::initWithFrame(Rect(w(), 300, w(), 100));
  banner->setBannerDelegate(std::static_pointer_cast<VmrBannerViewDelegate>(main));
  auto item = std::make_shared<VmrBannerItem>();
  item->imgUrl = "https://i.example/none.png";  // no stored picture: the play ends at once
  item->imgType = "png";
  banner->showBanner(item);
  EXPECT_FALSE(banner->superview());
  EXPECT_TRUE(main->isScrollEnabled());
  EXPECT_FALSE(main->isBannerShowing());
}

// The banner's end asks for the new-tile guide, the notification the panel
// posts under the same name; the centre-page guides have a name of their own.
TEST(VmrPanelNotificationNames, EachGuideNotificationHasItsOwnName) {
  // Observers are matched by name, so the constants of the two classes must hold equal text. The
  // comparison is by characters, as equal addresses would prove nothing about that.
  struct Case {
    const char* constant;
    const char* name;
  } cases[] = {{VmrBannerView::kShowNewPluginGuideNotification, "vmrShowNewPluginGuideAnimation"},
               {VmrMainScrollView::kShowNewPluginGuideNotification, "vmrShowNewPluginGuideAnimation"},
               {VmrMainScrollView::kShowGuideAnimationNotification, "ShowGuideAnimationName"}};
  for (const auto& c : cases) EXPECT_STREQ(c.constant, c.name);
}

}  // namespace
