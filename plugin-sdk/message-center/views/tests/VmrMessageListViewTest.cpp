/*
 * The message list is driven here mostly as a user would drive it: a window hosts it, a touch
 * driver drags the table on simulated time, and the tests then read the rows, footer, indicator
 * and locked bar. fill splits the messages into shown and pending ones, and pull-ups move pending
 * ones over in pages of ten. Further cases cover row heights and the metrics that depend on the
 * screen's width. The last suite tests the footer alone, without a table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/graphics/TextMeasure.h"
#include "standin/user/TouchDriver.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/message-center/views/VmrMessageListView.h"
#include "testing/support/PlatformTest.h"

namespace {

using namespace platform::ui;
using platform::Json;
using standin::TouchDriver;

// Records what the list opens.
class OpenedPlugins : public VmrPluginCenterSeam {
 public:
  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool) override {
    opened.push_back(item->url);
  }
  std::vector<std::string> opened;
};

// Each text ends in its index, so no row is empty and the rows can be told apart.
std::vector<Json> messages(int count, const std::string& text = "新消息") {
  std::vector<Json> list;
  for (int i = 0; i < count; ++i) list.push_back(Json{{"msgId", i}, {"msgContent", text + std::to_string(i)}});
  return list;
}

class VmrMessageListViewTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Fixed text metrics keep row heights, and with them every scroll distance below, independent
    // of the fonts installed.
    TextMeasure::setFixedMetrics(true);
    window = Window::initWithFrame(Screen::mainScreen().bounds());
    window->makeKeyAndVisible();
    // The first rectangle is the list's frame in the window and the second the table's inside the
    // list. The indicator test therefore reckons from 355 and the separator test from 335.
    list = VmrMessageListView::initWithFrame(Rect(10, 200, 355, 200), Rect(10, 0, 335, 200));
    window->addSubview(list);
  }

  // Fills the list the way the left screen does: all pending, the first ten shown.
  void fill(std::vector<Json> all) {
    list->msgModelArray() = std::move(all);
    list->displayModelArray().clear();
    // With 25 messages, 10 are shown and 15 stay pending; with 3, all are shown and nothing is
    // pending. Taking from the front keeps their order.
    const std::size_t first = std::min<std::size_t>(10, list->msgModelArray().size());
    for (std::size_t i = 0; i < first; ++i) {
      list->displayModelArray().push_back(list->msgModelArray().front());
      list->msgModelArray().erase(list->msgModelArray().begin());
    }
    table()->reloadData();
    // A list filled again starts at the top, whatever offset an earlier pull left behind.
    table()->setContentOffset(Point{0, 0});
  }

  VmrMessageTableView* table() { return list->messageListTableView().get(); }
  VmrRefreshState footerState() { return table()->footerView()->state(); }
  // The list is a direct child of the window, so adding its origin to the table's centre gives
  // window coordinates: x = 10 + 10 + 167.5 = 187.5 and y = 200 + 100 = 300.
  Point tableCentre() { return Point{list->frame().x() + table()->center().x, list->frame().y() + table()->center().y}; }

  // Puts the content at its end, then drags it up by `distance` points past
  // the end (the finger moves twice that against the rubber band) and
  // keeps the finger down.
  std::uint64_t pullPastEnd(double distance) {
    // Content shorter than the table has its end at offset 0, not at a negative one.
    const double end = std::max(0.0, table()->contentSize().height - table()->frame().height());
    table()->setContentOffset(Point{0, end});
    const Point start = tableCentre();
    const auto id = driver.touchDown(start);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
      TouchDriver::advance(0.02);
      // For a distance of 60 the finger rises 120 points in eight moves of 15, which leaves the
      // content 60 past its end. Several moves let the footer see the small distances before the
      // large ones, as in a real drag.
      driver.touchMove(id, Point{start.x, start.y - 2 * distance * i / steps});
    }
    return id;
  }
  void pullAndRelease(double distance) {
    const auto id = pullPastEnd(distance);
    driver.touchUp(id);
    // Two seconds outlast the 0.3 s inset animations, so the checks that follow see a table at
    // rest.
    TouchDriver::advance(2);
  }

  std::shared_ptr<Window> window;
  std::shared_ptr<VmrMessageListView> list;
  TouchDriver driver{nullptr};
};

// With 25 messages the first pull leaves 5 pending, the second shows them and reaches the end, and
// the third must change nothing. The footer reports the end as soon as the last pending message is
// shown, without needing an empty pull.
TEST_F(VmrMessageListViewTest, PullUpsBringPagesOfTenUntilNoneRemain) {
  struct Case {
    int total;
    std::vector<std::size_t> shownAfterEachPull;
    std::vector<VmrRefreshState> footerAfterEachPull;
  } cases[] = {
      {25, {20, 25, 25}, {VmrRefreshState::Normal, VmrRefreshState::ReachEnd, VmrRefreshState::ReachEnd}},
      // Exactly ten pending after the first page: all of them, and the end at once.
      {20, {20, 20}, {VmrRefreshState::ReachEnd, VmrRefreshState::ReachEnd}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    // Each total gets a new list, because reachEnd from the previous case would block its first
    // pull.
    list = VmrMessageListView::initWithFrame(Rect(10, 200, 355, 200), Rect(10, 0, 335, 200));
    window->addSubview(list);
    fill(messages(c.total));
    EXPECT_EQ(list->displayModelArray().size(), 10u);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 10);
    for (std::size_t pull = 0; pull < c.shownAfterEachPull.size(); ++pull) {
      pullAndRelease(60);
      EXPECT_EQ(list->displayModelArray().size(), c.shownAfterEachPull[pull]) << pull;
      EXPECT_EQ(table()->numberOfRowsInSection(0), static_cast<long>(c.shownAfterEachPull[pull])) << pull;
      EXPECT_EQ(footerState(), c.footerAfterEachPull[pull]) << pull;
      EXPECT_EQ(table()->contentInset().bottom, 0) << pull;
      // The content-size change caused by the new rows must have consumed the flag; left set, it
      // would shift the offset on a later, unrelated change.
      EXPECT_FALSE(table()->isFooterInAction()) << pull;
      // The footer sits right below the content.
      EXPECT_DOUBLE_EQ(table()->footerView()->frame().y(), table()->contentSize().height) << pull;
    }
    EXPECT_EQ(table()->footerView()->stateLabel()->text(), "没有更多消息");
    // The old list leaves the window so that the next case's touches cannot land on it.
    list->removeFromSuperview();
  }
}

// The threshold is tested from both sides. At exactly 50 neither branch of tableViewDidScroll
// applies, so the footer keeps the Normal state it had on the way up. The 51 case comes last
// because it really loads a page, which would change the row counts expected of the others.
TEST_F(VmrMessageListViewTest, OnlyAPullOfMoreThanFiftyPointsArmsTheRelease) {
  fill(messages(25));
  struct Case {
    double distance;
    VmrRefreshState whileHeld;
    std::size_t shownAfterRelease;
  } cases[] = {{30, VmrRefreshState::Normal, 10}, {50, VmrRefreshState::Normal, 10}, {51, VmrRefreshState::Pulling, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    const auto id = pullPastEnd(c.distance);
    // This is the table's own pull distance, computed from outside; it confirms that twice the
    // finger travel gives the wanted overshoot.
    EXPECT_NEAR(table()->contentOffset().y + table()->frame().height() - table()->contentSize().height, c.distance,
                1e-9);
    EXPECT_EQ(footerState(), c.whileHeld);
    if (c.whileHeld == VmrRefreshState::Pulling) {
      EXPECT_EQ(table()->footerView()->stateLabel()->text(), "松开立即加载更多数据");
      // A half turn has a = cos(pi) = -1 and b = sin(pi), which is almost but not exactly 0 in
      // floating point, hence the tolerance.
      EXPECT_NEAR(table()->footerView()->arrow()->transform().affine().b, std::sin(M_PI), 1e-9);
      EXPECT_NEAR(table()->footerView()->arrow()->transform().affine().a, -1, 1e-9);
    }
    driver.touchUp(id);
    TouchDriver::advance(2);
    EXPECT_EQ(list->displayModelArray().size(), c.shownAfterRelease);
  }
}

TEST_F(VmrMessageListViewTest, AReleaseAtTheEndStartsNothing) {
  fill(messages(25));
  table()->setReachEnd(true);
  // Forcing Pulling lifts the footer out of ReachEnd, where scrolling would be ignored. The drag
  // then arms it again past 50 points, which leaves reachEnd as the one condition that stops the
  // load on release.
  table()->footerView()->setState(VmrRefreshState::Pulling);
  pullAndRelease(60);
  EXPECT_EQ(list->displayModelArray().size(), 10u);
  EXPECT_EQ(list->msgModelArray().size(), 15u);
  // The state stays at Pulling because the scrolling after the release is no longer tracked.
  EXPECT_EQ(footerState(), VmrRefreshState::Pulling);
  EXPECT_EQ(table()->contentInset().bottom, 0);
  // An empty pending list ends a load at once.
  fill(messages(3));
  // All three messages are already shown, so the request finds nothing pending.
  list->requestMoreMessage();
  EXPECT_EQ(footerState(), VmrRefreshState::ReachEnd);
  EXPECT_TRUE(table()->reachEnd());
}

// A row of n lines is n fonts, two edges and n + 1 spacings high: two spacings for one line, four
// for three. The 400-character text would need more than three lines and is cut there, while
// missing and empty content both give a height of 0.
TEST_F(VmrMessageListViewTest, RowsTakeOneToThreeLinesAndEmptyOnesNoHeight) {
  const std::string longText(400, 'x');
  fill({Json{{"msgContent", "短消息"}}, Json{{"msgContent", longText}}, Json{{"msgId", 3}},
        Json{{"msgContent", ""}}});
  const double font = VmrMessageListView::getSummaryLabelFont();
  const double spacing = VmrMessageListView::getSummaryLabelLinespace();
  const double edge = VmrMessageListView::getSummaryLabelToCellAdge();
  EXPECT_EQ(spacing, 3);
  struct Case {
    long row;
    double height;
  } cases[] = {{0, font + 2 * edge + 2 * spacing}, {1, 3 * font + 2 * edge + 4 * spacing}, {2, 0}, {3, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(list->calculateCellHeight(IndexPath::indexPathForRow(c.row, 0)), c.height, 1e-9) << c.row;
    // The table must use the same height as the calculation; otherwise labels and rows would not
    // match.
    EXPECT_NEAR(table()->rectForRowAtIndexPath(IndexPath::indexPathForRow(c.row, 0)).height(), c.height, 1e-9);
  }
  EXPECT_NEAR(list->getNewestUnreadAndUndisplayCellHeight(), cases[0].height, 1e-9);
  // Layout has to run before cells can be asked for, since the table makes them for its visible
  // rows.
  table()->layoutIfNeeded();
  auto cell = table()->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0));
  ASSERT_TRUE(cell);
  auto label = std::dynamic_pointer_cast<Label>(cell->contentView()->viewWithTag(VmrMessageListView::kSummaryLabelTag));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->numberOfLines(), 3);
  const auto shown = label->displayedText();
  EXPECT_EQ(shown.layout.lines.size(), 3u);
  EXPECT_TRUE(shown.layout.truncated);
  // The label fills the row except for one edge above and one below.
  EXPECT_NEAR(label->frame().height(), cases[1].height - 2 * edge, 1e-9);
  auto line = cell->contentView()->viewWithTag(VmrMessageListView::kSeparatorLineTag);
  ASSERT_TRUE(line);
  // The separator begins at the row's full height, so it lies just under the row and not over its
  // text.
  EXPECT_EQ(line->frame(), Rect(0, cases[1].height, 335, 1));
}

// The indicator maps the content onto the 200-point table. If all rows together were 400 high, an
// offset of 40 would put it at 20 and its height would be 100. Its x is counted from the list's
// right edge: 355 - 12 - 4 = 339.
TEST_F(VmrMessageListViewTest, TheIndicatorFollowsTheDragAndFadesAfterIt) {
  fill(messages(10));
  const double all = 10 * list->calculateCellHeight(IndexPath::indexPathForRow(0, 0));
  table()->setContentOffset(Point{0, 40});
  auto frame = list->getMessageIndicatorViewFrameInBeginScrolling();
  ASSERT_TRUE(frame);
  EXPECT_NEAR(list->allCellHeight(), all, 1e-9);
  EXPECT_NEAR(frame->x(), 355 - 12 - 4, 1e-9);
  EXPECT_NEAR(frame->y(), 40 / all * 200, 1e-9);
  EXPECT_NEAR(frame->height(), 200 / all * 200, 1e-9);
  table()->setContentOffset(Point{0, 0});
  const auto id = driver.touchDown(tableCentre());
  for (int i = 1; i <= 5; ++i) {
    TouchDriver::advance(0.02);
    // Five moves of 20 points scroll the table by hand, so the indicator is updated by the scroll
    // callbacks and not by a direct call.
    driver.touchMove(id, Point{tableCentre().x, tableCentre().y - 20 * i});
  }
  EXPECT_DOUBLE_EQ(list->indicatorView()->alpha(), 0.3);
  EXPECT_NEAR(list->indicatorView()->frame().y(), 200 * table()->contentOffset().y / all, 1e-9);
  EXPECT_EQ(list->indicatorBgView()->frame(), Rect(355 - 12 - 4, 0, 4, 200));
  TouchDriver::advance(0.5);  // held still: no deceleration
  driver.touchUp(id);
  TouchDriver::advance(0.2);
  EXPECT_DOUBLE_EQ(list->indicatorView()->alpha(), 0);

  // Every row empty: no indicator.
  fill({Json{{"msgId", 1}}, Json{{"msgContent", ""}}});
  // Empty rows add up to a height of 0, which leaves nothing to divide by in the ratios above, so
  // no frame is returned.
  EXPECT_FALSE(list->getMessageIndicatorViewFrameInBeginScrolling());
  list->scrollViewWillBeginDragging(*table());
  EXPECT_EQ(list->indicatorView()->alpha(), 0);
  // The earlier drag had given the background a frame, so an empty one here shows that it was
  // taken away.
  EXPECT_EQ(list->indicatorBgView()->frame(), Rect());
}

// The bar makes the list taller by its own height. Normally the list moves up by the same amount
// and its bottom edge stays put; with isFromTop its top stays and it grows downwards.
TEST_F(VmrMessageListViewTest, OneLockedBarGrowsTheListOnceAndOpensTheMessageCenter) {
  const double barHeight = VmrScreenAdaptation::sharedVmrScreenAdaptation()->messageListLockedBarHeight();
  struct Case {
    bool fromTop;
    double yShift;
  } cases[] = {{false, -barHeight}, {true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fromTop);
    auto info = std::make_shared<VmrViewInfo>();
    info->isFromTop = c.fromTop;
    VmrGlobalVar::sharedVmrGlobalVar()->setViewInfo(info);
    const Rect before = list->frame();
    list->showMessageListLockedBarWithItem(3);
    // The second call must only update the count on the existing bar; growing the list again would
    // double the height change checked below.
    list->showMessageListLockedBarWithItem(5);
    ASSERT_TRUE(list->isShowLockedBar());
    EXPECT_EQ(list->msgLockedBar()->lockedInfoLabel()->text(), "5条交易信息已加密，请点击解锁");
    EXPECT_EQ(list->lockedMsgCount(), 5);
    EXPECT_EQ(list->frame(), Rect(before.x(), before.y() + c.yShift, before.width(), before.height() + barHeight));
    // Counting subviews by type shows that no second bar was added behind the one msgLockedBar
    // returns.
    int bars = 0;
    for (const auto& v : list->subviews()) bars += std::dynamic_pointer_cast<VmrMessageListLockedBar>(v) ? 1 : 0;
    EXPECT_EQ(bars, 1);
    list->resetMessageListLockedBarOriginY(40);
    EXPECT_EQ(list->msgLockedBar()->frame(), Rect(0, 40, 355, barHeight));
    list->removeLockedBar();
    EXPECT_FALSE(list->isShowLockedBar());
    // The frame must return exactly, in both directions of growth; the next case also takes its
    // starting frame from here.
    EXPECT_EQ(list->frame(), before);
  }

  auto plugins = std::make_shared<OpenedPlugins>();
  VmrPluginCenterSeam::install(plugins);
  platform::UserDefaults::standard()->setString("https://msg.example.com/center", "VelmoraMsgCenterUrl");
  list->showMessageListLockedBarWithItem(2);
  // Two separate routes lead to the same page, the bar's button and a tap on a row, so the address
  // is expected twice.
  list->msgLockedBar()->button()->sendActionsForControlEvents(control_event::kTouchUpInside);
  fill(messages(2));
  table()->layoutIfNeeded();
  table()->userSelectedRow(IndexPath::indexPathForRow(1, 0));
  EXPECT_EQ(plugins->opened,
            (std::vector<std::string>{"https://msg.example.com/center", "https://msg.example.com/center"}));
}

// Metrics that follow the screen's width.
struct ScreenCase {
  double width, height;
  // The last four values are expected results, not inputs; indicatorGap is the space between the
  // indicator and the list's right edge.
  double spacing, indicatorWidth, indicatorGap, arrowX;
};

class VmrMessageListScreenTest : public platform::testing::PlatformTest,
                                 public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(VmrMessageListScreenTest, SpacingIndicatorAndArrowFollowTheScreen) {
  const auto& c = GetParam();
  // The screen is set before the list is made, because the footer reads the screen width once,
  // while it is being built.
  useScreen(c.width, c.height);
  auto list = VmrMessageListView::initWithFrame(Rect(0, 0, 300, 200), Rect(0, 0, 300, 200));
  EXPECT_EQ(VmrMessageListView::getSummaryLabelLinespace(), c.spacing);
  // The shown messages are set directly, as no paging is involved, so the table needs an explicit
  // reload.
  list->displayModelArray() = messages(10);
  list->messageListTableView()->reloadData();
  const auto frame = list->getMessageIndicatorViewFrameInBeginScrolling();
  ASSERT_TRUE(frame);
  EXPECT_DOUBLE_EQ(frame->width(), c.indicatorWidth);
  // At a width of 375 this gives 300 - 12 - 4 = 284.
  EXPECT_NEAR(frame->x(), 300 - c.indicatorGap - c.indicatorWidth, 1e-9);
  EXPECT_DOUBLE_EQ(list->messageListTableView()->footerView()->arrowView()->frame().x(), c.arrowX);
  // The layer takes its frame from the arrow view, so both must have the same x.
  EXPECT_DOUBLE_EQ(list->messageListTableView()->footerView()->arrow()->frame().x(), c.arrowX);
}

// The 768-point screen shares the values of the 414-point one. A width of 360 has no spacing or
// indicator values and gets zeros, yet its arrow is at 60, since only 320 is treated differently
// there.
INSTANTIATE_TEST_SUITE_P(Screens, VmrMessageListScreenTest,
                         ::testing::Values(ScreenCase{320, 568, 3, 3, 10, 42}, ScreenCase{375, 667, 3, 4, 12, 60},
                                           ScreenCase{414, 736, 4, 4, 40.0 / 3, 60},
                                           ScreenCase{768, 1024, 4, 4, 40.0 / 3, 60},
                                           ScreenCase{360, 640, 0, 0, 0, 60}));

}  // namespace

namespace {

using namespace platform::ui;

class VmrRefreshViewTest : public platform::testing::PlatformTest {};

// All cases run on one footer, so their order is part of the test: Pulling comes before Normal
// because a new footer is already Normal and would ignore it. ReachEnd replaces the loading look
// but leaves loading() set.
TEST_F(VmrRefreshViewTest, EachStateShowsItsTextArrowAndSpinnerAndLoadingHoldsTheFirstTwo) {
  auto footer = VmrRefreshView::initWithFrame(Rect(0, 0, 320, 50));
  EXPECT_EQ(footer->stateLabel()->text(), "上拉可以加载更多数据");
  struct Case {
    VmrRefreshState state;
    const char* text;
    bool arrowHidden, spinning, loadingAfter;
  } cases[] = {
      {VmrRefreshState::Pulling, "松开立即加载更多数据", false, false, false},
      {VmrRefreshState::Normal, "上拉可以加载更多数据", false, false, false},
      {VmrRefreshState::Loading, "正在加载", true, true, true},
      // While loading the first two states are only stored.
      {VmrRefreshState::Pulling, "正在加载", true, true, true},
      {VmrRefreshState::ReachEnd, "没有更多消息", true, false, true},
  };
  for (const auto& c : cases) {
    footer->setState(c.state);
    EXPECT_EQ(footer->state(), c.state);
    EXPECT_EQ(footer->stateLabel()->text(), c.text) << static_cast<int>(c.state);
    EXPECT_EQ(footer->arrow()->isHidden(), c.arrowHidden) << static_cast<int>(c.state);
    EXPECT_EQ(footer->activityView()->isAnimating(), c.spinning) << static_cast<int>(c.state);
    EXPECT_EQ(footer->loading(), c.loadingAfter) << static_cast<int>(c.state);
  }
  // The same state again changes nothing; after loading the arrow comes back at rest.
  footer->setLoading(false);
  // Normal is drawn again only because loading was cleared just before; with it still set, the
  // state would be stored and the arrow would stay hidden.
  footer->setState(VmrRefreshState::Normal, false);
  EXPECT_FALSE(footer->arrow()->isHidden());
  EXPECT_EQ(footer->arrow()->transform().affine(), AffineTransform::identity());
  EXPECT_EQ(footer->stateLabel()->text(), "上拉可以加载更多数据");
}

}  // namespace
