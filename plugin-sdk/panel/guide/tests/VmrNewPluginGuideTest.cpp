// The new-tile hints: which plug-ins are due, one shake at a time, and the
// shake over its tile.
#include <gtest/gtest.h>

#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/panel/guide/VmrNewPluginGuideAnimationManager.h"
#include "plugin-sdk/panel/guide/VmrNewPluginGuideAnimationView.h"
#include "plugin-sdk/panel/guide/tests/VmrGuideTestSupport.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/spot/VmrPluginViewSpotTalkingDataUtil.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

using platform::Json;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;
using M = VmrNewPluginGuideAnimationManager;

// Fixture shared by the tests below. A test first feeds the catalogue with serve(), then, if it
// looks at views, builds them with layTiles(), and finally drives the singleton manager through
// m() and reads the result from views, stored records and notifications.
class VmrNewPluginGuideTest : public VmrGuideTest {
 protected:
  // The catalogue from the plug-in center's stand-in.
  void serve(const Json& list) {
    center->setPluginList(list, "v1");
    std::make_shared<VmrPluginListManager>()->loadData();
    settle();
  }
  // An empty version leaves the key out altogether, which gives a plug-in that is flagged new but
  // has no version to record.
  static Json fresh(const std::string& id, const std::string& version) {
    Json fields = {{"isNewPlugin", "Y"}};
    if (!version.empty()) fields["pluginVersion"] = version;
    return plugin(id, fields);
  }
  static Json visible(std::initializer_list<const char*> ids) {
    Json list = Json::array();
    for (const char* id : ids) list.push_back({{VmrPluginViewSpotTalkingDataUtil::kPluginUidKey, id}});
    return list;
  }
  static std::shared_ptr<M> m() { return M::sharedVmrNewPluginGuideAnimationManager(); }
  // A missing record and a record of empty text both come back as "", so this cannot tell the two
  // apart.
  static std::string recorded(const std::string& id) {
    auto list = VmrUserDefaultsConfig::getDictionaryData(M::kPluginInfoListKey).value_or(Json::object());
    return platform::value::getString(list, id);
  }
  // Tiles in one holder each, side by side in a row view of a window, tagged
  // 10003, 10004, ...
  void layTiles(const std::vector<std::string>& ids) {
    window = platform::ui::Window::create();
    window->makeKeyAndVisible();
    row = std::make_shared<View>(Rect(0, 200, 414, 200));
    window->addSubview(row);
    tiles.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // Every tile needs a holder of its own because the shake runs on the holder's layer. Holders
      // are 80 wide at a step of 90: the first spans x 10 to 90, the second 100 to 180.
      auto holder = std::make_shared<View>(Rect(10 + 90.0 * i, 50, 80, 80));
      row->addSubview(holder);
      auto t = tile(ids[i], 0, 10003 + static_cast<long>(i));
      t->setFrame(Rect(0, 0, 80, 80));
      holder->addSubview(t);
      tiles.push_back(t);
    }
  }
  // Searches direct subviews only; null means that the tile carries no guide at the moment.
  static std::shared_ptr<VmrNewPluginGuideAnimationView> guideOn(const std::shared_ptr<VmrPluginView>& t) {
    for (const auto& v : t->subviews())
      if (auto g = std::dynamic_pointer_cast<VmrNewPluginGuideAnimationView>(v)) return g;
    return nullptr;
  }
  // The animation sits on the superview's layer, not on the tile's, so a tile without a superview
  // counts as still.
  static bool shaking(const std::shared_ptr<VmrPluginView>& t) {
    return t->superview() && t->superview()->layer().animationForKey(VmrNewPluginGuideAnimationView::kShakeAnimationKey);
  }

  std::shared_ptr<View> row;
  std::vector<std::shared_ptr<VmrPluginView>> tiles;
};

TEST_F(VmrNewPluginGuideTest, ANewPluginIsDueOncePerVersion) {
  struct Case {
    const char* id;
    std::optional<std::string> recordedVersion;
    std::string version;
    bool due;
  };
  // Due means that the catalogue has a version and the record differs from it. Version 3 is due
  // against no record, "2" and "", but not against "3", so dueCount ends at 3.
  const std::vector<Case> cases = {Case{"never-shown", std::nullopt, "3", true}, Case{"shown-for-2", "2", "3", true},
                                   Case{"shown-for-3", "3", "3", false}, Case{"empty-record", "", "3", true},
                                   Case{"no-version", std::nullopt, "", false}};
  Json list = Json::array({plugin("old")});
  std::size_t dueCount = 0;
  for (const Case& c : cases) {
    // Records go in before serve(), since the list of due plug-ins is built from the catalogue
    // only once. A nullopt writes nothing, while "" writes an empty record.
    if (c.recordedVersion) M::recordNewPluginAnimationWithPluginID(c.id, *c.recordedVersion);
    list.push_back(fresh(c.id, c.version));
    dueCount += c.due ? 1 : 0;
  }
  serve(list);
  EXPECT_EQ(M::newPluginCount(), dueCount);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto shakes = countNotifications(std::string(M::kAnimationPrefix) + c.id);
    // "old" is visible as well and comes first, but it lacks the new flag and must not keep the
    // new plug-in from being found.
    m()->queryCurrentAnimationView(visible({"old", c.id}));
    EXPECT_EQ(*shakes, c.due ? 1 : 0);
    // A shake stores the catalogue's version. Without one the record stays as it was: "3" for
    // shown-for-3, nothing for no-version.
    EXPECT_EQ(recorded(c.id), c.due ? c.version : c.recordedVersion.value_or(""));
    m()->queryCurrentAnimationView(visible({c.id}));
    EXPECT_EQ(*shakes, c.due ? 1 : 0) << "once per process and version";
  }
  // Each shake takes its plug-in off the list, so the count falls from 3 to 0.
  EXPECT_EQ(M::newPluginCount(), 0u);
  serve(Json::array({fresh("later", "1")}));
  EXPECT_EQ(M::newPluginCount(), 0u) << "the list is built once per process";
}

TEST_F(VmrNewPluginGuideTest, TwoNewTilesShakeOneAfterTheOther) {
  serve(Json::array({fresh("a", "1"), fresh("b", "1")}));
  layTiles({"a", "b"});
  auto stops = countNotifications(M::kAnimationStopNotification);
  m()->queryCurrentAnimationView(visible({"a", "b"}));
  EXPECT_TRUE(shaking(tiles[0]));
  EXPECT_FALSE(shaking(tiles[1]));
  EXPECT_TRUE(m()->isGuiding());
  run(5.3);  // three 1.8 s rocks
  EXPECT_TRUE(shaking(tiles[0]));
  // The first shake lasts 3 x 1.8 = 5.4 s. At 5.3 s it still runs; at 5.5 s it is over and the
  // second has started without a new query.
  run(0.2);
  EXPECT_EQ(*stops, 1);
  EXPECT_FALSE(shaking(tiles[0]));
  EXPECT_FALSE(guideOn(tiles[0])) << "the guide view leaves its tile";
  EXPECT_TRUE(shaking(tiles[1]));
  // The second shake starts at about 5.4 s and ends near 10.8 s; the clock now stands at 11.0 s.
  run(5.5);
  EXPECT_EQ(*stops, 2);
  EXPECT_FALSE(m()->isGuiding());
  EXPECT_EQ(recorded("a"), "1");
  EXPECT_EQ(recorded("b"), "1");
}

TEST_F(VmrNewPluginGuideTest, ADragDuringTheFirstShakeLeavesTheSecondForTheNextQuery) {
  serve(Json::array({fresh("a", "1"), fresh("b", "1")}));
  layTiles({"a", "b"});
  auto stops = countNotifications(M::kAnimationStopNotification);
  // Taken before the query, because starting a shake reorders the row's subviews.
  const auto orderBefore = row->subviews();
  m()->queryCurrentAnimationView(visible({"a", "b"}));
  EXPECT_EQ(row->subviews().back(), tiles[0]->superview()) << "the shaken holder comes to the front";
  EXPECT_FALSE(tiles[0]->clipsToBounds());
  run(1);
  post("StopCurrentGuideAnimationName");
  run(0.1);
  EXPECT_EQ(*stops, 0) << "a stopped shake posts nothing";
  EXPECT_FALSE(shaking(tiles[0]));
  EXPECT_FALSE(shaking(tiles[1]));
  EXPECT_FALSE(m()->isGuiding());
  EXPECT_EQ(row->subviews(), orderBefore) << "back below the next tile's holder";
  EXPECT_TRUE(tiles[0]->clipsToBounds());
  EXPECT_FALSE(guideOn(tiles[0]));
  // Longer than a whole 5.4 s shake, so a second tile still waiting in a queue would have shown
  // itself by now.
  run(10);
  EXPECT_FALSE(shaking(tiles[1]));
  m()->queryCurrentAnimationView(visible({"a", "b"}));
  EXPECT_TRUE(shaking(tiles[1])) << "the next query takes it; the first is no longer due";
}

TEST_F(VmrNewPluginGuideTest, TheShakeOverItsTile) {
  const double l = VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginLength();
  serve(Json::array({fresh("a", "1"), fresh("b", "1")}));
  struct Case {
    const char* name;
    double width;
    double y;
  };
  // The picture is as wide as the tile and 45 high in both cases; only its offset above the tile
  // changes, from -31 to -33.
  for (const Case& c : {Case{"one tile length", l, -31}, Case{"a double tile", 2 * l + 4, -33}}) {
    SCOPED_TRACE(c.name);
    layTiles({"a", "b"});
    tiles[1]->setFrame(Rect(0, 0, c.width, l));
    // Starts the shake directly on the second tile, without a query, so neither the due list nor
    // the records decide anything here.
    VmrNewPluginGuideAnimationView::doGuideAnimationWithPluginView(tiles[1]);
    auto guide = guideOn(tiles[1]);
    ASSERT_TRUE(guide);
    drain();  // the picture arrives
    EXPECT_EQ(guide->guideImageView()->frame(), Rect(0, c.y, c.width, 45));
    EXPECT_TRUE(guide->guideImageView()->image()) << "the bundle's picture";
    EXPECT_TRUE(shaking(tiles[1]));
    // The tile keeps its taps: the guide takes no touch.
    const Point inTile = tiles[1]->convertPointToView(Point{l / 2, l / 2}, window.get());
    // The hit may be a view inside the tile, so the loop climbs the superviews until it meets the
    // tile or runs out.
    auto hit = window->hitTest(inTile, nullptr);
    while (hit && hit != tiles[1]) hit = hit->superview();
    EXPECT_EQ(hit, tiles[1]);
    guide->stopShakeAnimation();
    run(0.1);
    EXPECT_EQ(row->subviews()[1], tiles[1]->superview()) << "the last tile's holder goes back to its index";
    // The manager is shared, so its flag is cleared by hand; the next case and the last check on
    // the loose tile both start from not guiding.
    m()->setIsGuiding(false);
  }
  auto loose = tile("a");
  VmrNewPluginGuideAnimationView::doGuideAnimationWithPluginView(loose);
  EXPECT_FALSE(guideOn(loose)) << "a tile outside a view tree gets none";
  EXPECT_FALSE(m()->isGuiding());
}
