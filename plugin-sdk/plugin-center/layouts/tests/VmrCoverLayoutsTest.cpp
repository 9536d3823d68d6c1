/*
 * Checks how the flow strip folds and where the wall puts its tiles. The flow cases store a
 * catalogue and style "0", build the panel, then move the strip by content offsets, delegate calls
 * or a simulated fling and read the holders' frames. The wall cases either build the whole panel
 * with style "1" or make the right part alone from hand-made tiles. Catalogue and style have to be
 * stored before the build, which reads them, and time passes only when the run loop is advanced.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/UserDefaults.h"
#include "standin/user/TouchDriver.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallViewLeft.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallViewRight.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverLayout.h"
#include "plugin-sdk/plugin-center/layouts/tests/VmrLayoutTestSupport.h"

namespace {

using platform::Json;
using namespace platform::ui;

class VmrCoverFlowTest : public VmrLayoutTest {
 protected:
  // Returns the flow of a freshly built panel. The fixture's window and main scroll view keep it
  // alive, and a second call replaces both.
  std::shared_ptr<VmrCoverFlowView> flow(int n) {
    store(plugins(n));
    platform::UserDefaults::standard()->setString("0", VmrPluginListView::kCoverStyleKey);
    return build()->coverFlowView();
  }
  // The strip's fold decision for a release at `velocity`, as its delegate sees it.
  static bool folds(VmrCoverFlowView& view, double velocity) {
    // The target is passed by reference and may be changed by the delegate, so a local copy of the
    // offset is handed in.
    Point target = view.mainScrollView()->contentOffset();
    view.scrollViewWillBeginDragging();
    view.scrollViewWillEndDragging(Point{velocity, 0}, target);
    return view.isFoldAndUnfoldAnimationTriggered();
  }
};

TEST_F(VmrCoverFlowTest, WhenTheStripFolds) {
  EXPECT_FALSE(folds(*flow(10), 3));  // ten tiles never fold
  auto view = flow(20);
  EXPECT_FALSE(folds(*view, 1));  // too slow
  // The direction follows from two successive offsets: falling from 15 to 10 gives 2, rising gives
  // 1. One call alone would not settle which end the strip is heading for.
  view->mainScrollView()->setContentOffset(Point{15, 0});
  view->mainScrollView()->setContentOffset(Point{10, 0});  // towards the left end, within 20 points of it
  EXPECT_EQ(view->scrollDirection(), 2);
  EXPECT_FALSE(view->shoudUsingFoldStyleWithAnimationPart(0));
  // Offset 400 is far from both ends of a strip of twenty, so the fold is allowed again.
  view->mainScrollView()->setContentOffset(Point{400, 0});
  EXPECT_TRUE(view->shoudUsingFoldStyleWithAnimationPart(0));
  // The last tile's right edge less the view width is the furthest resting offset. Twenty single
  // tiles of 80 with gaps of 4/3 end at 1625.33, which in a 414-point view gives 1211.33; the
  // strip is then set 10 points short of it.
  const double end = view->coverBgViewsArray().back()->frame().maxX() - view->frame().width();
  view->mainScrollView()->setContentOffset(Point{end - 10, 0});  // towards the right end, within 20 points
  EXPECT_EQ(view->scrollDirection(), 1);
  EXPECT_FALSE(view->shoudUsingFoldStyleWithAnimationPart(0));
}

TEST_F(VmrCoverFlowTest, AFlingToTheEndRestsAtRMinusW) {
  auto view = flow(20);
  const double end = view->coverBgViewsArray().back()->frame().maxX();
  view->mainScrollView()->setContentOffset(Point{end - view->frame().width(), 0});
  view->mainScrollView()->setContentOffset(Point{end - view->frame().width() - 3, 0});  // back from the end
  ASSERT_EQ(view->scrollDirection(), 2);
  // The proposed target is the last tile's right edge, one whole view width past the furthest
  // resting offset, so the calculation has to pull it back by that width.
  Point target{end, 0};
  view->calculateFirstCoverFrameX(&target, 0.4, 0);
  EXPECT_DOUBLE_EQ(target.x, end - view->frame().width());
}

TEST_F(VmrCoverFlowTest, AFlingFoldsAndUnfoldsOnTheTilePageWithoutAJump) {
  auto view = flow(20);
  standin::TouchDriver driver(window);
  // The finger moves 200 points to the left, fast enough to fold, and goes through real touch
  // handling rather than direct delegate calls.
  driver.fling(Point{300, 360}, Point{100, 360}, 3000);
  EXPECT_TRUE(view->isFoldAndUnfoldAnimationTriggered());
  auto& loop = platform::RunLoop::main();
  // Time advances in steps so that the end of the fold, the unfold and the deceleration each get
  // their turn on the loop.
  loop.advance(0.35);  // the fold has ended; the unfold runs
  loop.advance(0.6);
  loop.advance(5);  // the deceleration and the unfold are over
  EXPECT_FALSE(view->isFoldAndUnfoldAnimationTriggered());
  // The first holder back at 0, natural widths and the second holder at side plus gap together
  // show that no shift from the fold is left over.
  EXPECT_DOUBLE_EQ(view->coverBgViewsArray()[0]->frame().x(), 0);
  for (std::size_t i = 0; i < view->coverBgViewsArray().size(); ++i)
    EXPECT_DOUBLE_EQ(view->coverBgViewsArray()[i]->frame().width(), view->coverWidthArray()[i]);
  // Every tile is where the strip's offset shows it: the holders sit at their natural places.
  EXPECT_DOUBLE_EQ(view->coverBgViewsArray()[1]->frame().x(), side() + gap());
}

TEST_F(VmrCoverFlowTest, AFoldEndingOnTheLeftPageStaysFolded) {
  auto view = flow(20);
  auto list = main->pluginListView();
  main->setContentOffset(Point{0, 0});  // the left page shows
  // Two rising offsets, away from both ends, set up a direction and position in which the strip
  // may fold.
  view->mainScrollView()->setContentOffset(Point{400, 0});
  view->mainScrollView()->setContentOffset(Point{420, 0});
  Point target{800, 0};
  view->scrollViewWillEndDragging(Point{3, 0}, target);
  platform::RunLoop::main().advance(2);
  // Two seconds would be enough to unfold on the tile page; here the strip must still be folded
  // and the switch button still locked.
  EXPECT_TRUE(view->isFoldAndUnfoldAnimationTriggered());
  ASSERT_TRUE(list->exchangeButton());
  EXPECT_FALSE(list->exchangeButton()->isUserInteractionEnabled());
}

TEST_F(VmrCoverFlowTest, TheMessageCentreFold) {
  auto view = flow(6);
  // This fold is driven by the view's width instead of a drag, so it works with six tiles, too few
  // for the strip's own fold.
  view->startFoldAnimationForMsgCenter();
  const double page = 414;
  Rect frame = view->frame();
  frame.size.width = page / 2;
  view->setFrame(frame);
  const auto& holders = view->coverBgViewsArray();
  // At half the page width, 207 of 414, the holders move to half their distance: 0.5 * 81.33 =
  // 40.67.
  EXPECT_DOUBLE_EQ(holders[1]->frame().x(), 0.5 * (gap() + side()));
  const Transform3D turned = holders[0]->subviews()[0]->layer().transform();
  // For a turn about y, m11 is the cosine of the angle, so half the width stands for 45 degrees,
  // about 0.707.
  EXPECT_NEAR(turned.m11, std::cos(M_PI / 4), 1e-6);
  frame.size.width = page;
  view->setFrame(frame);
  EXPECT_DOUBLE_EQ(holders[1]->frame().x(), gap() + side());
  EXPECT_NEAR(holders[0]->subviews()[0]->layer().transform().m11, 1, 1e-9);
  view->endFoldAnimationForMsgCenter();
  EXPECT_FALSE(view->isDoFoldAnimationForMsgCenter());
}

class VmrCoverWallTest : public VmrLayoutTest {
 protected:
  // Makes the right part without a panel around it; the height decides how many rows fit. The
  // tiles keep the catalogue's order, so index j in at() is the j-th entry of the list.
  std::shared_ptr<VmrCoverWallViewRight> right(const Json& list, double height) {
    store(list);
    std::vector<std::shared_ptr<VmrPluginView>> tiles;
    for (const auto& object : list) tiles.push_back(tile(object["pluginUid"].get<std::string>(), 1));
    return VmrCoverWallViewRight::initWithFrame(Rect(414, 0, 414, height), tiles, 0);
  }
  static Point at(const VmrCoverWallViewRight& part, std::size_t j) { return part.coverBgViewsArray()[j]->frame().origin; }
};

// The wall's pages and its right mask are one panel width wide on every
// screen, the width of the main scroll view's pages.
TEST_F(VmrCoverWallTest, PagesArePanelWidthOnEveryScreen) {
  // The last case is a landscape screen: 736 points wide, yet the panel stays 414, the shorter
  // side.
  struct Case {
    double width, height, panel;
  } cases[] = {{375, 667, 375}, {375, 812, 375}, {414, 736, 414}, {736, 414, 414}};
  store(plugins(20));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    useScreen(c.width, c.height);
    platform::UserDefaults::standard()->setString("1", VmrPluginListView::kCoverStyleKey);
    auto list = build();
    ASSERT_TRUE(list->coverWallView());
    auto wall = list->coverWallView();
    // The list starts one panel width in, as the second page of the main scroll view.
    EXPECT_DOUBLE_EQ(list->frame().x(), c.panel);
    EXPECT_DOUBLE_EQ(wall->coverWallViewRight()->bgCoverView()->frame().width(), 2 * c.panel);
    // Folded to the full page, the left part's tiles stand straight.
    VmrCoverLayout::foldHolders(wall->coverWallViewLeft()->coverBgViewsArray(), c.panel,
                                    wall->coverWallViewLeft()->coverWidthArray());
    auto holders = wall->coverWallViewLeft()->coverBgViewsArray();
    ASSERT_FALSE(holders.empty());
    EXPECT_NEAR(holders[0]->subviews()[0]->layer().transform().m11, 1, 1e-9);
  }
}

TEST_F(VmrCoverWallTest, RightColumnsFromTheTopAndFromTheBottom) {
  info->isFromTop = true;
  const double d = side() + gap();
  const Json list = Json::array({plugin("d", {{"colSpan", "2"}}), plugin("s1"), plugin("s2"), plugin("s3")});
  // The height is exactly three rows, 242.67 with side 80 and gap 4/3. The double takes the top
  // row, s1 and s2 go below it at 81.33 and 162.67, and s3 sits right of s1, under the double's
  // second half.
  auto top = right(list, 3 * side() + 2 * gap());
  EXPECT_EQ(at(*top, 0), (Point{0, 0}));
  EXPECT_EQ(at(*top, 1), (Point{0, d}));
  EXPECT_EQ(at(*top, 2), (Point{0, 2 * d}));
  EXPECT_EQ(at(*top, 3), (Point{side() + gap(), d}));

  info->isFromTop = false;
  const double height = 300;
  auto bottom = right(list, height);
  // Three rows need 242.67 of the 300 points, so 57.33 are left above them. The double then starts
  // at 162.67 + 57.33 = 220 and its lower edge meets the bottom at 300.
  const double added = height - (2 * gap() + 3 * side());
  EXPECT_DOUBLE_EQ(at(*bottom, 0).y, 2 * d + added);
}

TEST_F(VmrCoverWallTest, AFullColumnGoesOnInTheNext) {
  info->isFromTop = true;
  const double d = side() + gap();
  // Doubles fill the first column's rows; the single after them finds the
  // next column's first row taken and goes below it.
  auto part = right(Json::array({plugin("d1", {{"colSpan", "2"}}), plugin("d2", {{"colSpan", "2"}}),
                                 plugin("d3", {{"colSpan", "2"}}), plugin("s1"), plugin("s2"), plugin("s3"), plugin("s4")}),
                    3 * side() + 2 * gap());
  // A column of doubles is two sides and a gap wide, so the next starts at 162.67. The singles s1
  // to s3 fill it, and s4, index 6, opens another at 244.
  const double second = 2 * side() + 2 * gap();
  EXPECT_EQ(at(*part, 3), (Point{second, 0}));
  EXPECT_EQ(at(*part, 6), (Point{second + side() + gap(), 0}));
  for (std::size_t j = 0; j < part->coverBgViewsArray().size(); ++j)
    EXPECT_LE(part->coverBgViewsArray()[j]->frame().maxY(), 3 * side() + 2 * gap() + 1e-9) << j;
  (void)d;
}

TEST_F(VmrCoverWallTest, TheRightScrollViewLocksTheOuterScrollingPastFivePoints) {
  store(plugins(20));
  platform::UserDefaults::standard()->setString("1", VmrPluginListView::kCoverStyleKey);
  auto list = build();
  auto wall = list->coverWallView();
  ASSERT_TRUE(wall);
  auto rightScroll = wall->coverWallViewRight()->rightScrollView();
  // Exactly 5 points must still leave the outer scrolling free; the lock begins above that.
  rightScroll->setContentOffset(Point{5, 0});
  EXPECT_TRUE(main->isScrollEnabled());
  EXPECT_TRUE(wall->mainScrollView()->isScrollEnabled());
  rightScroll->setContentOffset(Point{5.5, 0});
  EXPECT_FALSE(main->isScrollEnabled());
  EXPECT_FALSE(wall->mainScrollView()->isScrollEnabled());
  // Going back to the start releases the main scroll view again.
  rightScroll->setContentOffset(Point{0, 0});
  EXPECT_TRUE(main->isScrollEnabled());
}

TEST_F(VmrCoverWallTest, TheLeftPartFoldsWithItsFrame) {
  store(plugins(12));
  platform::UserDefaults::standard()->setString("1", VmrPluginListView::kCoverStyleKey);
  auto wall = build()->coverWallView();
  auto left = wall->coverWallViewLeft();
  Rect frame = left->frame();
  // Half of the 414-point page: the second holder moves to half its distance, 40.67, and the
  // background shrinks with the frame.
  frame.size.width = 207;
  left->setFrame(frame);
  EXPECT_DOUBLE_EQ(left->coverBgViewsArray()[1]->frame().x(), 0.5 * (gap() + side()));
  EXPECT_DOUBLE_EQ(left->bgCoverView()->frame().width(), 207);
}

}  // namespace
