// The breathe bar: its tree, colours, breathing timer and taps; and the
// root view's point test that decides which touches reach the panel.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Control.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/VmrMainBgView.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/breathe/VmrBreatheView.h"
#include "plugin-sdk/panel/breathe/VmrCarouselView.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::ui::Color;
using platform::ui::Point;
using platform::ui::Rect;

// Keeps the reported taps in order, so a test can compare the whole sequence of links and types at
// once.
class TapRecorder : public VmrBreathViewDelegate {
 public:
  void clickAnimationDown(const std::string& url, int type) override { taps.emplace_back(url, type); }
  std::vector<std::pair<std::string, int>> taps;
};

class VmrBreatheViewTest : public platform::testing::PlatformTest {
 protected:
  // Time moves by this call on the main run loop, so timers and animations are checked at exact
  // moments without real waiting.
  static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
  static void store(const char* key, const std::string& value) {
    platform::UserDefaults::standard()->setString(value, key);
  }
  std::shared_ptr<VmrBreatheView> makeBar() { return VmrBreatheView::initWithFrame(Rect(0, 0, 375, 30)); }
  // Goes through the button's own control event, so the wiring from button to delegate is tested
  // as well.
  static void tap(VmrBreatheView& bar) {
    bar.breathBtn()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  }
};

TEST_F(VmrBreatheViewTest, TreeAndFixedColoursWhenNoneAreStored) {
  auto bar = makeBar();
  auto dark = bar->darkBreatheView();
  // An ASSERT, because the next line indexes the list; with an EXPECT an empty tree would be read
  // out of bounds.
  ASSERT_EQ(bar->subviews().size(), 1u);
  EXPECT_EQ(bar->subviews()[0], dark);
  EXPECT_EQ(dark->tag(), VmrBreatheView::kBackgroundTag);
  EXPECT_EQ(dark->frame(), Rect(0, 0, 375, 30));
  ASSERT_EQ(dark->subviews().size(), 3u);
  EXPECT_EQ(dark->subviews()[0], bar->lightBreatheView());
  EXPECT_EQ(dark->subviews()[1], bar->carouseLabel());
  EXPECT_EQ(dark->subviews()[2], bar->breathBtn());
  // The ticker is inset by 20 on both sides: 375 - 2 * 20 = 335.
  EXPECT_EQ(bar->carouseLabel()->frame(), Rect(20, 0, 335, 30));
  EXPECT_EQ(bar->breathBtn()->accessibilityLabel(), "lineMessage");
  EXPECT_EQ(dark->backgroundColor(), Color::rgb255(27, 121, 218));
  EXPECT_EQ(bar->lightBreatheView()->backgroundColor(), Color::rgb255(77, 169, 252));
  EXPECT_DOUBLE_EQ(bar->lightBreatheView()->alpha(), 0.6);
  // The fixed colours are drawn but not reported as the bar's own, which is how a missing stored
  // colour stays distinguishable and the glow stays off.
  EXPECT_FALSE(bar->startColor());
  EXPECT_FALSE(bar->endColor());

  bar->startBreathe();
  EXPECT_FALSE(bar->lightBreatheView()->layer().shadowColor()) << "no glow without a stored colour";
}

TEST_F(VmrBreatheViewTest, StoredColoursAndTheirRules) {
  struct Case {
    std::string start, end;
    std::optional<Color> dark, light, glow;
  };
  // An empty string and an unusable one differ: "" falls back to the fixed colours, while "red"
  // (no numbers) and "256,0,0" (256 exceeds 255) leave no background at all. The glow follows the
  // start colour, and the fallback colour gives none.
  const std::vector<Case> cases = {
      {"27,121,218", "1,2,3", Color::rgb255(27, 121, 218), Color::rgb255(1, 2, 3), Color::rgb255(27, 121, 218)},
      {"", "", Color::rgb255(27, 121, 218), Color::rgb255(77, 169, 252), std::nullopt},
      {"red", "256,0,0", std::nullopt, std::nullopt, std::nullopt},  // no colour: no background, no glow
  };
  for (const auto& c : cases) {
    // Stored before the bar is made, since the backgrounds are checked without any post that would
    // recolour an existing bar.
    store(VmrBreatheView::kStartColorKey, c.start);
    store(VmrBreatheView::kEndColorKey, c.end);
    auto bar = makeBar();
    SCOPED_TRACE(c.start + " / " + c.end);
    EXPECT_EQ(bar->darkBreatheView()->backgroundColor(), c.dark);
    EXPECT_EQ(bar->lightBreatheView()->backgroundColor(), c.light);
    bar->startBreathe();
    EXPECT_EQ(bar->lightBreatheView()->layer().shadowColor(), c.glow);
  }
}

TEST_F(VmrBreatheViewTest, ThePostRecoloursWithoutRestartingTheBreathing) {
  auto bar = makeBar();
  bar->startBreathe();
  auto timer = bar->breathTimer();
  store(VmrBreatheView::kStartColorKey, "10,20,30");
  store(VmrBreatheView::kEndColorKey, "40,50,60");
  // The stored values reach a living bar through this post; comparing the timer before and after
  // shows that the breathing went on undisturbed.
  platform::NotificationCenter::defaultCenter().post(VmrBreatheView::kBreatheInfoNotification);
  EXPECT_EQ(bar->darkBreatheView()->backgroundColor(), Color::rgb255(10, 20, 30));
  EXPECT_EQ(bar->lightBreatheView()->backgroundColor(), Color::rgb255(40, 50, 60));
  EXPECT_EQ(bar->breathTimer(), timer);
  EXPECT_TRUE(timer->isValid());
}

// The interval of 4.5 s is three steps of 1.5 s. The alpha reads as a step's target as soon as the
// step begins: 1.0 at 0 s, 0.0 at 1.5 s, 0.6 at 3 s, and 1.0 again at 4.5 s.
TEST_F(VmrBreatheViewTest, OneTimerPerStartAndThreeStepsPerCycle) {
  auto bar = makeBar();
  auto light = bar->lightBreatheView();
  bar->startBreathe();
  bar->startBreathe();
  auto first = bar->breathTimer();
  ASSERT_TRUE(first);
  EXPECT_TRUE(bar->isStartBreath());
  EXPECT_DOUBLE_EQ(first->timeInterval(), 4.5);
  EXPECT_DOUBLE_EQ(light->alpha(), 1.0) << "a cycle runs at once";
  advance(1.5);
  EXPECT_DOUBLE_EQ(light->alpha(), 0.0);
  advance(1.5);
  EXPECT_DOUBLE_EQ(light->alpha(), 0.6);
  advance(1.5);  // the timer's next cycle
  EXPECT_DOUBLE_EQ(light->alpha(), 1.0);

  bar->stopBreathe();
  EXPECT_FALSE(first->isValid());
  EXPECT_FALSE(bar->breathTimer());
  EXPECT_FALSE(bar->isStartBreath());
  EXPECT_EQ(light->layer().shadowColor(), Color::clear());
  // The second cycle began at 4.5 s, just before the stop. Its remaining steps begin at 6 s and
  // 7.5 s, so three seconds later the alpha stands at 0.6.
  advance(3);  // the cycle in flight runs to its end, no other starts
  EXPECT_DOUBLE_EQ(light->alpha(), 0.6);
  advance(10);
  EXPECT_DOUBLE_EQ(light->alpha(), 0.6);

  bar->stopBreathe();  // without a timer: only the glow and the flag
  EXPECT_FALSE(bar->isStartBreath());
  bar->startBreathe();
  ASSERT_TRUE(bar->breathTimer());
  // The comparison is meaningful because first still holds the old timer, so its address cannot
  // have been reused for the new one.
  EXPECT_NE(bar->breathTimer(), first);
  EXPECT_DOUBLE_EQ(light->alpha(), 1.0);
}

TEST_F(VmrBreatheViewTest, TheBarThatGoesAwayStopsBreathing) {
  // Held weakly so that the test itself does not keep the timer alive; either outcome, destroyed
  // or invalidated, means no more breathing.
  std::weak_ptr<platform::Timer> timer;
  {
    auto bar = makeBar();
    bar->startBreathe();
    timer = bar->breathTimer();
  }
  auto left = timer.lock();
  EXPECT_TRUE(!left || !left->isValid());
}

TEST_F(VmrBreatheViewTest, TapsReportTheLinkAndWhetherTheEntryIsTheFirst) {
  auto bar = makeBar();
  // Set after the bar exists, because creating a VmrCarouselView publishes the stored messages
  // into this same array. The second entry's "url" is a number on purpose.
  VmrGlobalVar::sharedVmrGlobalVar()->setBlueOperationMsgArr(
      {{{"message", "a"}, {"url", "https://example.test/a"}}, {{"message", "b"}, {"url", 5}}});
  tap(*bar);  // no delegate: nothing
  auto recorder = std::make_shared<TapRecorder>();
  bar->setDelegate(recorder);
  bar->startCarouse();
  EXPECT_TRUE(bar->isStartCarouse());
  tap(*bar);
  // The tick at 5 s has just moved the index to 1, so the tap counts for the entry sliding in: its
  // numeric link gives "" and the type is 1. At 10 s the index has wrapped to 0, which brings back
  // the first link and type 0.
  advance(5);
  tap(*bar);
  advance(5);
  tap(*bar);
  const std::vector<std::pair<std::string, int>> expected = {
      {"https://example.test/a", 0}, {"", 1}, {"https://example.test/a", 0}};
  EXPECT_EQ(recorder->taps, expected);
  bar->stopCarouse();
  EXPECT_FALSE(bar->isStartCarouse());
  EXPECT_FALSE(bar->carouseLabel()->animationTimer());

  bar->setBreatheButtonEnabel(false);
  EXPECT_FALSE(bar->breathBtn()->isEnabled());
  bar->setBreatheButtonEnabel(true);
  EXPECT_TRUE(bar->breathBtn()->isEnabled());
}

// A panel behind the seam that shows its left screen or not and keeps only
// the points of its upper half.
class HalfPanel : public VmrPanelSeam {
 public:
  bool leftShown = false;
  // Records the points as the panel receives them, to check the coordinate conversion.
  std::vector<Point> asked;
  bool isShowLeftView(platform::ui::View&) override { return leftShown; }
  // Despite the name, true keeps the point for the panel: the root's pointInside is expected to
  // answer the same.
  bool shouldLoseClickAtPointInside(platform::ui::View&, Point point) override {
    asked.push_back(point);
    return point.y < 50;
  }
};

TEST_F(VmrBreatheViewTest, TheRootViewLetsThePanelDecide) {
  auto root = VmrMainBgView::initWithFrame(Rect(0, 0, 375, 100));
  // The last point lies outside the root's own frame, so the frame plays no part while no panel is
  // set.
  for (Point p : {Point{5, 5}, Point{200, 90}, Point{-20, 500}})
    EXPECT_TRUE(root->pointInside(p, nullptr)) << "no panel: every point";

  auto panel = std::make_shared<HalfPanel>();
  VmrPanelSeam::install(panel);
  // The offset of 20 makes root and panel coordinates differ: root (5, 30) is panel (5, 10), and
  // root (5, 80) is panel (5, 60), below the half at 50.
  auto scroll = platform::ui::View::initWithFrame(Rect(0, 20, 375, 80));
  root->addSubview(scroll);
  VelmoraLib::share()->setMainScrollView(scroll);
  struct Case {
    bool leftShown;
    Point point;
    bool inside;
  };
  // With the left screen shown, x under 10 is refused before the panel's answer counts: 9.9 fails
  // where 10 passes at the same height. From 10 on the panel decides, so (200, 80) fails because
  // its panel y is 60.
  const std::vector<Case> cases = {
      {false, {5, 30}, true},  {false, {5, 80}, false}, {true, {5, 30}, false},
      {true, {9.9, 30}, false}, {true, {10, 30}, true},  {true, {200, 80}, false},
  };
  for (const auto& c : cases) {
    panel->leftShown = c.leftShown;
    EXPECT_EQ(root->pointInside(c.point, nullptr), c.inside) << c.point.x << "," << c.point.y << " " << c.leftShown;
  }
  ASSERT_FALSE(panel->asked.empty());
  EXPECT_EQ(panel->asked.front(), (Point{5, 10})) << "in the panel's coordinates";

  // The seam's default panel keeps the points inside its scroll view only.
  VmrPanelSeam::install(nullptr);
  // In the scroll view's coordinates this is (200, 10), inside 375 by 80. The next two become
  // (200, -10) and (400, 10), one above it and one beyond its right edge.
  EXPECT_TRUE(root->pointInside(Point{200, 30}, nullptr));
  EXPECT_FALSE(root->pointInside(Point{200, 10}, nullptr)) << "above the scroll view";
  EXPECT_FALSE(root->pointInside(Point{400, 30}, nullptr));
}

}  // namespace
