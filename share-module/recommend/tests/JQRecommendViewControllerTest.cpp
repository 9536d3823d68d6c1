/*
 * Tests the two-column app list by real touches and by advancing the main run loop. Records go in
 * through setDataArray and are laid out two to a row, one per tile. A touch on a tile's lower part
 * toggles the selection, which the recorder hears of, and a new selection sends a copy of the logo
 * flying across the window. A touch on the upper part opens the shared popup and makes the row
 * rest for half a second. Since touches and animations use up run loop time, the order and length
 * of the steps matter.
 */
#include "share-module/recommend/JQRecommendViewController.h"

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/NavigationController.h"
#include "standin/user/TouchDriver.h"
#include "share-module/recommend/JQTableViewCell.h"
#include "share-module/recommend/popup/JQtwoDimenCodeView.h"
#include "share-module/testing/ShareCatalogueTest.h"
#include "share-module/testing/ShareRecords.h"
#include "standin/servers/ShareCatalogueServer.h"

namespace {

using platform::ui::Point;
using platform::ui::Rect;
using standin::ShareCatalogueServer;

// The root's side: every selection change in order.
class SelectionRecorder : public JQrecommendDelegate {
 public:
  // Stores the id and the state as they are at the call, so a later change to the same record does
  // not alter what was recorded.
  void selectedAppDidChanged(const std::shared_ptr<JQappModer>& record) override {
    changes.emplace_back(record->appId, record->isSeleted());
  }
  std::vector<std::pair<std::string, bool>> changes;
};

class JQRecommendListTest : public sharetest::ShareCatalogueTest {
 protected:
  void SetUp() override {
    ShareCatalogueTest::SetUp();
    useDevice(platform::DeviceProfile::Preset::Phone320x568);
  }

  // Apps "a0".. without pictures.
  static JQappModerList plainApps(int count) {
    JQappModerList out;
    for (int i = 0; i < count; ++i) out.push_back(sharetest::record("a" + std::to_string(i), "金融", "恒信"));
    return out;
  }
  // The same with their pictures on the stand-in and shipped placeholders.
  JQappModerList appsWithPictures(int count) {
    JQappModerList out;
    for (int i = 0; i < count; ++i) {
      const std::string id = "a" + std::to_string(i);
      auto r = JQappModer::fromDictionary(catalogue_->appWithPictures(id, "应用" + id, "金融", "恒信"));
      r->imasPlaceholer = {JQImage{"p", JQImage::kLogo, "app1_logo", ""}, JQImage{"q", JQImage::kIcon, "app1_icon", ""}};
      out.push_back(r);
    }
    return out;
  }

  // The list as the module shows it: in a navigation controller in the key window.
  std::shared_ptr<JQRecommendViewController> showList(const JQappModerList& records) {
    // Sets list_ and window_, which row(), the tap helpers and popupInWindow() depend on, so it
    // must run before them. The layout at the end makes the rows exist by the time it returns.
    list_ = JQRecommendViewController::create();
    list_->setDelegate(recorder_);
    window_ = showKeyWindow(platform::ui::NavigationController::initWithRootViewController(list_));
    list_->setDataArray(records);
    window_->layoutIfNeeded();
    return list_;
  }
  // The cast gives null when the table returns no cell, so tests that look at a later row assert
  // the result before using it.
  std::shared_ptr<JQTableViewCell> row(long index) {
    return std::dynamic_pointer_cast<JQTableViewCell>(list_->tableView()->cellForRowAtIndexPath({0, index}));
  }
  static Point centreInWindow(const platform::ui::View& view) {
    // Starts from bounds, which are in the view's own coordinates; a null target means window
    // coordinates, the ones the touch driver works in.
    Rect r = view.convertRectToView(view.bounds(), nullptr);
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
  }
  // Both helpers send a touch through the window instead of calling the button, so a disabled row
  // or a view lying on top stops the tap as it would for a user. A tap also takes 0.05 s.
  void tapLower(const JQrecommendButton& tile) { standin::TouchDriver(window_).tap(centreInWindow(*tile.BoderclearButton())); }
  void tapUpper(const JQrecommendButton& tile) { standin::TouchDriver(window_).tap(centreInWindow(*tile.TopclearButton())); }
  // The popup object is shared and outlives its showing, so being among the window's direct
  // subviews is what tells that it is open. Null means closed.
  std::shared_ptr<JQtwoDimenCodeView> popupInWindow() const {
    for (const auto& view : window_->subviews())
      if (auto popup = std::dynamic_pointer_cast<JQtwoDimenCodeView>(view)) return popup;
    return nullptr;
  }
  // Scaled sizes are seldom exact in binary, and the tests and the layout may round in a different
  // order, hence the tolerance.
  static void expectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
  }
  // Counts flights started so far, finished ones included, because the recorder keeps its records
  // after an animation ends.
  static int flightsAsked() {
    int n = 0;
    for (const auto& r : platform::ui::AnimationRecorder::shared().records()) n += r.key == JQTableViewCell::kFlightKey;
    return n;
  }

  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<JQRecommendViewController> list_;
  std::shared_ptr<SelectionRecorder> recorder_ = std::make_shared<SelectionRecorder>();
};

TEST_F(JQRecommendListTest, RowsAndTilesFollowTheScreenAndAnOddCountLeavesTheLastRightHalfEmpty) {
  struct Case {
    platform::DeviceProfile::Preset device;
    double w, h;
  };
  for (const Case& c : {Case{platform::DeviceProfile::Preset::Phone320x568, 320, 568},
                        Case{platform::DeviceProfile::Preset::Phone375x667, 375, 667}}) {
    SCOPED_TRACE(c.w);
    // SetUp selects the small screen again, so the device of this case must be chosen after it.
    TearDown();
    SetUp();
    useDevice(c.device);
    auto list = showList(plainApps(5));
    auto& table = *list->tableView();
    EXPECT_EQ(table.style(), platform::ui::TableView::Style::Grouped);
    EXPECT_EQ(table.separatorStyle(), platform::ui::TableView::SeparatorStyle::None);
    EXPECT_DOUBLE_EQ(table.contentInset().bottom, 60);
    // Five records at two per row need three rows.
    ASSERT_EQ(table.numberOfRowsInSection(0), 3);
    // Taking off 6.5 makes up for the gap above the tiles inside the first row: 119.5 + 6.5 = 126
    // = 106 + 20, so the first tile ends up one column gap (w / 16) below the 106. On 375x667 the
    // header is about 140.28.
    const double header = 106 * c.h / 568 + c.w / 16 - 6.5 * c.h / 568;
    EXPECT_DOUBLE_EQ(table.rectForHeaderInSection(0).size.height, header);
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 0}).origin.y, header);
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 1}).size.height, 97 * c.h / 568);
    EXPECT_EQ(list->barView()->frame(), Rect(0, 0, c.w, 44));

    auto last = row(2);
    ASSERT_TRUE(last);
    last->layoutIfNeeded();
    // Two margins and one gap are taken from the width and the rest is halved: (320 - 34 - 20) / 2
    // = 133, which puts the right tile at 17 + 133 + 20 = 170.
    const double m = 17 * c.w / 320, width = (c.w - 2 * m - c.w / 16) / 2;
    expectNear(last->imageViewLeft()->frame(), Rect(m, 6.5 * c.h / 568, width, 84 * c.h / 568));
    EXPECT_NEAR(last->imageViewRight()->frame().origin.x, m + width + c.w / 16, 1e-9);
    // Row r shows records 2r and 2r + 1; for row 2 that is record 4 and nothing.
    EXPECT_EQ(last->Left(), list->DataArray()[4]);
    EXPECT_EQ(last->Right(), nullptr);
    EXPECT_FALSE(last->imageViewRight()->isUserInteractionEnabled());
    EXPECT_TRUE(last->imageViewRight()->backImageview()->isHidden());
    // The empty half keeps its frame, so the touch does land on it and must have no effect. The
    // recorder lives through both passes and has to stay empty in each.
    tapLower(*last->imageViewRight());
    EXPECT_TRUE(recorder_->changes.empty());
  }
}

TEST_F(JQRecommendListTest, TheSmallScreenFigures) {
  auto list = showList(plainApps(4));
  EXPECT_DOUBLE_EQ(list->tableView()->rectForHeaderInSection(0).size.height, 119.5);
  EXPECT_DOUBLE_EQ(list->tableView()->rectForRowAtIndexPath({0, 0}).size.height, 97);
  auto first = row(0);
  first->layoutIfNeeded();
  EXPECT_EQ(first->imageViewLeft()->frame(), Rect(17, 6.5, 133, 84));
  EXPECT_EQ(first->imageViewRight()->frame(), Rect(170, 6.5, 133, 84));
  auto& tile = *first->imageViewLeft();
  tile.layoutIfNeeded();
  EXPECT_DOUBLE_EQ(tile.TopclearButton()->frame().size.height, 0.31 * 84);
  // The lower part begins exactly where the upper one ends, at 26.04, so no strip between them
  // belongs to neither.
  EXPECT_DOUBLE_EQ(tile.BoderclearButton()->frame().origin.y, 0.31 * 84);
  // The mark's frame is (111, 62, 20, 20), which leaves 2 points to the tile's right and bottom
  // edges.
  EXPECT_EQ(tile.selectedView()->frame(), Rect(133 - 22, 84 - 22, 20, 20));
  // Bottom to top.
  const std::vector<std::shared_ptr<platform::ui::View>> order = {tile.backImageview(), tile.selectedView(),
                                                                  tile.TopclearButton(), tile.BoderclearButton(),
                                                                  tile.logoButton(), tile.selecteFrameView()};
  EXPECT_EQ(tile.subviews(), order);
}

TEST_F(JQRecommendListTest, OneAppIsSelectedAtATimeAndAppsAreToldApartByTheirIds) {
  auto apps = plainApps(4);
  // If apps were compared by name, selecting the second would be taken for a tap on the first, and
  // the checks after the next two taps would fail.
  apps[1]->appName = apps[0]->appName;  // one name, two apps
  auto list = showList(apps);
  auto first = row(0);
  auto& a = *first->imageViewLeft();
  auto& b = *first->imageViewRight();

  tapLower(a);
  EXPECT_TRUE(apps[0]->isSeleted());
  EXPECT_FALSE(a.selectedView()->isHidden());
  EXPECT_FALSE(a.selecteFrameView()->isHidden());
  tapLower(b);
  EXPECT_FALSE(apps[0]->isSeleted());
  EXPECT_TRUE(a.selectedView()->isHidden());
  EXPECT_TRUE(apps[1]->isSeleted());
  EXPECT_EQ(list->preferSelectedModer(), apps[1]);
  tapLower(b);
  EXPECT_FALSE(apps[1]->isSeleted());
  EXPECT_EQ(list->preferSelectedModer(), nullptr);
  EXPECT_TRUE(b.selecteFrameView()->isHidden());
  // The root hears of the app tapped each time.
  using Change = std::pair<std::string, bool>;
  // Three taps give three entries. When a1 takes over from a0 there is no separate ("a0", false),
  // so a listener must work out itself that the earlier app was dropped.
  EXPECT_EQ(recorder_->changes, (std::vector<Change>{{"a0", true}, {"a1", true}, {"a1", false}}));
}

TEST_F(JQRecommendListTest, OnlyANewSelectionFliesTheLogo) {
  showList(plainApps(2));
  auto first = row(0);
  auto& tile = *first->imageViewLeft();
  tapLower(tile);
  EXPECT_EQ(flightsAsked(), 1);
  // Longer than the 0.7 s flight, so the missing animation at the end cannot be the first flight
  // still running or one just replaced.
  platform::RunLoop::main().advance(1);
  tapLower(tile);  // deselects
  EXPECT_FALSE(tile.moder()->isSeleted());
  EXPECT_EQ(flightsAsked(), 1);
  EXPECT_FALSE(first->calyer()->animationForKey(JQTableViewCell::kFlightKey));
}

TEST_F(JQRecommendListTest, TheUpperPartOpensThePopupAndTheRowRestsHalfASecond) {
  auto apps = plainApps(2);
  showList(apps);
  auto first = row(0);
  tapUpper(*first->imageViewRight());
  auto popup = popupInWindow();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->moder(), apps[1]);
  EXPECT_EQ(popup->frame(), platform::ui::Screen::mainScreen().bounds());
  EXPECT_FALSE(first->isUserInteractionEnabled());
  EXPECT_FALSE(apps[1]->isSeleted());

  platform::RunLoop::main().advance(0.1);
  // Called directly, so no touch time is spent: 0.1 + 0.31 = 0.41 s have gone by at the next
  // check, and the touch after it brings the total to 0.46 s.
  popup->tap();
  platform::RunLoop::main().advance(0.31);
  // The popup must be out of the window here. If it still covered the list, it would stop the next
  // touch and the test would say nothing about the resting row.
  ASSERT_FALSE(popupInWindow());
  tapLower(*first->imageViewLeft());  // 0.46 s after: the row still rests
  EXPECT_FALSE(apps[0]->isSeleted());
  // 0.46 + 0.05 = 0.51 s, just past the half second.
  platform::RunLoop::main().advance(0.05);
  EXPECT_TRUE(first->isUserInteractionEnabled());
  tapLower(*first->imageViewLeft());
  EXPECT_TRUE(apps[0]->isSeleted());
}

TEST_F(JQRecommendListTest, TheLogoFliesFromWhereItIsOnScreenToTheShareButton) {
  auto list = showList(plainApps(12));
  auto& table = *list->tableView();
  table.setContentOffset({0, 200});
  window_->layoutIfNeeded();
  auto fourth = row(3);
  ASSERT_TRUE(fourth);
  tapLower(*fourth->imageViewRight());

  auto layer = fourth->calyer();
  ASSERT_TRUE(layer);
  // The flying layer hangs on the window and not on the cell, so its frame and path are in window
  // coordinates and have to allow for scrolling.
  EXPECT_EQ(layer->superlayer().get(), &window_->layer());
  const Rect tableInWindow = table.superview()->convertRectToView(table.frame(), nullptr);
  // Row 3 begins at 119.5 + 3 * 97 = 410.5 in the table's content; scrolled by 200, that is 210.5
  // below the table's top in the window.
  const double rowTop = tableInWindow.origin.y + table.rectForRowAtIndexPath({0, 3}).origin.y - 200;
  const Rect logo = fourth->imageViewRight()->logoButton()->frame();
  // 170 and 6.5 are the right tile's origin in its row, and 5 and 5 the logo's origin in the tile.
  expectNear(layer->frame(), Rect(170 + 5, rowTop + 6.5 + 5, logo.size.width, logo.size.height));

  // The group is looked up under "opacity", although the one animation inside it moves "position".
  auto group = std::dynamic_pointer_cast<platform::ui::AnimationGroup>(layer->animationForKey("opacity"));
  ASSERT_TRUE(group);
  EXPECT_DOUBLE_EQ(group->duration(), 0.7);
  EXPECT_EQ(group->fillMode(), platform::ui::kFillModeForwards);
  EXPECT_EQ(group->timingFunction()->name(), platform::ui::kMediaTimingFunctionEaseOut);
  ASSERT_EQ(group->animations().size(), 1u);
  auto move = std::dynamic_pointer_cast<platform::ui::KeyframeAnimation>(group->animations()[0]);
  ASSERT_TRUE(move && move->path());
  EXPECT_EQ(move->keyPath(), "position");
  const auto& elements = move->path()->elements();
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].points[0], layer->position());
  // Asserted before the points are read, as a quad curve has two: the control point first, then
  // the end.
  ASSERT_EQ(elements[1].type, platform::ui::BezierPath::ElementType::QuadCurveTo);
  // The end is the middle of the width, 49 above the bottom edge: (160, 519). The control point is
  // above that end, 300 higher than the start, so the logo rises before it falls.
  EXPECT_EQ(elements[1].points[1], (Point{160, 568 - 49}));
  EXPECT_EQ(elements[1].points[0], (Point{160, layer->position().y - 300}));

  // One millisecond before the 0.7 s are over. The presentation layer gives the position in
  // flight, while the layer's own position is the start of the path.
  platform::RunLoop::main().advance(0.699);
  EXPECT_NEAR(layer->presentationLayer()->position().x, 160, 0.5);
  EXPECT_NEAR(layer->presentationLayer()->position().y, 568 - 49, 0.5);
  platform::RunLoop::main().advance(0.01);
}

TEST_F(JQRecommendListTest, TheFlightsTimersFireWhileTheListIsDragged) {
  // Twelve apps fill six rows, 119.5 + 6 * 97 = 701.5 points, more than the 568 of the screen, so
  // there is something to drag.
  auto list = showList(plainApps(12));
  auto first = row(0);
  auto& tile = *first->imageViewLeft();
  tapLower(tile);
  EXPECT_FALSE(tile.logoButton()->isHidden());
  EXPECT_FALSE(first->calyer()->isHidden());

  standin::TouchDriver touch(window_);
  const Point start = centreInWindow(*row(1));
  auto finger = touch.touchDown(start);
  for (int step = 1; step <= 4; ++step) touch.touchMove(finger, {start.x, start.y - 15.0 * step});
  // Timers set for the default mode alone do not fire while a drag is tracked. Without this mode
  // the checks below would pass for such timers too.
  ASSERT_EQ(platform::RunLoop::main().currentMode(), platform::RunLoop::Mode::Tracking);
  standin::TouchDriver::advance(0.06);
  EXPECT_TRUE(tile.logoButton()->isHidden());
  EXPECT_FALSE(first->calyer()->isHidden());
  // 0.06 + 0.45 = 0.51 s of tracking: the tile's own logo is hidden early in the flight and the
  // flying layer only near this point, both with the finger still down.
  standin::TouchDriver::advance(0.45);
  EXPECT_TRUE(first->calyer()->isHidden());
  touch.touchUp(finger);
  platform::RunLoop::main().advance(1);
}

TEST_F(JQRecommendListTest, PicturesComeOverThePlaceholdersAndAReusedRowShowsItsNewApp) {
  auto apps = appsWithPictures(20);
  catalogue_->setPictureDelay("a0_icon.png", 0.5);
  auto list = showList(apps);
  auto first = row(0);
  auto& tile = *first->imageViewLeft();
  ASSERT_TRUE(tile.backImageview()->image());
  EXPECT_EQ(tile.backImageview()->image()->name(), "app1_icon");
  // The tile watches its record's selection. The count must be back at zero once the row shows
  // other apps, or the old record would go on changing the tile.
  EXPECT_EQ(apps[0]->observerCount("isSeleted"), 1u);

  // Row 0 leaves the screen before its slow picture came and shows a later row.
  list->tableView()->setContentOffset({0, 600});
  window_->layoutIfNeeded();
  auto path = list->tableView()->indexPathForCell(first.get());
  ASSERT_TRUE(path);
  // Proves that the same cell object now serves a later row; otherwise the checks below would say
  // nothing about reuse.
  ASSERT_GT(path->row, 0);
  auto shown = apps[static_cast<std::size_t>(path->row) * 2];
  EXPECT_EQ(tile.moder(), shown);
  EXPECT_EQ(apps[0]->observerCount("isSeleted"), 0u);
  EXPECT_EQ(apps[1]->observerCount("isSeleted"), 0u);
  apps[0]->setIsSeleted(true);
  EXPECT_TRUE(tile.selectedView()->isHidden());

  auto cache = platform::ui::ImageCache::shared();
  const std::string slow = shown->imageOfType(JQImage::kIcon)->imgUrl;
  // Waits for a0's late picture as well as the new app's, so that a late arrival has had its
  // chance to land on the wrong tile. The idle run afterwards delivers callbacks still queued once
  // both are cached.
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return cache->cachedImage(apps[0]->imageOfType(JQImage::kIcon)->imgUrl) && cache->cachedImage(slow); },
      10));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(tile.backImageview()->image(), cache->cachedImage(slow));
  EXPECT_EQ(tile.logoButton()->imageForState(platform::ui::control_state::kNormal),
            cache->cachedImage(shown->imageOfType(JQImage::kLogo)->imgUrl));
}

TEST_F(JQRecommendListTest, APictureThatCannotBeHadLeavesThePlaceholderAndALogLine) {
  auto apps = appsWithPictures(2);
  catalogue_->setPictureMissing("a0_icon.png");
  // The two apps fail in different ways: the server does not have a0's icon, and a1's address has
  // a scheme that is refused.
  for (auto& picture : apps[1]->imgs)
    if (picture.imgType == JQImage::kIcon) picture.imgUrl = "ftp://pictures.example/a1_icon.png";
  // Starts before the list is shown, so that lines logged while the rows are being filled are
  // caught too.
  platform::log::Capture log;
  showList(apps);
  auto first = row(0);
  // The first such line ends the wait; the idle run after it lets the other tile's request finish
  // before the placeholders are checked.
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return log.contains("could not be had"); }, 10));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(log.contains("not http or https"));
  EXPECT_EQ(first->imageViewLeft()->backImageview()->image()->name(), "app1_icon");
  EXPECT_EQ(first->imageViewRight()->backImageview()->image()->name(), "app1_icon");
}

TEST_F(JQRecommendListTest, ARowGoneBeforeItsTimersIsLeftAlone) {
  showList(plainApps(2));
  std::weak_ptr<JQTableViewCell> weak;
  std::weak_ptr<platform::ui::Layer> layer;
  {
    auto first = row(0);
    tapUpper(*first->imageViewLeft());
    popupInWindow()->tap();
    platform::RunLoop::main().advance(0.31);
    tapLower(*first->imageViewRight());
    weak = first;
    layer = first->calyer();
  }
  list_->setDataArray({});
  window_->layoutIfNeeded();
  // Two apps make one row, so a single dequeue takes the only pooled cell, and dropping the result
  // destroys it.
  list_->tableView()->dequeueReusableCellWithIdentifier(JQTableViewCell::kReuseIdentifier);  // empties the pool
  ASSERT_TRUE(weak.expired());
  // A layer already freed is accepted; one that is still alive must have left the window.
  EXPECT_FALSE(layer.lock() && layer.lock()->superlayer());
  // Runs past the moment the row's timer falls due, now that the row no longer exists.
  platform::RunLoop::main().advance(1);
}

}  // namespace
