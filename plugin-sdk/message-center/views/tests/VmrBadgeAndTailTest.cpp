/*
 * These tests build the unread badge and the tail directly, without a panel around them, and read
 * the results from their frames, colours and subviews. The scaling tests record the frame at
 * creation, change the transform and then expect the recorded frame back.
 */
#include <gtest/gtest.h>

#include "plugin-sdk/message-center/views/VmrMessageRedPointView.h"
#include "plugin-sdk/message-center/views/VmrSemicircular.h"
#include "testing/support/PlatformTest.h"

namespace {

using namespace platform::ui;

class VmrBadgeAndTailTest : public platform::testing::PlatformTest {};

// Counts the taps that reach the delegate.
class Tapped : public VmrMessageRedPointViewDelegate {
 public:
  void redPointClick() override { ++taps; }
  int taps = 0;
};

TEST_F(VmrBadgeAndTailTest, BadgeCounts) {
  auto badge = VmrMessageRedPointView::create();
  struct Case {
    int count;
    bool hidden;
    const char* text;
  } cases[] = {{0, true, "0"}, {1, false, "1"}, {99, false, "99"}, {100, false, "99+"}, {250, false, "99+"}};
  for (const auto& c : cases) {
    badge->setNumStr(c.count);
    badge->layoutIfNeeded();
    EXPECT_EQ(badge->isHidden(), c.hidden) << c.count;
    EXPECT_EQ(badge->numLabel()->text(), c.text) << c.count;
  }
}

TEST_F(VmrBadgeAndTailTest, BadgeScalesFromItsCreationTransformAndReportsTaps) {
  auto badge = VmrMessageRedPointView::create();
  const Rect made = badge->frame();
  badge->setRedPointTransform(0.5);
  EXPECT_NEAR(badge->frame().width(), made.width() / 2, 1e-9);
  // A scale of 1 after 0.5 must give the first frame again; scales that built on each other would
  // leave it at half size.
  badge->setRedPointTransform(1);
  EXPECT_EQ(badge->frame(), made);
  // One white line, shown again after hiding, below the circle.
  auto line = badge->writeLine();
  ASSERT_TRUE(line);
  badge->showWriteLine();
  EXPECT_EQ(badge->writeLine(), line);
  badge->hideWriteLine();
  EXPECT_TRUE(line->isHidden());
  badge->showWriteLine();
  EXPECT_FALSE(line->isHidden());
  // The front of the subview list is drawn first, so the line lies beneath the other subviews.
  EXPECT_EQ(badge->subviews().front(), line);
  auto delegate = std::make_shared<Tapped>();
  badge->redPointButtonClick();  // no delegate: nothing
  badge->setDelegate(delegate);
  // Going through the button's control event also checks that the button is wired to the click
  // method.
  badge->redButton()->sendActionsForControlEvents(control_event::kTouchUpInside);
  EXPECT_EQ(delegate->taps, 1);
}

TEST_F(VmrBadgeAndTailTest, TailAlphaAndScale) {
  auto tail = VmrSemicircular::initWithOrigin(Point{100, 50});
  const Rect made = tail->frame();
  EXPECT_DOUBLE_EQ(made.x(), 100);
  EXPECT_DOUBLE_EQ(made.y(), 50);
  struct Case {
    double value, alpha;
  } cases[] = {{1, 0.3}, {0, 1}, {1.3, 0}};
  for (const auto& c : cases) {
    tail->setSemicircularAlpha(c.value);
    EXPECT_NEAR(tail->roundView()->backgroundColor()->a, c.alpha, 1e-9) << c.value;
    EXPECT_NEAR(tail->adapterBlock()->backgroundColor()->a, c.alpha, 1e-9) << c.value;
  }
  tail->setSemicircularTransform(0.5);
  EXPECT_NEAR(tail->frame().width(), made.width() / 2, 1e-9);
  // The left edge stays at 100 because the tail scales about its left-middle anchor.
  EXPECT_NEAR(tail->frame().x(), 100, 1e-9);
  tail->recoverTransform();
  EXPECT_EQ(tail->frame(), made);
}

TEST_F(VmrBadgeAndTailTest, AWideScreenHasTheTailOfA414PointOne) {
  useDevice(platform::DeviceProfile::Preset::Phone414x736);
  const double phone = VmrSemicircular::initWithOrigin(Point{0, 0})->frame().width();
  // Running the fixture's teardown and setup by hand lets the second device start as it would in a
  // new test.
  platform::testing::PlatformTest::TearDown();
  platform::testing::PlatformTest::SetUp();
  auto pad = platform::DeviceProfile::preset(platform::DeviceProfile::Preset::Pad768x1024);
  // Only the machine is taken from the phone preset; the rest of the profile remains the pad's.
  pad.machine = platform::DeviceProfile::preset(platform::DeviceProfile::Preset::Phone414x736).machine;
  useDevice(pad);
  EXPECT_DOUBLE_EQ(VmrSemicircular::initWithOrigin(Point{0, 0})->frame().width(), phone);
}

}  // namespace
