/*
 * Pins down the layout numbers and motion of the loading screen's pieces: the size table chosen by
 * screen, the three sliding track bars, the score disc's two layer animations and a step's column.
 * The fixture installs a device profile for the size cases, while the other cases build one view,
 * drive it and read its frames or animations back. Time passes when a test advances the main run
 * loop, so the end state of an animation can be checked without waiting.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/LayerAnimation.h"
#include "plugin-sdk/panel/loading/VmrHorizonStickView.h"
#include "plugin-sdk/panel/loading/VmrLoadingAdapter.h"
#include "plugin-sdk/panel/loading/VmrScoreCircleView.h"
#include "plugin-sdk/panel/loading/VmrStepView.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::DeviceProfile;
using namespace platform::ui;

class VmrLoadingViewsTest : public platform::testing::PlatformTest {
 protected:
  // Starts from the current profile and replaces the two sizes, so its other fields keep their
  // values.
  void screen(double width, double height) {
    DeviceProfile profile = DeviceProfile::current();
    profile.screenWidth = width;
    profile.screenHeight = height;
    useDevice(profile);
  }
};

TEST_F(VmrLoadingViewsTest, MetricsByDeviceClass) {
  // The 320x480 row is the 320x568 row with lengths scaled by 480/568, so the gap of 169 becomes
  // about 142.8, while the stick gap and corner stay unscaled. 768x1024 shares the numbers of
  // 414x736, and 360x640 expects plain ones with empty sizes.
  struct Case {
    double width, height;
    float upGap, ballRadius, stickGap, corner, ratio;
    Size stepSize, firstScale;
  } cases[] = {
      {320, 568, 169, 15.5f, 10, 1.5f, 71.0f / 92, {3, 11}, {3, 26}},
      {320, 480, static_cast<float>(169 * 480.0 / 568), static_cast<float>(15.5 * 480.0 / 568), 10, 1.5f, 15.0f / 23,
       {3, static_cast<float>(11 * 480.0 / 568)}, {3, static_cast<float>(26 * 480.0 / 568)}},
      {375, 667, 198, 18, 12, 1.5f, 29.0f / 32, {3, 12}, {4, 30}},
      {414, 736, 219, 20, 13, 5.0f / 3, 1, {10.0 / 3, 40.0 / 3}, {4, 34}},
      {768, 1024, 219, 20, 13, 5.0f / 3, 1, {10.0 / 3, 40.0 / 3}, {4, 34}},
      {360, 640, 1, 1, 1, 1, 1, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    screen(c.width, c.height);
    EXPECT_FLOAT_EQ(VmrLoadingAdapter::getLeadingUpGap(), c.upGap) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(VmrLoadingAdapter::getBlackBallRadius(), c.ballRadius) << c.width;
    EXPECT_FLOAT_EQ(VmrLoadingAdapter::getLeftScreenStickGap(), c.stickGap) << c.width;
    EXPECT_FLOAT_EQ(VmrLoadingAdapter::getStepCorner(), c.corner) << c.width;
    EXPECT_FLOAT_EQ(VmrLoadingAdapter::getRatio(), c.ratio) << c.width;
    EXPECT_FLOAT_EQ(VmrLoadingAdapter::getContentTipsLabelHeight(), c.ratio * 16) << c.width;
    EXPECT_NEAR(VmrLoadingAdapter::getStepSize().width, c.stepSize.width, 1e-6) << c.width;
    EXPECT_NEAR(VmrLoadingAdapter::getStepSize().height, c.stepSize.height, 1e-5) << c.width;
    EXPECT_NEAR(VmrLoadingAdapter::getFirstScaleStepSize().height, c.firstScale.height, 1e-5) << c.width;
  }
}

TEST_F(VmrLoadingViewsTest, TrackBarsMoveInStepWithTheRingAndWrap) {
  const double d = VmrHorizonStickView::barSpacing();
  // The sum gives 165.5 / 2 + 4 = 86.75, the distance between the left edges of neighbouring bars.
  ASSERT_DOUBLE_EQ(d, 4 + (187.5 - 12 - 2.5 * 4) / 2);
  auto wide = VmrHorizonStickView::initWithFrame(Rect(12, 0, 1000, 30));
  EXPECT_TRUE(wide->clipsToBounds());
  // A move of 36 shifts each bar by one whole spacing. At 1000 points wide there is room for the
  // third bar at 3d = 260.25, so nothing wraps.
  wide->horizonStickMove(36);
  EXPECT_DOUBLE_EQ(wide->stepView1()->frame().x(), d);
  EXPECT_DOUBLE_EQ(wide->stepView2()->frame().x(), 2 * d);
  EXPECT_DOUBLE_EQ(wide->stepView3()->frame().x(), 3 * d);

  // The loading view's track: the third bar's centre on the centre line; one move takes it past the end.
  auto track = VmrHorizonStickView::initWithFrame(Rect(12, 0, 187.5 - 12 + 4, 30));
  // The third bar starts at 2d = 173.5, and 12 + 173.5 + 2 (half its width) gives 187.5.
  EXPECT_DOUBLE_EQ(track->frame().x() + track->stepView3()->frame().x() + 2, 187.5);
  track->horizonStickMove(36);
  EXPECT_DOUBLE_EQ(track->stepView1()->frame().x(), d);
  EXPECT_DOUBLE_EQ(track->stepView2()->frame().x(), 2 * d);
  // The track is 179.5 wide, so 260.25 lies past its end and the bar returns to 0.
  EXPECT_DOUBLE_EQ(track->stepView3()->frame().x(), 0);

  // Both resets place the bars absolutely. The second bar stood at 2d = 173.5 and still lands on d
  // + 4 = 90.75, and the later reset puts the first bar at -2 whatever the earlier one did.
  track->resetStepViewFrameMore();
  EXPECT_DOUBLE_EQ(track->stepView2()->frame().x(), d + 4);
  track->resetStepViewFrameLess();
  EXPECT_DOUBLE_EQ(track->stepView1()->frame().x(), -2);
  EXPECT_DOUBLE_EQ(track->stepView3()->frame().x(), 2 * d - 2);
}

TEST_F(VmrLoadingViewsTest, ASecondDiscAnimationStartsFromTheFirstsEnd) {
  auto disc = VmrScoreCircleView::create();
  EXPECT_FALSE(disc->isUserInteractionEnabled());
  disc->setScoreCircleColor(Color::red());
  EXPECT_EQ(disc->backgroundColor(), Color::red());
  disc->setScoreCircleRadius(64.5);
  disc->setFrame(Rect(100, 200, 129, 129));
  // Radius and frame have to be set first, because the animations take their end values from them.
  disc->animatingWithDuration(0.5);
  auto bounds = std::dynamic_pointer_cast<BasicAnimation>(disc->layer().animationForKey("bounds"));
  auto corner = std::dynamic_pointer_cast<BasicAnimation>(disc->layer().animationForKey("cornerRadius"));
  ASSERT_TRUE(bounds && corner);
  EXPECT_EQ(std::get<Rect>(bounds->fromValue()), Rect());
  EXPECT_EQ(std::get<Rect>(bounds->toValue()), Rect(100, 200, 129, 129));
  EXPECT_EQ(std::get<double>(corner->fromValue()), 0);
  EXPECT_EQ(std::get<double>(corner->toValue()), 64.5);
  EXPECT_EQ(bounds->fillMode(), kFillModeForwards);
  EXPECT_FALSE(bounds->isRemovedOnCompletion());

  // One second outlasts the 0.5 second animation; the forwards fill and the kept animation hold
  // the end values on screen.
  platform::RunLoop::main().advance(1);
  EXPECT_TRUE(disc->layer().animationForKey("bounds"));  // kept at its end
  EXPECT_DOUBLE_EQ(disc->layer().presentationLayer()->cornerRadius(), 64.5);
  disc->animatingWithDuration(0.5);
  // The second call installs new animation objects, so both pointers are fetched again.
  corner = std::dynamic_pointer_cast<BasicAnimation>(disc->layer().animationForKey("cornerRadius"));
  bounds = std::dynamic_pointer_cast<BasicAnimation>(disc->layer().animationForKey("bounds"));
  EXPECT_EQ(std::get<double>(corner->fromValue()), 64.5);
  EXPECT_EQ(std::get<Rect>(bounds->fromValue()), Rect(100, 200, 129, 129));
}

TEST_F(VmrLoadingViewsTest, AStepsColumnIsItsOuterPart) {
  // The height is the 11 point column plus the 14 point radius. Setting the radius leaves 25 - 14
  // = 11 for the black column at the top, and the inner part stays clear.
  auto step = VmrStepView::initWithFrame(Rect(0, 0, 3, 11 + 14));
  step->setIndicatorRadius(14);
  EXPECT_EQ(step->columnView()->frame(), Rect(0, 0, 3, 11));
  EXPECT_EQ(step->columnView()->backgroundColor(), Color::black());
  EXPECT_EQ(step->backgroundColor(), Color::clear());
}

}  // namespace
