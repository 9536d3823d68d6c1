// The loading view's tap game on the shared view over a plain host view:
// the guide, the entry, shots, score, speed and colours, the return to the
// spinner, the layout by screen.
#include <gtest/gtest.h>

#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "standin/user/TouchDriver.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/loading/VmrBlackBallView.h"
#include "plugin-sdk/panel/loading/VmrCircleRotationView.h"
#include "plugin-sdk/panel/loading/VmrHorizonStickView.h"
#include "plugin-sdk/panel/loading/VmrLoadingAdapter.h"
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"
#include "plugin-sdk/panel/loading/VmrLoadingLayout.h"
#include "plugin-sdk/panel/loading/VmrScoreCircleView.h"
#include "testing/support/PlatformTest.h"

namespace {

using namespace platform::ui;
using platform::AnalyticsClient;
using platform::RunLoop;

// Fixture that starts each test with the shared view freshly opened. Test times are seconds after
// that opening on the main run loop's clock, which the tests advance themselves.
class VmrLoadingGameTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    open();
  }
  void TearDown() override {
    // The shared view is held by the global state, not only by this fixture, so it has to be
    // cleared here while the window and the platform are still up.
    VmrLoadingGameView::clearLoadingGameObjects();
    if (window) window->setHidden(true);
    PlatformTest::TearDown();
  }
  // The shared view over a full-screen host view of a new key window.
  void open(double heightLess = 0) {
    // Drops the view of an earlier open(): the layout test opens again for each screen, on top of
    // the opening in SetUp.
    VmrLoadingGameView::clearLoadingGameObjects();
    window = Window::create();
    window->makeKeyAndVisible();
    // A heightLess of 20 on a 667-point screen gives a 647-point host, so the view is not full
    // height and the layout takes 20 points off.
    auto host = View::initWithFrame(Rect(0, 0, window->bounds().width(), window->bounds().height() - heightLess));
    window->addSubview(host);
    VmrLoadingGameView::showLoadingGameViewOnView(host, true);
    view = VmrGlobalVar::sharedVmrGlobalVar()->loadingGameView();
    touches = std::make_unique<standin::TouchDriver>(window);
    opened = RunLoop::main().now();
  }
  // Advances by the difference to now, so time already spent in shots or frames is included. Times
  // must therefore rise within a test: after at(6.1), at(6.7) moves the clock by 0.6 s.
  void at(double secondsAfterOpening) { RunLoop::main().advance(opened + secondsAfterOpening - RunLoop::main().now()); }
  // The extra half frame puts the end between two ticks, so rounding cannot drop the last one; 20
  // frames advance about 0.34 s.
  static void frames(int count) { RunLoop::main().advance((count + 0.5) / 60); }
  // A tap away from the close button, with no time passing.
  void tap() { touches->touchUp(touches->touchDown({20, window->bounds().height() - 40})); }
  // The guide takes taps by 6.1 s, and the entry animation is over by 6.7 s. A failed assertion
  // here returns from this helper only; the calling test goes on.
  void enterGame() {
    at(6.1);
    tap();
    at(6.7);
    ASSERT_EQ(view->loadingState(), VmrLoadingState::Game);
  }
  // One shot with the ring held at `rotation`: the frames until the ball is back.
  int shot(double rotation) {
    // Stopping the ring first keeps the chosen rotation for the whole flight. It also means that
    // any speed other than zero read after the shot was set by the shot itself.
    view->activityIndicator()->setRotationSpeed(0);
    view->activityIndicator()->setNowRotation(rotation);
    tap();
    int count = 0;
    // The display link exists only while a ball is moving. The limit of 120 frames, 2 s, ends the
    // loop if the ball never comes back; a tap that shoots nothing gives 0.
    while (view->moveBallDisplayLink() && count < 120) {
      RunLoop::main().advance(1.0 / 60);
      ++count;
    }
    return count;
  }
  // Matches both the event name and the label, and keeps the recorded order, so index 30 is the
  // 31st event with that label.
  static std::vector<AnalyticsClient::Event> labelled(const std::string& label) {
    std::vector<AnalyticsClient::Event> found;
    for (const auto& event : AnalyticsClient::shared().events())
      if (event.name == VmrLoadingGameView::kEvent && event.label == label) found.push_back(event);
    return found;
  }

  std::shared_ptr<Window> window;
  std::shared_ptr<VmrLoadingGameView> view;
  std::unique_ptr<standin::TouchDriver> touches;
  double opened = 0;
};

TEST_F(VmrLoadingGameTest, TheGuideComesAfterFiveSecondsAndTheFirstTapEntersTheGame) {
  ASSERT_TRUE(view);
  const double S = VmrLoadingAdapter::getScoreCircleRadius();
  // 4.99 and 5.0 enclose the moment the guide starts, so a start that is early or late by more
  // than a hundredth fails.
  at(4.99);
  EXPECT_EQ(view->scoreCircleView()->frame().size, Size(0, 0)) << "no disc before 5 s";
  EXPECT_TRUE(view->balls().empty());
  at(5.0);
  // The frame has its end size at once, because the growth is an animation on the layer and the
  // final frame is set before it.
  EXPECT_EQ(view->scoreCircleView()->frame().size, Size(2 * S, 2 * S));
  EXPECT_EQ(view->loadingState(), VmrLoadingState::Spinner) << "while the ring grows";
  at(5.6);
  EXPECT_EQ(view->loadingState(), VmrLoadingState::Guide);
  ASSERT_EQ(view->balls().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view->ballFrame()[i], VmrLoadingLayout::ballSlot(i, view->frame().height()));
  // The state is already Guide here, but preparedLeadingGameInterface is what admits a tap, and it
  // becomes true only later.
  tap();
  EXPECT_FALSE(view->isGameInterface()) << "taps wait for the guide to be ready";

  at(6.05);
  EXPECT_TRUE(view->preparedLeadingGameInterface());
  EXPECT_TRUE(view->moveBallDisplayLink()) << "a demonstration shot";
  EXPECT_EQ(labelled("游戏引导显示").size(), 1u);
  EXPECT_EQ(view->loadingLabel()->alpha(), 1);

  tap();
  EXPECT_TRUE(view->isGameInterface());
  EXPECT_TRUE(view->activityIndicator()->isGameInterface());
  // The demonstration shot was still in flight before this tap, so entering the game has to stop
  // it as well.
  EXPECT_FALSE(view->moveBallDisplayLink()) << "the first tap never shoots";
  EXPECT_FALSE(view->loadingLabel()) << "the guide's texts go";
  EXPECT_EQ(labelled("游戏引导点击").size(), 1u);
  at(6.2);
  tap();
  EXPECT_TRUE(view->moveBallDisplayLink()) << "the second tap shoots, during the entry too";
  EXPECT_TRUE(view->isUserPlaying());
  // Play time starts with the first shot at 6.2 s, not with the entry at 6.05 s.
  EXPECT_DOUBLE_EQ(view->startPlayTime(), kStartWallTime + 6.2);

  at(6.7);
  EXPECT_EQ(view->loadingState(), VmrLoadingState::Game);
  ASSERT_TRUE(view->horizonStickBgView());
  EXPECT_EQ(view->hitScoreLabel()->text(), "0");
  EXPECT_EQ(view->maxDoubleHitLabel()->text(), "最大连击数：0");
  EXPECT_TRUE(view->arcLayer()->animationForKey("key")) << "the track is drawn in";
  // transform.a is the horizontal scale. The view opens at 0.6 of its parent's size, as the layout
  // test checks, and the entry brings the scale to 1.
  EXPECT_NEAR(view->leadBgView()->transform().a, 1, 1e-12) << "back to its natural size";
}

// Scores 31 shots in a row, one more than the last step that raises the speed, and then lets a bar
// strike the ball. The ring is held still for each shot, so every result depends on the chosen
// rotation alone.
TEST_F(VmrLoadingGameTest, ShotsRaiseTheComboTheRingsSpeedAndTheColourAStruckBallEndsTheCombo) {
  enterGame();
  // Held at 15 degrees into its period no bar is in the way; at 0 one is.
  EXPECT_EQ(shot(15), 15) << "slot 0 reaches the centre in 15 frames";
  EXPECT_EQ(view->score(), 1u);
  // The checked speeds fit (40 + 2 x score) / 60: 42/60 at score 1 and 100/60 = 5/3 at score 30.
  // Above 30 the speed falls to 70/60, and a struck ball brings it back to 40/60.
  EXPECT_NEAR(view->activityIndicator()->rotationSpeed(), 42.0 / 60, 1e-12);
  for (unsigned n = 2; n <= 31; ++n) {
    shot(15);
    // Stops at the first missed shot, since the checks at 8, 9 and 30 make sense only with an
    // unbroken combo.
    ASSERT_EQ(view->score(), n);
    // Index 8 after eight shots and 0 after the ninth: the colours start again after index 8.
    if (n == 8) {
      EXPECT_EQ(view->colorIndex(), 8u);
    }
    if (n == 9) {
      EXPECT_EQ(view->colorIndex(), 0u) << "the ninth scored shot";
      EXPECT_EQ(view->scoreCircleView()->scoreCircleColor(), VmrLoadingGameView::ballColors()[0]);
    }
    if (n == 30) {
      EXPECT_NEAR(view->activityIndicator()->rotationSpeed(), 5.0 / 3, 1e-12);
    }
  }
  EXPECT_NEAR(view->activityIndicator()->rotationSpeed(), 7.0 / 6, 1e-12) << "above 30";
  EXPECT_EQ(view->maxDoubleHitLabel()->text(), "最大连击数:31");
  // Kept to show that a struck ball resets the score and the speed but leaves the colour.
  const unsigned colour = view->colorIndex();

  EXPECT_GT(shot(0), 15) << "struck, the ball leaves to the lower left";
  EXPECT_EQ(view->score(), 0u);
  EXPECT_EQ(view->maxScore(), 31u) << "the best stays";
  EXPECT_EQ(view->hitScoreLabel()->text(), "0");
  EXPECT_EQ(view->colorIndex(), colour);
  EXPECT_NEAR(view->activityIndicator()->rotationSpeed(), 2.0 / 3, 1e-12);
  auto clicks = labelled("游戏点击");
  // 31 scored shots and one struck make 32; the tap that entered the game is not among them. Each
  // event carries the score after its shot, so the 31st says 31 and the last says 0.
  ASSERT_EQ(clicks.size(), 32u);
  EXPECT_EQ(clicks.back().parameters["score"], "0");
  EXPECT_EQ(clicks[30].parameters["score"], "31");
  for (const auto& ball : view->balls()) EXPECT_EQ(ball->alpha(), 1) << "reloaded";
}

TEST_F(VmrLoadingGameTest, ClosingTheGameGoesBackToTheSpinnerForGood) {
  enterGame();
  shot(15);
  // The first shot was at 6.7 s and this second one is at 8 s. The reported 1.30s is the time
  // between these two taps; the frames before the close do not count.
  at(8);
  tap();
  frames(20);
  view->closeButton()->sendActionsForControlEvents(control_event::kTouchUpInside);
  EXPECT_EQ(view->loadingState(), VmrLoadingState::Spinner);
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->loadingGameView(), view) << "still waiting for the page";
  EXPECT_EQ(labelled("游戏关闭按钮").size(), 1u);
  auto duration = labelled("游戏时长");
  ASSERT_EQ(duration.size(), 1u);
  EXPECT_EQ(duration[0].parameters["Time"], "1.30s");
  // The close button survives, in front of the new spinner.
  ASSERT_TRUE(view->closeButton());
  EXPECT_EQ(view->closeButton()->superview().get(), view.get());
  // The first subview is the rearmost, so the rebuilt spinner has to go in behind the surviving
  // close button, or it would cover it.
  EXPECT_EQ(view->subviews().front(), view->leadBgView());
  // More than 11 s after the close, well past the 5 s after which a new view would start its
  // guide.
  at(20);
  EXPECT_EQ(view->loadingState(), VmrLoadingState::Spinner) << "no guide again";
  EXPECT_TRUE(view->balls().empty());
  EXPECT_FALSE(view->scoreCircleView());
  tap();
  EXPECT_FALSE(view->moveBallDisplayLink());
}

TEST_F(VmrLoadingGameTest, AnEntryClosedBeforeItsAnimationEndsStaysClosed) {
  at(6.1);
  tap();
  // Closes at the same instant as the tap, while the entry animation has only begun. By 7 s that
  // animation would have ended, so its completion must not lay out the game over the spinner.
  view->closeButton()->sendActionsForControlEvents(control_event::kTouchUpInside);
  at(7);
  EXPECT_EQ(view->loadingState(), VmrLoadingState::Spinner);
  EXPECT_FALSE(view->horizonStickBgView());
}

TEST_F(VmrLoadingGameTest, TheGuideGoesOnWhenTheApplicationLeavesDuringItsAnimation) {
  at(5.2);
  // 5.2 s lies inside the ring's growth, which begins at 5 s. Going to the background cuts the
  // animation, and the guide must follow from that instead of waiting for a full run.
  Application::shared().simulateEnterBackground();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(view->loadingState(), VmrLoadingState::Guide) << "the cut growth counts as done";
  at(5.8);
  EXPECT_TRUE(view->preparedLeadingGameInterface());
}

TEST_F(VmrLoadingGameTest, LayoutByScreen) {
  // One screen and the positions expected on it. heightLess shortens the host view; cy adds top
  // gap, pathway, ring gap and disc radius, so the first row gives 225.5 and the second, 20 points
  // short, 205.5. On the 768-wide screen the layout width is 414, hence cx = 207. guide tells
  // whether the guide appears at all, which it does not on the 360 x 640 screen.
  struct Case {
    double width, height, heightLess;
    double cx, cy, closeY;
    bool guide;
  } cases[] = {
      {375, 667, 0, 187.5, 67 + 42 + 41 + 75.5, 23, true},
      {375, 667, 20, 187.5, 67 + 42 + 41 + 75.5 - 20, 3, true},
      {768, 1024, 0, 207, 74 + 47 + 45 + 83.5, 23, true},
      {375, 812, 0, 187.5, 67 + 42 + 41 + 75.5, 23, true},
      {360, 640, 0, 180, 1 + 1 + 1 + 1, 23, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " less " << c.heightLess);
    // The screen has to change before open(), because the window, the host and the layout all take
    // their sizes from it.
    useScreen(c.width, c.height);
    open(c.heightLess);
    EXPECT_EQ(view->activityIndicator()->center(), Point(c.cx, c.cy));
    EXPECT_NEAR(view->leadBgView()->frame().width(), view->frame().width() * 0.6, 1e-9);
    EXPECT_NEAR(view->leadBgView()->frame().height(), view->frame().height() * 0.6, 1e-9);
    EXPECT_EQ(view->closeButton()->frame().y(), c.closeY);
    EXPECT_EQ(view->closeButton()->tag(), VmrLoadingGameView::kCloseButtonTag);
    // Past 5.6 s, when the guide is up on the screens that have one, so a false guide is a real
    // absence and not an early look.
    at(6.5);
    EXPECT_EQ(view->loadingState() == VmrLoadingState::Guide, c.guide);
  }
}

}  // namespace
