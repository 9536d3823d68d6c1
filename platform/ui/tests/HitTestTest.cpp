/*
 * Checks which view a touch goes to and how gesture recognisers share touches with views. The
 * first tests ask the window's hitTest directly; the later ones send drags, taps and pinches
 * through a TouchDriver and read a view's log or the variables that recogniser callbacks write.
 * The order of adding views matters, because a later sibling lies in front of an earlier one. Tap
 * tests also move the clock on, since a recogniser may have to wait before it can decide.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"
#include "standin/user/TouchDriver.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class HitTestTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = Window::initWithFrame(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
  }
  std::shared_ptr<Window> window;
};

// A view that decides for itself what is inside.
class InsideView : public View {
 public:
  InsideView(const Rect& f, bool inside) : View(f), inside_(inside) {}
  // Gives the same answer for every point, so the frame has no say in whether this view is hit.
  bool pointInside(Point, const Event*) override { return inside_; }

 private:
  bool inside_;
};

TEST_F(HitTestTest, ZeroSizeViewThatClaimsThePointPassesItOn) {
  auto holder = std::make_shared<InsideView>(Rect(100, 100, 0, 0), true);
  auto child = View::initWithFrame(Rect(10, 10, 50, 50));  // outside the holder's empty bounds
  holder->addSubview(child);
  window->addSubview(holder);
  // The point is 30,30 in the holder and 20,20 in the child, which is inside the child's 50 by 50.
  // The holder's answer alone opens the way to its children.
  EXPECT_EQ(window->hitTest(Point{130, 130}, nullptr), child);
  // A plain zero-size view hides its children from touches.
  auto plain = View::initWithFrame(Rect(100, 100, 0, 0));
  auto hidden = View::initWithFrame(Rect(10, 10, 50, 50));
  plain->addSubview(hidden);
  holder->removeFromSuperview();
  window->addSubview(plain);
  // The plain view's empty bounds do not contain the point, so its child is never considered and
  // the window itself is the answer.
  EXPECT_EQ(window->hitTest(Point{130, 130}, nullptr), window);
}

TEST_F(HitTestTest, ViewThatRefusesThePointLetsTheOneBehindHaveIt) {
  auto behind = View::initWithFrame(Rect(0, 0, 200, 200));
  auto front = std::make_shared<InsideView>(Rect(0, 0, 200, 200), false);
  window->addSubview(behind);
  window->addSubview(front);
  EXPECT_EQ(window->hitTest(Point{50, 50}, nullptr), behind);
  // Hidden, non-interactive and transparent views are passed over too.
  auto cover = View::initWithFrame(Rect(0, 0, 200, 200));
  window->addSubview(cover);
  EXPECT_EQ(window->hitTest(Point{50, 50}, nullptr), cover);
  cover->setUserInteractionEnabled(false);
  EXPECT_EQ(window->hitTest(Point{50, 50}, nullptr), behind);
  // Interaction is switched back on so that the next check depends on the alpha alone.
  cover->setUserInteractionEnabled(true);
  cover->setAlpha(0);
  EXPECT_EQ(window->hitTest(Point{50, 50}, nullptr), behind);
}

// Records the touch calls it gets. The overrides do not call the base class, so a touch handled
// here goes no further up the chain.
class TouchLog : public View {
 public:
  using View::View;
  std::vector<std::string> log;
  void touchesBegan(const TouchSet& t, const Event*) override { log.push_back("began " + std::to_string(t.size())); }
  void touchesMoved(const TouchSet&, const Event*) override { log.push_back("moved"); }
  void touchesEnded(const TouchSet&, const Event*) override { log.push_back("ended"); }
  void touchesCancelled(const TouchSet&, const Event*) override { log.push_back("cancelled"); }
};

TEST_F(HitTestTest, TouchesGoUpTheResponderChainToTheFirstHandler) {
  auto handler = std::make_shared<TouchLog>(Rect(0, 0, 200, 200));
  auto leaf = View::initWithFrame(Rect(10, 10, 50, 50));  // passes touches on
  handler->addSubview(leaf);
  window->addSubview(handler);
  standin::TouchDriver driver(window);
  driver.drag(Point{20, 20}, Point{30, 30}, 0.1, 2);
  // Both ends of the drag are within the leaf, yet its parent logs everything. The two drag steps
  // give the two moves.
  EXPECT_EQ(handler->log, (std::vector<std::string>{"began 1", "moved", "moved", "ended"}));
}

TEST_F(HitTestTest, RecognisersSeeTouchesFirstAndCancelThem) {
  auto view = std::make_shared<TouchLog>(Rect(0, 0, 200, 200));
  window->addSubview(view);
  int pans = 0;
  Point translation;
  auto pan = PanGestureRecognizer::initWithTarget(this, [&](GestureRecognizer& g) {
    ++pans;
    translation = static_cast<PanGestureRecognizer&>(g).translationInView(view.get());
  });
  view->addGestureRecognizer(pan);
  standin::TouchDriver driver(window);
  driver.drag(Point{10, 10}, Point{110, 10}, 0.5, 10);
  // Only a lower bound, because the number of moves that pass before the pan is recognised is not
  // fixed here.
  EXPECT_GE(pans, 3);
  // Measured from where the finger went down: 110 - 10 = 100, with nothing lost to the distance
  // needed for recognition.
  EXPECT_EQ(translation, (Point{100, 0}));
  // The view saw the touch begin, then lose it to the pan.
  ASSERT_GE(view->log.size(), 2u);
  EXPECT_EQ(view->log.front(), "began 1");
  EXPECT_EQ(view->log.back(), "cancelled");
  // Disabled, the pan leaves the touches alone.
  view->log.clear();
  pan->setEnabled(false);
  driver.drag(Point{10, 10}, Point{110, 10}, 0.5, 10);
  EXPECT_EQ(view->log.back(), "ended");
  view->removeGestureRecognizer(pan);
  // A removed recogniser must also forget its view, or it would point at something it no longer
  // serves.
  EXPECT_EQ(pan->view(), nullptr);
}

struct TapCase {
  int required;
  int taps;
  bool recognised;
};

TEST_F(HitTestTest, TapCountsAndTheFailureRequirement) {
  auto view = View::initWithFrame(Rect(0, 0, 200, 200));
  window->addSubview(view);
  int singles = 0, doubles = 0;
  auto single = TapGestureRecognizer::initWithTarget(this, [&](GestureRecognizer&) { ++singles; });
  auto dbl = TapGestureRecognizer::initWithTarget(this, [&](GestureRecognizer&) { ++doubles; });
  dbl->numberOfTapsRequired = 2;
  // With this link a single tap is held back until the double tap has failed. Without it the first
  // tap of a pair would count as a single.
  single->requireGestureRecognizerToFail(dbl);
  view->addGestureRecognizer(single);
  view->addGestureRecognizer(dbl);
  standin::TouchDriver driver(window);
  driver.tap(Point{50, 50}, 2);
  // Gives a wrongly pending single tap time to fire, so that the zero below means something.
  standin::TouchDriver::advance(1);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(singles, 0);
  driver.tap(Point{50, 50}, 1);
  EXPECT_EQ(singles, 0);  // waits for the double tap to fail
  standin::TouchDriver::advance(1);
  EXPECT_EQ(singles, 1);
  EXPECT_EQ(doubles, 1);
}

TEST_F(HitTestTest, LongPressSwipeAndPinch) {
  auto view = View::initWithFrame(Rect(0, 0, 300, 300));
  // The pinch at the end needs two fingers on this view at once.
  view->setMultipleTouchEnabled(true);
  window->addSubview(view);
  std::vector<GestureRecognizer::State> press;
  auto lp = LongPressGestureRecognizer::initWithTarget(this, [&](GestureRecognizer& g) { press.push_back(g.state()); });
  view->addGestureRecognizer(lp);
  standin::TouchDriver driver(window);
  driver.longPress(Point{100, 100}, 0.3);
  EXPECT_TRUE(press.empty());
  driver.longPress(Point{100, 100}, 0.8);
  // 0.3 seconds is too short and leaves no trace. At 0.8 the finger stays still, so the callback
  // hears only the beginning and the end.
  EXPECT_EQ(press, (std::vector<GestureRecognizer::State>{GestureRecognizer::State::Began, GestureRecognizer::State::Ended}));
  // Each recogniser is taken off before the next is added, so that the gestures are tested one at
  // a time.
  view->removeGestureRecognizer(lp);

  int swipes = 0;
  auto swipe = SwipeGestureRecognizer::initWithTarget(this, [&](GestureRecognizer&) { ++swipes; });
  swipe->direction = SwipeGestureRecognizer::Left;
  view->addGestureRecognizer(swipe);
  driver.drag(Point{250, 100}, Point{100, 100}, 0.2, 6);
  driver.drag(Point{100, 100}, Point{250, 100}, 0.2, 6);  // the wrong way
  EXPECT_EQ(swipes, 1);
  view->removeGestureRecognizer(swipe);

  double scale = 0;
  auto pinch = PinchGestureRecognizer::initWithTarget(this, [&](GestureRecognizer& g) {
    scale = static_cast<PinchGestureRecognizer&>(g).scale();
  });
  view->addGestureRecognizer(pinch);
  driver.pinch(Point{150, 150}, 50, 150, 0.3);
  // The scale is the final distance over the first one: 150 / 50 = 3.
  EXPECT_NEAR(scale, 3.0, 1e-9);
}

}  // namespace
}  // namespace platform::ui
