/*
 * Checks the tile list as a whole: which layout it picks, how it splits and orders tiles, when the
 * operation tile leads, which mask colour it uses and how a switch between layouts runs. Each case
 * stores a catalogue and settings first, then creates the list alone for a chosen width or inside
 * the full panel. Later changes reach a living list through updatePluginViews(), a notification or
 * doExchageStyle(), and animations move on only as the run loop is advanced.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/plugin-center/layouts/tests/VmrLayoutTestSupport.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginTools.h"

namespace {

using platform::Json;
using platform::UserDefaults;
using namespace platform::ui;

// Reads the plug-in ids in tile order, so that a whole split or ordering can be compared at once.
std::vector<std::string> ids(const VmrPluginListView::Tiles& tiles) {
  std::vector<std::string> out;
  for (const auto& tile : tiles) out.push_back(tile->pluginListItem()->pluginUid);
  return out;
}

TEST_F(VmrLayoutTest, TenPluginsAreAFlowWithoutButtonElevenTheStoredStyle) {
  store(plugins(10));
  auto list = build();
  EXPECT_EQ(list->coverStyle(), 0);
  EXPECT_TRUE(list->coverFlowView());
  EXPECT_FALSE(list->exchangeButton());

  store(plugins(11));
  UserDefaults::standard()->setString("1", VmrPluginListView::kCoverStyleKey);
  // The same list is rebuilt in place; the eleventh plug-in brings the button, and the stored "1"
  // now counts.
  list->updatePluginViews();
  EXPECT_TRUE(list->exchangeButton());
  EXPECT_EQ(list->coverStyle(), 1);
  EXPECT_TRUE(list->coverWallView());
  EXPECT_EQ(list->exchangeButton()->accessibilityLabel(), "exchangeButton");

  // Without a stored choice the style must come from the view info's initial value, not stay at
  // the wall shown a moment ago.
  UserDefaults::standard()->removeObjectForKey(VmrPluginListView::kCoverStyleKey);
  info->pluginCenterStyleForInit = 0;
  list->updatePluginViews();
  EXPECT_EQ(list->coverStyle(), 0);
}

TEST_F(VmrLayoutTest, TheFirstScreenSplit) {
  store(plugins(7));
  // Tiles stand 81.33 apart, so p3 covers 244 to 324. It sticks out by 4 points at width 320,
  // which is tolerated, and by 24 at width 300, which calls for a copy on the right page.
  for (double width : {320.0, 300.0}) {
    auto list = VmrPluginListView::initWithFrame(Rect(0, 0, width, 400));
    EXPECT_EQ(ids(list->middleCoverViewsArray()), (std::vector<std::string>{"p0", "p1", "p2", "p3"})) << width;
    const bool repeated = width == 300;
    EXPECT_EQ(list->middleCoverViewsArray()[3]->isRepeatView(), repeated) << width;
    auto right = ids(list->rightCoverViewsArray());
    if (repeated) {
      EXPECT_EQ(right, (std::vector<std::string>{"p3", "p4", "p5", "p6"}));
      // The copy leads the right tiles and carries view type 1, while the tile in the middle list
      // is marked as repeated.
      EXPECT_EQ(list->rightCoverViewsArray()[0]->viewType(), 1u);
    } else {
      EXPECT_EQ(right, (std::vector<std::string>{"p4", "p5", "p6"}));
    }
  }
}

TEST_F(VmrLayoutTest, RightTilesDoublesFirst) {
  store(Json::array({plugin("a"), plugin("b"), plugin("c"), plugin("d"), plugin("e"), plugin("s1"),
                     plugin("d1", {{"colSpan", "2"}}), plugin("s2"), plugin("d2", {{"colSpan", "2"}})}));
  // Five single tiles end at 405.33 of 414, so the right tiles begin with s1. Ordering moves the
  // doubles forward but keeps the catalogue order inside both groups.
  auto list = VmrPluginListView::initWithFrame(Rect(0, 0, 414, 400));
  EXPECT_EQ(ids(list->getOrderedRightCoverViewsArray()), (std::vector<std::string>{"d1", "d2", "s1", "s2"}));
}

TEST_F(VmrLayoutTest, TheOperationTileIsFirstOnlyInsideItsWindow) {
  const double now = platform::clock::wallNow();
  auto at = [](double t) { return platform::date::format(t, "yyyy-MM-dd HH:mm:ss"); };
  // The window reaches 60 seconds to either side of now, wide enough that storing times in whole
  // seconds does not matter.
  VmrUserDefaultsConfig::setStrData(at(now - 60), VmrOperationPluginTools::kStartTimeKey);
  VmrUserDefaultsConfig::setStrData(at(now + 60), VmrOperationPluginTools::kEndTimeKey);
  store(Json::array({plugin("a"), plugin("b"), plugin("op", {{"isOperationMagnet", "Y"}}), plugin("c")}));
  auto list = build();
  EXPECT_EQ(ids(list->allCoverViewsArray()).front(), "op");
  auto& state = *VmrGlobalVar::sharedVmrGlobalVar();
  // Marks the operation tile as showing, the state from which the end of the window counts as a
  // change.
  state.setIsOperationPluginShowing(true);
  int rebuilds = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserverForName(
      VmrOperationPluginTools::kCheckOperationPluginStatusNotification, nullptr, [&](const auto&) {});
  // A rebuild is recognised by a new flow view. Holding the old one also keeps its address from
  // being reused, which would hide a rebuild.
  auto before = list->coverFlowView();
  platform::RunLoop::main().advance(61);  // the window has ended
  platform::NotificationCenter::defaultCenter().post(VmrOperationPluginTools::kCheckOperationPluginStatusNotification);
  if (list->coverFlowView() != before) ++rebuilds;
  before = list->coverFlowView();
  // The first check has cleared the showing state, so a second one finds nothing to change and
  // must keep the view.
  platform::NotificationCenter::defaultCenter().post(VmrOperationPluginTools::kCheckOperationPluginStatusNotification);
  if (list->coverFlowView() != before) ++rebuilds;
  EXPECT_EQ(rebuilds, 1);
  EXPECT_FALSE(state.isOperationPluginShowing());
  // Outside the window the operation tile returns to its catalogue place, third.
  EXPECT_EQ(ids(list->allCoverViewsArray()), (std::vector<std::string>{"a", "b", "op", "c"}));
}

TEST_F(VmrLayoutTest, MaskColours) {
  store(plugins(3));
  auto list = build();
  ASSERT_TRUE(list->bgColor());
  EXPECT_NEAR(list->bgColor()->a, 0.7, 1e-9);
  EXPECT_EQ(list->bgColor()->r, 1);
  EXPECT_NEAR(list->coverFlowView()->backgroundColor()->a, 0.7, 1e-9);
  // The alpha is stored as a percentage and the colour as three numbers up to 255: "40" becomes
  // 0.4 and a red of 10 becomes 10/255.
  UserDefaults::standard()->setString("40", "VelmoraMaskAlpha");
  UserDefaults::standard()->setString("10,20,30", "VelmoraMaskColor");
  // The living list reads the stored mask again on this notification, without a rebuild by the
  // caller.
  platform::NotificationCenter::defaultCenter().post("VelmoraRenewMaskNotification");
  EXPECT_FLOAT_EQ(list->ratio(), 0.4f);
  ASSERT_TRUE(list->bgColor());
  // The ratio is a float, and 0.4f differs from 0.4 by about 6e-9, so the tolerance is wider than
  // for the values that never pass through it.
  EXPECT_NEAR(list->bgColor()->a, 0.4, 1e-6);
  EXPECT_NEAR(list->bgColor()->r, 10.0 / 255, 1e-9);
}

// The wall's left part takes the list's mask colour at (ratio - alpha); the
// difference leaves 0..1 when no mask colour is stored (ratio 0) or the stored
// percentage is above 100, and the stored alpha stays in range.
TEST_F(VmrLayoutTest, WallMaskAlphaStaysInRange) {
  // The differences before clamping are 0 - 0.7 = -0.7, 0.4 - 0 = 0.4, 0.4 - 0.7 = -0.3 and 1.5 -
  // 0 = 1.5.
  struct Case {
    const char* name;
    const char* maskAlpha;  // nullptr: nothing stored
    const char* maskColour;
    double alpha;
    double expected;
  } cases[] = {
      {"no mask colour, alpha 0.7", nullptr, nullptr, 0.7, 0},
      {"mask colour at 40 percent, alpha 0", "40", "10,20,30", 0, 0.4},
      {"mask colour at 40 percent, alpha 0.7", "40", "10,20,30", 0.7, 0},
      {"mask colour at 150 percent, alpha 0", "150", "10,20,30", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto defaults = UserDefaults::standard();
    // A missing value is removed explicitly, so nothing stored earlier can leak into the case.
    if (c.maskAlpha) defaults->setString(c.maskAlpha, "VelmoraMaskAlpha");
    else defaults->removeObjectForKey("VelmoraMaskAlpha");
    if (c.maskColour) defaults->setString(c.maskColour, "VelmoraMaskColor");
    else defaults->removeObjectForKey("VelmoraMaskColor");
    // Twelve plug-ins are more than ten, so the stored style "1" is honoured and a wall exists.
    store(plugins(12));
    defaults->setString("1", VmrPluginListView::kCoverStyleKey);
    auto list = build();
    ASSERT_TRUE(list->coverWallView());
    list->coverWallView()->setBackgroundAlpha(c.alpha, Color::black());
    auto colour = list->coverWallView()->coverWallViewLeft()->backgroundColor();
    ASSERT_TRUE(colour);
    EXPECT_NEAR(colour->a, c.expected, 1e-6);
  }
}

TEST_F(VmrLayoutTest, FlowToWallOpensTheRightPageUnderBlackAndStoresTheStyle) {
  store(plugins(12));
  UserDefaults::standard()->setString("0", VmrPluginListView::kCoverStyleKey);
  auto list = build();
  ASSERT_EQ(list->coverStyle(), 0);
  list->doExchageStyle();
  // The flow's visible tiles turn away, holders narrowed to L.
  auto holder = list->coverFlowView()->coverBgViewsArray()[0];
  // Checked before any time passes: the narrowing happens inside the call, ahead of the animation.
  EXPECT_DOUBLE_EQ(holder->frame().width(), side());
  // A quarter of a second outlasts the first 0.2 s turn but not the second, so the wall exists
  // while the flow has yet to be removed.
  platform::RunLoop::main().advance(0.25);
  ASSERT_TRUE(list->coverWallView());
  EXPECT_EQ(list->coverStyle(), 1);
  EXPECT_DOUBLE_EQ(list->coverWallView()->mainScrollView()->contentOffset().x, 414);
  EXPECT_EQ(list->coverWallView()->coverWallViewRight()->rightScrollView()->backgroundColor(),
            Color::black().withAlpha(0.7));
  // Now the second turn ends too; only then is the flow dropped and the new style stored.
  platform::RunLoop::main().advance(0.25);
  EXPECT_FALSE(list->coverFlowView());
  EXPECT_EQ(UserDefaults::standard()->stringForKey(VmrPluginListView::kCoverStyleKey), "1");
  // And back.
  list->doExchageStyle();
  // Covers both turns of the way back, 0.4 s together, in one step.
  platform::RunLoop::main().advance(0.6);
  EXPECT_EQ(list->coverStyle(), 0);
  EXPECT_FALSE(list->coverWallView());
  EXPECT_EQ(UserDefaults::standard()->stringForKey(VmrPluginListView::kCoverStyleKey), "0");
}

}  // namespace
