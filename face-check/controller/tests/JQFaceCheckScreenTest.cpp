/*
 * Lays the check's screen out on several device sizes and then works its controls, reading frames,
 * texts and reports back from the views. The device has to be chosen before loaded() is called,
 * because the window takes its size from the main screen there. Tests that show a second check
 * first close the previous one, settle the run loop and complete the pending transitions, so that
 * the next is presented on a finished screen. Time moves only through the fixture's helpers, which
 * makes the countdown exact.
 */
#include "face-check/controller/tests/FaceCheckTest.h"

namespace face_check::testing {
namespace {

namespace ui = platform::ui;

class JQFaceCheckScreenTest : public FaceCheckTest {
 protected:
  std::shared_ptr<JQFaceCheck> loaded(const std::optional<std::string>& advertising = std::nullopt, bool countDown = true) {
    auto check = JQFaceCheck::initWithJQcheck(0, "id", std::string("0"), false, true, true, countDown, false, false,
                                              advertising, host);
    const auto size = ui::Screen::mainScreen().bounds().size;
    window->setFrame(ui::Rect(0, 0, size.width, size.height));
    present(check);
    // Layout is forced here so that the tests read final frames.
    check->view()->layoutIfNeeded();
    return check;
  }
};

TEST_F(JQFaceCheckScreenTest, FixedFramesKeepTheirDesignValuesOnSmallScreens) {
  for (auto preset : {platform::DeviceProfile::Preset::Phone320x480, platform::DeviceProfile::Preset::Phone320x568}) {
    useDevice(preset);
    auto check = loaded();
    const double h = ui::Screen::mainScreen().bounds().size.height;
    EXPECT_EQ(check->topBar()->frame(), ui::Rect(0, -20, 320, 75));
    EXPECT_EQ(check->barStep()->frame(), ui::Rect(285, 41, 45, 22));
    EXPECT_EQ(check->bg()->frame(), ui::Rect(0, 0, 320, h));
    EXPECT_NE(check->bg()->image()->name().find("bg6401136"), std::string::npos);
    // The strip takes the lowest fifth of the screen and overhangs each side by 10: at a height of
    // 480 it starts at 384 and is 96 high.
    EXPECT_EQ(check->faceCheckBV()->frame(), ui::Rect(-10, h - 0.2 * h, 340, 0.2 * h));
    check->backToAppAnimated(false);
    settle();
    ui::ViewController::completePendingTransitions();
  }
}

TEST_F(JQFaceCheckScreenTest, LargerScreensScaleTheBarsAndPickTheirFramePicture) {
  auto check = loaded();
  // Position and height are the small-screen values times about 1.1743: 20 gives 23.49 and 75
  // gives 88.07. The width is simply that of the screen.
  EXPECT_NEAR(check->topBar()->frame().origin.y, -23.49, 0.01);
  EXPECT_NEAR(check->topBar()->frame().size.height, 88.07, 0.01);
  EXPECT_EQ(check->topBar()->frame().size.width, 375);
  EXPECT_NEAR(check->barStep()->font().size, 17.58, 0.01);
  EXPECT_NE(check->bg()->image()->name().find("bg7501334"), std::string::npos);
  check->backToAppAnimated(false);
  settle();
  ui::ViewController::completePendingTransitions();

  // A 360 by 640 screen matches none of the sizes tested above and gets the bg12422208 picture.
  auto odd = platform::DeviceProfile::current();
  odd.screenWidth = 360;
  odd.screenHeight = 640;
  useDevice(odd);
  auto other = loaded();
  EXPECT_NE(other->bg()->image()->name().find("bg12422208"), std::string::npos);
}

TEST_F(JQFaceCheckScreenTest, TheInformationTextSitsAboveTheStripOnlyWhenSwitchedOn) {
  auto off = loaded();
  EXPECT_FALSE(off->advertising());
  off->backToAppAnimated(false);
  settle();
  ui::ViewController::completePendingTransitions();
  auto on = loaded(std::string("请投保人本人正对摄像头"));
  ASSERT_TRUE(on->advertising());
  EXPECT_GT(on->advertising()->frame().size.height, 0);
  // The text's lower edge stays 10 points above the strip, however high the text is.
  EXPECT_DOUBLE_EQ(on->advertising()->frame().origin.y + on->advertising()->frame().size.height,
                   on->faceCheckBV()->frame().origin.y - 10);
  EXPECT_EQ(on->advertising()->alpha(), 0.6);
  on->backToAppAnimated(false);
  settle();
  ui::ViewController::completePendingTransitions();
  auto empty = JQFaceCheck::initWithJQcheck(0, "id", std::string("0"), false, true, true, true, false, false,
                                            std::nullopt, host);
  // Both setters come before present(), so the view is built with the switch on and an empty text:
  // the label exists but has no height.
  empty->setAdvertisingSwitch(true);
  empty->setAdvertisingStr(std::string());
  present(empty);
  empty->view()->layoutIfNeeded();
  ASSERT_TRUE(empty->advertising());
  EXPECT_EQ(empty->advertising()->frame().size.height, 0);
}

TEST_F(JQFaceCheckScreenTest, TheBackButtonActsOnTouchDown) {
  auto check = loaded();
  // A full tap's release alone must do nothing; the report and the closing belong to the press.
  check->backButton()->sendActionsForControlEvents(ui::control_event::kTouchUpInside);
  settle();
  EXPECT_TRUE(host->failures.empty());
  EXPECT_FALSE(check->isClosed());
  check->backButton()->sendActionsForControlEvents(ui::control_event::kTouchDown);
  settle();
  ASSERT_EQ(host->failures.size(), 1u);
  EXPECT_EQ(host->failures[0]["failedType"], "3");
  EXPECT_TRUE(check->isClosed());
}

TEST_F(JQFaceCheckScreenTest, TheCountdownShowsItsSecondsAndAHiddenOneStillTimesOut) {
  auto check = loaded(std::nullopt, false);
  // A quality of 10 is too poor for the check to accept the face, so the search goes on until the
  // countdown ends.
  script->setDefault(platform::media::LivenessScriptStep::withQuality(10, 0));
  toSearch();
  ASSERT_TRUE(check->numLabel());
  EXPECT_TRUE(check->numLabel()->isHidden());  // no countdown shown
  EXPECT_EQ(check->numLabel()->text(), "10");
  EXPECT_TRUE(check->rotationView()->layer().animationForKey("rotationAnimation"));
  advance(1);
  EXPECT_EQ(check->numLabel()->text(), "9");
  // One second and then nine use up the ten shown at the start, and the timeout is reported as
  // type "2".
  advance(9);
  ASSERT_EQ(host->failures.size(), 1u);
  EXPECT_EQ(host->failures[0]["failedType"], "2");
}

TEST_F(JQFaceCheckScreenTest, ACountdownOfNoSecondsTicksOnceShowingZeroAndTimesOutWithoutASpin) {
  auto check = loaded();
  check->createNoFaceContorTimeView(0);
  check->startAnimation();
  EXPECT_EQ(check->numLabel()->text(), "0");
  // At zero the single tick has already ended the timer, so nothing is left running and no
  // rotation was added; the failure is read after settle().
  EXPECT_FALSE(check->timerCoundDown());
  EXPECT_FALSE(check->rotationView()->layer().animationForKey("rotationAnimation"));
  settle();
  ASSERT_EQ(host->failures.size(), 1u);
  EXPECT_EQ(host->failures[0]["failedType"], "2");
}

TEST_F(JQFaceCheckScreenTest, TheBannerStartsTheSearchAndTheActionsShowOnThePanel) {
  auto check = loaded();
  ASSERT_TRUE(check->promptView());
  EXPECT_FALSE(check->promptView()->isHidden());
  EXPECT_TRUE(check->bottomView()->imageBackGround());  // "请正对摄像头" before the search
  toSearch();
  EXPECT_TRUE(check->promptView()->isHidden());
  // One good frame ends the search, and the panel then shows the instruction for the action the
  // check is asking for.
  frames(1);
  ASSERT_TRUE(check->isOk());
  EXPECT_FALSE(check->bottomView()->imageBackGround());
  EXPECT_EQ(check->bottomView()->messageLabelA()->text(), JQBottomView::instructionForAction(check->types()));
  // The back button now sits on the strip, so its frame is relative to that view.
  EXPECT_EQ(check->backButton()->superview(), check->faceCheckBV());
}

}  // namespace
}  // namespace face_check::testing
