#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/View.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/spot/VmrPluginViewSpotTalkingDataUtil.h"
#include "plugin-sdk/plugin-center/tiles/tests/VmrTileTestSupport.h"

namespace {

using namespace platform::ui;
using U = VmrPluginViewSpotTalkingDataUtil;

// Tiles of stored plug-ins in holders placed along a strip, as the layouts give them.
class VmrPluginViewSpotTest : public VmrTileTest {
 protected:
  void SetUp() override {
    VmrTileTest::SetUp();
    useDevice(platform::DeviceProfile::Preset::Phone375x667);
    store({plugin("a"), plugin("b")});
    VmrGlobalVar::sharedVmrGlobalVar()->setIsPluginListLocalData(false);
  }
  // One tile with its holder at x.
  void place(const std::string& id, double x, long tag = 10001) {
    tiles.push_back(tile(id, 0, tag));
    holders.push_back(View::initWithFrame(Rect(x, 0, tiles.back()->frame().width(), 80)));
  }
  std::optional<platform::Json> seen(double offset) { return U::getUISpottedPluginViewInfoArrWithScrollViewBoundX(offset, holders, tiles); }
  static int reports() { return events("插件曝光"); }

  std::vector<std::shared_ptr<View>> holders;
  std::vector<std::shared_ptr<VmrPluginView>> tiles;
};

TEST_F(VmrPluginViewSpotTest, TheLogoInsetCountsOnBothEdgesOfTheBand) {
  place("a", 0);
  const double d = tiles[0]->getPluginViewLogoRightDistance();
  const double width = tiles[0]->frame().width();
  const double w = VmrScreenAdaptation::panelWidth();
  ASSERT_GT(d, 0);
  struct Case {
    const char* name;
    double offset;
    bool visible;
  };
  for (const Case& c : {Case{"logo on the left edge", d, true}, Case{"a point further left", d + 1, false},
                        Case{"logo on the right edge", width - d - w, true},
                        Case{"a point further right", width - d - w - 1, false}}) {
    SCOPED_TRACE(c.name);
    auto list = seen(c.offset);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), c.visible ? 1u : 0u);
  }
}

TEST_F(VmrPluginViewSpotTest, TheSeedListOrListsOfTwoLengthsReportNothing) {
  place("a", 0, 10003);
  auto list = seen(0);
  ASSERT_TRUE(list && list->size() == 1);
  EXPECT_EQ((*list)[0][U::kPositionKey], "3");
  EXPECT_EQ((*list)[0][U::kPluginUidKey], "a");
  holders.push_back(View::initWithFrame(Rect(0, 0, 10, 10)));
  EXPECT_FALSE(seen(0));
  holders.pop_back();
  VmrGlobalVar::sharedVmrGlobalVar()->setIsPluginListLocalData(true);
  EXPECT_FALSE(seen(0));
}

TEST_F(VmrPluginViewSpotTest, APlugInIsReportedOncePer1800Seconds) {
  place("a", 0, 10003);
  const auto list = *seen(0);
  auto defaults = platform::UserDefaults::standard();
  U::talkingDataThePluginViewSpot(list, "主页面", "line");
  ASSERT_EQ(reports(), 1);
  const auto event = platform::AnalyticsClient::shared().events().back();
  EXPECT_EQ(event.name, "主页面");
  EXPECT_EQ(event.parameters["Loc"], "3");
  EXPECT_EQ(event.parameters["pluginId"], "a");
  EXPECT_EQ(event.parameters["Model"], "line");
  const auto stored = defaults->dictionaryForKey(U::kReportTimesKey);
  ASSERT_TRUE(stored);

  // Within the interval: no event, and the store is not written again.
  platform::RunLoop::main().advance(1799);
  defaults->removeObjectForKey(U::kReportTimesKey);
  defaults->setObject(*stored, U::kReportTimesKey);
  U::talkingDataThePluginViewSpot(list, "主页面", "line");
  EXPECT_EQ(reports(), 1);
  EXPECT_EQ(defaults->dictionaryForKey(U::kReportTimesKey), stored);

  platform::RunLoop::main().advance(1);
  U::talkingDataThePluginViewSpot(list, "主页面", "line");
  EXPECT_EQ(reports(), 2);
  EXPECT_NE(defaults->dictionaryForKey(U::kReportTimesKey), stored);

  // The same plug-in twice in one call: both against the store as it was.
  platform::RunLoop::main().advance(1800);
  platform::Json twice = platform::Json::array({list[0], list[0]});
  U::talkingDataThePluginViewSpot(twice, "插件中心", "square");
  EXPECT_EQ(reports(), 4);
}

}  // namespace
