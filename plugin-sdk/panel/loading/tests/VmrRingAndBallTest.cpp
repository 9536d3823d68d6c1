// The loading game's ring (layout, ticks, fading, notices, the hit window)
// and its balls.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "plugin-sdk/panel/loading/VmrBlackBallView.h"
#include "plugin-sdk/panel/loading/VmrCircleRotationView.h"
#include "plugin-sdk/panel/loading/VmrLoadingAdapter.h"
#include "testing/support/PlatformTest.h"

namespace {

using namespace platform::ui;

// Both kinds of notice go into one string, so a test can check their number and their order
// together.
class Notices : public VmrStepRotationDoublePI {
 public:
  void stepDidRotationDoublePI() override { passes.push_back('D'); }
  void stepWillRotationDoublePI() override { passes.push_back('W'); }
  std::string passes;
};

class VmrRingAndBallTest : public platform::testing::PlatformTest {
 protected:
  // A ring as the loading view makes its spinner: 10 bars 3 x 11, radius 14.
  std::shared_ptr<VmrCircleRotationView> ring(unsigned steps = 10) {
    auto ring = VmrCircleRotationView::initWithFrame(Rect(0, 0, 50, 50));
    ring->setSteps(steps);
    // Step size and radius together set a bar's length: 11 + 14 = 25, which is half of the 50
    // point frame, so the bars just reach its edge.
    ring->setStepSize({3, 11});
    ring->setIndicatorRadius(14);
    ring->setRotationSpeed(1);
    return ring;
  }
  // Where a bar's pivot (the middle of its bottom edge) lies in the ring.
  static Point pivot(const View& bar) { return bar.center(); }
};

TEST_F(VmrRingAndBallTest, BarsStandRoundTheCentreAndKeepTheirPivotWhenLaidOutAgain) {
  auto spinner = ring();
  ASSERT_EQ(spinner->stepViews().size(), 10u);
  EXPECT_FALSE(spinner->isUserInteractionEnabled());
  // A bar's bounds run from the ring's centre to its outer end, and its pivot sits on the centre,
  // so a plain rotation puts it in place. Neighbours stand 360 / 10 = 36 degrees apart.
  for (size_t i = 0; i < 10; ++i) {
    const auto& bar = spinner->stepViews()[i];
    EXPECT_EQ(bar->tag(), static_cast<long>(i));
    EXPECT_EQ(bar->bounds(), Rect(0, 0, 3, 25));
    EXPECT_EQ(pivot(*bar), Point(25, 25));
    EXPECT_NEAR(bar->originalAngle(), 36.0 * i, 1e-9);
    EXPECT_EQ(bar->columnView()->frame(), Rect(0, 0, 3, 11));
  }
  // Laid out again inside an animation, as the guide does: the half-turn bar keeps its rotation and its pivot.
  ViewAnimation::animateWithDuration(0.5, [&] {
    // The new frame moves the centre to (50, 50), and the new size and radius make each bar 30 +
    // 20 = 50 long.
    spinner->setFrame(Rect(0, 0, 100, 100));
    spinner->setStepSize({4, 30});
    spinner->setIndicatorRadius(20);
  });
  for (const auto& bar : spinner->stepViews()) {
    EXPECT_EQ(pivot(*bar), Point(50, 50));
    EXPECT_EQ(bar->bounds(), Rect(0, 0, 4, 50));
  }
  // Bar 5 stands at 5 x 36 = 180 degrees, whose cosine is -1. A layout that reset the transform
  // would give 1 here.
  const auto rotation = spinner->stepViews()[5]->layer().transform().affine();
  EXPECT_NEAR(rotation.a, -1, 1e-9) << "half a turn";
  EXPECT_FALSE(spinner->stepViews()[5]->layer().animationForKey("transform")) << "rotations are not animated";
}

TEST_F(VmrRingAndBallTest, ARingKeepsItsBarsForARefusedCountAndOnlyStoresARadiusWithoutBars) {
  auto empty = VmrCircleRotationView::initWithFrame(Rect(0, 0, 50, 50));
  empty->setIndicatorRadius(14);
  EXPECT_EQ(empty->indicatorRadius(), 14);
  EXPECT_TRUE(empty->subviews().empty());
  EXPECT_FALSE(empty->isCanHit()) << "no bars, no window";
  // A tick on a ring without bars must simply return; the case passes by getting beyond this call.
  empty->circleRotationAnimation();

  auto spinner = ring();
  const auto bars = spinner->stepViews();
  // 0 and 361 are refused, and 360 below is taken. A refusal must leave the very same bar objects
  // in place, not equal new ones.
  for (unsigned refused : {0u, 361u}) {
    spinner->setSteps(refused);
    EXPECT_EQ(spinner->steps(), 10u) << refused;
    EXPECT_EQ(spinner->stepViews(), bars) << refused;
  }
  spinner->setSteps(360);
  EXPECT_EQ(spinner->subviews().size(), 360u);
}

TEST_F(VmrRingAndBallTest, HitWindowsByStepPeriod) {
  // Within one step period the window is open below 9 and from 28 up to, but not including, 35.
  // Ten steps give a period of 36, so 44.5 counts as 8.5 and 64 as 28. Nine steps give 40, so the
  // closed stretch before the next bar runs from 35 to 40.
  struct Case {
    unsigned steps;
    double rotation;
    bool hit;
  } cases[] = {
      {10, 0, true},    {10, 8.99, true}, {10, 9, false},  {10, 27.9, false}, {10, 28, true},
      {10, 34.99, true}, {10, 35, false}, {10, 36, true},  {10, 44.5, true},  {10, 64, true},
      {9, 34.5, true},  {9, 35, false},   {9, 39.9, false}, {9, 40, true},    {9, 68, true},
  };
  for (const auto& c : cases) {
    auto spinner = ring(c.steps);
    spinner->setNowRotation(c.rotation);
    EXPECT_EQ(spinner->isCanHit(), c.hit) << c.steps << " steps at " << c.rotation;
  }
}

TEST_F(VmrRingAndBallTest, TicksTurnWrapAndFadeOnlyInTheGame) {
  auto spinner = ring();
  spinner->setRotationSpeed(100);
  // The fourth tick reaches 400, and the wrap drops the remainder: the rotation becomes 0, not 40.
  for (int tick = 0; tick < 4; ++tick) spinner->circleRotationAnimation();
  EXPECT_DOUBLE_EQ(spinner->nowRotation(), 0) << "400 wraps to 0";
  spinner->circleRotationAnimation();
  EXPECT_DOUBLE_EQ(spinner->nowRotation(), 100);
  // The ring's own transform carries the turn, so its b entry is the sine of 100 degrees.
  EXPECT_NEAR(spinner->transform().b, std::sin(100 * std::numbers::pi / 180), 1e-9);
  for (const auto& bar : spinner->stepViews()) EXPECT_EQ(bar->alpha(), 1) << "outside the game";

  spinner->setIsGameInterface(true);
  spinner->setNowRotation(0);
  spinner->setRotationSpeed(1);
  // Bar i stands at 36 i + 1 after one tick: 288 + 1 (bar 8) fades, 324 + 1 (bar 9) is hidden.
  spinner->circleRotationAnimation();
  // The fade is 1 - 9 / 30 = 0.7 for bar 8. The same slope reaches zero at 310, and bar 9 at 325
  // is already beyond that.
  EXPECT_NEAR(spinner->stepViews()[8]->alpha(), 1 - (289.0 - 280) / 30, 1e-9);
  EXPECT_EQ(spinner->stepViews()[9]->alpha(), 0);
  EXPECT_EQ(spinner->stepViews()[0]->alpha(), 1);
}

TEST_F(VmrRingAndBallTest, EachBarTellsItsPassOnceInARow) {
  auto spinner = ring();
  auto notices = std::make_shared<Notices>();
  // One listener serves all the bars, so a second notice from a neighbouring bar would show up in
  // the string too.
  for (const auto& bar : spinner->stepViews()) bar->setDelegate(notices);
  spinner->setRotationSpeed(0.5);
  for (int tick = 0; tick < 4; ++tick) spinner->circleRotationAnimation();
  EXPECT_EQ(notices->passes, "") << "outside the game nothing is told";

  spinner->setIsGameInterface(true);
  spinner->setNowRotation(0);
  // Bar 0 sits within a degree of the top for two ticks: one notice.
  for (int tick = 0; tick < 4; ++tick) spinner->circleRotationAnimation();
  EXPECT_EQ(notices->passes, "D");
  // Bar 9 stands at 324 + 35 = 359, and the ticks take it through 359.5 and 360. Several ticks lie
  // near the top, yet one W is expected.
  spinner->setNowRotation(35);
  for (int tick = 0; tick < 4; ++tick) spinner->circleRotationAnimation();
  EXPECT_EQ(notices->passes, "DW") << "bar 9 just before the top";
  // Bar 1 stands at 36 + 324 = 360, so the first tick puts it half a degree past the top. Bar 9
  // told last, so bar 1 is free to tell.
  spinner->setNowRotation(324);
  for (int tick = 0; tick < 4; ++tick) spinner->circleRotationAnimation();
  EXPECT_EQ(notices->passes, "DWD") << "bar 1 after the top, a bar other than the last";
}

TEST_F(VmrRingAndBallTest, ABallSpringsUpFromBelowTheScreenTwentyPointsHigherInAShorterView) {
  const double height = 667;  // the default phone
  // The two heights are 667 and 647, and the ball must start at the bottom edge of the loading
  // view in each.
  for (double loadingHeight : {height, height - 20}) {
    auto loading = View::initWithFrame(Rect(0, 0, 375, loadingHeight));
    // The ball sits two levels below the loading view, whose height decides the start, so the
    // holder between them is part of the setup.
    auto holder = View::initWithFrame(loading->bounds());
    loading->addSubview(holder);
    const Rect end(170, 400, 36, 36);
    auto ball = VmrBlackBallView::initWithFrame(end);
    holder->addSubview(ball);
    EXPECT_EQ(ball->layer().cornerRadius(), 18);
    EXPECT_TRUE(ball->clipsToBounds());
    ball->startAction(0.8, 13, end);
    // The model frame jumps to the end while the layer animates, so the start can be seen in the
    // presentation layer alone.
    EXPECT_EQ(ball->frame(), end) << "the model at its end at once";
    auto moves = ball->layer().animationKeys();
    ASSERT_FALSE(moves.empty());
    const double startY = loadingHeight == height ? height : height - 20;
    // The radius is 18 on a 375x667 screen, so the ball starts with its left edge at 187.5 - 18 =
    // 169.5, centred across the view.
    const double r = VmrLoadingAdapter::getBlackBallRadius();
    EXPECT_EQ(ball->layer().presentationLayer()->frame().origin, Point(187.5 - r, startY)) << loadingHeight;
    platform::RunLoop::main().advance(1.01);
    EXPECT_EQ(ball->layer().presentationLayer()->frame(), end);
  }
}

}  // namespace
