/*
 * Sends simulated touches to scroll views in a window and checks the offsets, the order of
 * delegate calls and the run loop mode. A recorder set as delegate logs the calls and can replace
 * the offset at which a drag is to come to rest. A fling returns with the deceleration still to
 * run, so tests advance the clock before they read the final offset or start the next gesture. The
 * later tests put a button or a second scroll view inside and check which of them gets the touch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "standin/user/TouchDriver.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

// Logs delegate calls as strings so that whole sequences can be compared. Some callbacks also
// check the scroll view's state, because the flags must already be right while the delegate is
// being called.
class Recorder : public ScrollViewDelegate {
 public:
  std::vector<std::string> events;
  // When set, it overrides the resting offset at the end of a drag; when empty, the scroll view's
  // own choice stands.
  std::optional<Point> replaceTarget;
  // In points per millisecond, positive when the offset grows, that is when the finger moves left
  // or up.
  Point velocity;
  Point proposed;
  std::vector<RunLoop::Mode> modes;
  // Folds a run of didScroll into one entry, so expected sequences don't depend on how many steps
  // a drag or animation takes. The modes are still recorded for each call.
  void add(const std::string& e) {
    if (e == "didScroll" && !events.empty() && events.back() == "didScroll") return;
    events.push_back(e);
  }
  void scrollViewDidScroll(ScrollView&) override {
    add("didScroll");
    modes.push_back(RunLoop::main().currentMode());
  }
  void scrollViewWillBeginDragging(ScrollView& s) override {
    add("willBeginDragging");
    EXPECT_TRUE(s.isDragging());
  }
  void scrollViewWillEndDragging(ScrollView&, Point v, Point& target) override {
    add("willEndDragging");
    velocity = v;
    // The target is passed by reference and may be overwritten on the next line, so the scroll
    // view's own proposal is saved first.
    proposed = target;
    if (replaceTarget) target = *replaceTarget;
  }
  void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
    add(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    EXPECT_TRUE(s.isTracking());  // the finger counts as down during this call
  }
  void scrollViewWillBeginDecelerating(ScrollView&) override { add("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(ScrollView& s) override {
    add("didEndDecelerating");
    EXPECT_FALSE(s.isDecelerating());
  }
  void scrollViewDidEndScrollingAnimation(ScrollView&) override { add("didEndScrollingAnimation"); }
};

class ScrollViewTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = Window::initWithFrame(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    scroll = ScrollView::initWithFrame(Rect(0, 0, 320, 480));
    // Three pages wide and exactly as high as the view, so there is room to scroll sideways but
    // not up or down.
    scroll->setContentSize({960, 480});
    window->addSubview(scroll);
    recorder = std::make_shared<Recorder>();
    scroll->setDelegate(recorder);
  }
  std::shared_ptr<Window> window;
  std::shared_ptr<ScrollView> scroll;
  std::shared_ptr<Recorder> recorder;
};

TEST_F(ScrollViewTest, PagedDragLandsOnThePageTheDelegateChose) {
  scroll->setPagingEnabled(true);
  standin::TouchDriver driver(window);
  // A quick flick to the left: 100 points in 0.1 s, 1 point per millisecond.
  driver.fling(Point{300, 200}, Point{200, 200}, 1000);
  // The scroll view would turn one page; the delegate asks for two.
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging",
                                                        "didEndDragging(decelerate)", "willBeginDecelerating"}));
  // 100 points in 100 ms. The drag covers less than half of a 320-point page, so it is the speed
  // that turns the page.
  EXPECT_NEAR(recorder->velocity.x, 1.0, 1e-6);
  EXPECT_EQ(recorder->velocity.y, 0);
  EXPECT_EQ(recorder->proposed, (Point{320, 0}));
  EXPECT_TRUE(scroll->isDecelerating());
  // The finger is up, but the loop stays in tracking mode until the deceleration ends.
  EXPECT_EQ(RunLoop::main().currentMode(), RunLoop::Mode::Tracking);
  standin::TouchDriver::advance(3);
  EXPECT_EQ(recorder->events.back(), "didEndDecelerating");
  EXPECT_EQ(recorder->events[recorder->events.size() - 2], "didScroll");
  EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
  EXPECT_EQ(RunLoop::main().currentMode(), RunLoop::Mode::Default);

  // Again, with the delegate holding the view on the page it started from.
  recorder->events.clear();
  // The second fling starts at 320 and would go on to 640. Writing 320 back sends the view to the
  // page it started from, and the deceleration still ends with its usual call.
  recorder->replaceTarget = Point{320, 0};
  driver.fling(Point{300, 200}, Point{200, 200}, 1000);
  EXPECT_EQ(recorder->proposed, (Point{640, 0}));
  standin::TouchDriver::advance(3);
  EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
  EXPECT_EQ(recorder->events.back(), "didEndDecelerating");
  // Every did-scroll of the drag and the deceleration ran in tracking mode.
  for (auto m : recorder->modes) EXPECT_EQ(m, RunLoop::Mode::Tracking);
}

TEST_F(ScrollViewTest, SlowPagedDragSettlesOnTheNearestPage) {
  scroll->setPagingEnabled(true);
  standin::TouchDriver driver(window);
  // The finger rests from 0.4 to 0.8 s, which brings the velocity down to 0. The position then
  // decides: 200 of 320 points is past the half, so page 1 at 320 is nearest, not 0.
  std::vector<standin::TouchStep> path{{{300, 200}, 0}, {{250, 200}, 0.2}, {{100, 200}, 0.4}, {{100, 200}, 0.8}};
  driver.drag(path);  // 200 points, then a rest before lifting
  EXPECT_EQ(recorder->velocity, (Point{0, 0}));
  EXPECT_EQ(recorder->proposed, (Point{320, 0}));
  standin::TouchDriver::advance(3);
  EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
}

TEST_F(ScrollViewTest, DeceleratesToTheProjectedTargetOnTheClock) {
  scroll->setContentSize({320, 5000});
  standin::TouchDriver driver(window);
  driver.fling(Point{160, 400}, Point{160, 300}, 500);  // 0.5 point per millisecond upwards
  double r = ScrollView::kDecelerationRateNormal;
  // The drag itself moves 100 points. After that the speed of 0.5 shrinks by the factor r each
  // millisecond, and the sum r + r^2 + ... equals r / (1 - r).
  double expected = 100 + 0.5 * r / (1 - r);
  EXPECT_NEAR(recorder->velocity.y, 0.5, 1e-6);
  EXPECT_NEAR(recorder->proposed.y, expected, 1e-6);
  standin::TouchDriver::advance(1);
  EXPECT_TRUE(scroll->isDecelerating());
  EXPECT_GT(scroll->contentOffset().y, 100);
  EXPECT_LT(scroll->contentOffset().y, expected);
  standin::TouchDriver::advance(10);
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_NEAR(scroll->contentOffset().y, expected, 1e-9);
  // A fling past the end comes to rest at the end.
  recorder->events.clear();
  scroll->setContentSize({320, 2000});
  driver.fling(Point{160, 400}, Point{160, 100}, 5000);
  standin::TouchDriver::advance(10);
  // The largest offset is the content height less the view height, 1520. The events were cleared
  // before this fling, so the count below covers it alone.
  EXPECT_EQ(scroll->contentOffset().y, 2000 - 480);
  EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "didEndDecelerating"), 1);
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsWithTheScrollingAnimation) {
  scroll->setContentOffset({640, 0}, true);
  // The animation is under way at 0.1 s and must be over at 0.4 s.
  standin::TouchDriver::advance(0.1);
  EXPECT_GT(scroll->contentOffset().x, 0);
  EXPECT_LT(scroll->contentOffset().x, 640);
  standin::TouchDriver::advance(0.3);
  EXPECT_EQ(scroll->contentOffset(), (Point{640, 0}));
  EXPECT_EQ(recorder->events.back(), "didEndScrollingAnimation");
  // Without animation the did-scroll comes at once, only for a real change.
  recorder->events.clear();
  scroll->setContentOffset({10, 0});
  scroll->setContentOffset({10, 0});
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"didScroll"}));
}

TEST_F(ScrollViewTest, ContentSizeIsObservedOnEverySet) {
  int calls = 0;
  Size last;
  scroll->addObserver(this, "contentSize", [&](const KeyValueChange& c) {
    ++calls;
    last = std::get<Size>(c.newValue);
  });
  scroll->setContentSize({100, 100});
  // Setting an equal size notifies again, so an observer can't take a call as proof that the size
  // changed.
  scroll->setContentSize({100, 100});
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(last, (Size{100, 100}));
}

// Content touches become scrolls only when the scroll view agrees.
class AlwaysCancel : public ScrollView {
 public:
  using ScrollView::ScrollView;
  // Lets the scroll view take a touch back from its content. The plain scroll view in the test
  // below leaves such a touch with the button.
  bool touchesShouldCancelInContentView(View*) override { return true; }
};

TEST_F(ScrollViewTest, TouchesOnContentAreHeldBackAndMayBecomeAScroll) {
  auto button = Button::buttonWithType(ButtonType::Custom);
  button->setFrame(Rect(50, 50, 200, 200));
  scroll->addSubview(button);
  int ups = 0, cancels = 0;
  button->addTarget(this, [&](Control&) { ++ups; }, control_event::kTouchUpInside);
  button->addTarget(this, [&](Control&) { ++cancels; }, control_event::kTouchCancel);
  standin::TouchDriver driver(window);
  // A quick tap still reaches the button (began and ended together).
  driver.tap(Point{100, 100});
  EXPECT_EQ(ups, 1);
  // A quick drag starting on the button scrolls; the button never saw the touch.
  driver.drag(Point{200, 100}, Point{100, 100}, 0.1, 5);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(cancels, 0);
  EXPECT_GT(scroll->contentOffset().x, 0);
  // Lets the deceleration run out first; otherwise it could move the content again after the
  // offset is reset.
  standin::TouchDriver::advance(5);
  scroll->setContentOffset({0, 0});
  // Held past the delay, the button has the touch and keeps it: no scroll.
  auto id = driver.touchDown(Point{200, 100});
  // Long enough for the held-back touch to be handed to the button, which the highlight confirms.
  standin::TouchDriver::advance(0.3);
  EXPECT_TRUE(button->isHighlighted());
  // Moves 100 points to the left in total, as far as the quick drag that did scroll.
  for (int i = 1; i <= 5; ++i) driver.touchMove(id, Point{200.0 - 20 * i, 100});
  driver.touchUp(id);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));

  // A scroll view that always cancels takes it over.
  auto other = std::make_shared<AlwaysCancel>(Rect(0, 0, 320, 480));
  other->setContentSize({960, 480});
  scroll->removeFromSuperview();
  window->addSubview(other);
  // The same button moves over with its targets, so the counters carry on from the first half.
  button->removeFromSuperview();
  other->addSubview(button);
  id = driver.touchDown(Point{200, 100});
  standin::TouchDriver::advance(0.3);
  for (int i = 1; i <= 5; ++i) driver.touchMove(id, Point{200.0 - 20 * i, 100});
  driver.touchUp(id);
  // The button already had the touch when the scroll view took it over, so it is told by a cancel
  // event. In the quick drag above it had received nothing, and there was nothing to cancel.
  EXPECT_EQ(cancels, 1);
  EXPECT_GT(other->contentOffset().x, 0);
}

TEST_F(ScrollViewTest, NestedScrollViewsShareDirections) {
  auto inner = ScrollView::initWithFrame(Rect(0, 0, 320, 480));
  inner->setContentSize({320, 2000});  // vertical only
  // The inner view covers the outer one completely, so both drags begin on the inner view, and the
  // direction decides which of the two moves.
  scroll->addSubview(inner);
  standin::TouchDriver driver(window);
  driver.drag(Point{160, 400}, Point{160, 300}, 0.2, 5);
  EXPECT_GT(inner->contentOffset().y, 0);
  EXPECT_EQ(scroll->contentOffset().x, 0);
  // Waits for the inner view to come to rest, so that the second drag starts with nothing moving.
  standin::TouchDriver::advance(10);
  driver.drag(Point{300, 200}, Point{150, 200}, 0.3, 6);
  // The inner content is no wider than its view, so a sideways drag is left to the outer one.
  EXPECT_GT(scroll->contentOffset().x, 0);
}

}  // namespace
}  // namespace platform::ui
