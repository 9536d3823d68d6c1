/*
 * Drives the prompt banner, the countdown ring and the action panel through a run loop on a manual
 * clock, so timers and the roll can be checked at chosen moments without waiting. The fixture puts
 * the picture bundle in place before a test builds its views. The tests then compare labels,
 * frames, timers and animations around a step in time.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "face-check/views/JQBottomView.h"
#include "face-check/views/JQCircularRing.h"
#include "face-check/views/JQPromptView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "testing/support/PlatformTest.h"

namespace {

namespace ui = platform::ui;

// Counts the calls, so a test can tell a single finish from a repeated one or none.
struct Finished : JQPromptDelegate {
  int calls = 0;
  bool promptViewFinish() override {
    ++calls;
    return true;
  }
};

class FaceViewsTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::RunLoop::main().setManualClock(true);
    ui::render::installGraphics();
    const std::string app = sandboxRoot() + "/Agent.app";
    std::filesystem::create_directories(app);
    // The views ask for pictures under "myface.bundle/", so the copy must bear that name directly
    // below the folder set as the main bundle.
    std::filesystem::copy(FACE_CHECK_BUNDLE_DIR, app + "/myface.bundle", std::filesystem::copy_options::recursive);
    platform::Bundle::setMainBundlePath(app);
    // Pictures cached by name in an earlier test must not stand in for the ones copied here.
    ui::BitmapImage::clearNamedCache();
  }
  void advance(double s) { platform::RunLoop::main().advance(s); }
};

TEST_F(FaceViewsTest, TheBannerCountsTwoSecondsAndTellsItsDelegateOnce) {
  auto banner = JQPromptView::initWithFrame(ui::Rect(23.4, 94, 375, 234.8), true);
  auto finished = std::make_shared<Finished>();
  banner->setDelegate(finished);
  // Hidden first, so that the check below proves showPrompt makes the banner visible.
  banner->setHidden(true);
  banner->showPrompt();
  EXPECT_FALSE(banner->isHidden());
  EXPECT_EQ(banner->label()->text(), "2");
  ASSERT_TRUE(banner->imageView()->layer().animationForKey("rotationAnimation"));
  advance(1.0);
  EXPECT_EQ(banner->label()->text(), "1");
  EXPECT_EQ(finished->calls, 0);
  advance(1.0);
  EXPECT_EQ(finished->calls, 1);
  EXPECT_TRUE(banner->isHidden());
  EXPECT_FALSE(banner->changeTimer());
  // Further ticks would come in these five seconds if the repeating timer were still alive.
  advance(5);
  EXPECT_EQ(finished->calls, 1);
  // The spinner and the number sit inside the time view.
  EXPECT_EQ(banner->imageView()->superview(), banner->timeView());
  EXPECT_NEAR(banner->imageView()->center().y - banner->frame().size.height / 2, 55 * 667.0 / 568, 0.05);  // 64.6

  auto hidden = JQPromptView::initWithFrame(ui::Rect(0, 0, 320, 200), false);
  auto none = std::make_shared<Finished>();
  hidden->setDelegate(none);
  hidden->showPrompt();
  advance(1.0);
  hidden->hidePrompt();
  // One second was left on the count; waiting three shows that hiding cancelled it and did not
  // just delay it.
  advance(3.0);
  EXPECT_EQ(none->calls, 0);
  EXPECT_TRUE(hidden->isHidden());

  // With no delegate set, the count must still run out and hide the banner.
  auto alone = JQPromptView::initWithFrame(ui::Rect(0, 0, 320, 200), false);
  alone->showPrompt();
  advance(2.0);
  EXPECT_TRUE(alone->isHidden());
}

TEST_F(FaceViewsTest, TheSpinnerSitsFiftyFivePointsBelowTheMiddleOnShortScreens) {
  for (auto preset : {platform::DeviceProfile::Preset::Phone320x480, platform::DeviceProfile::Preset::Phone320x568}) {
    // The device is chosen before the banner is built, because build computes the offset once. A
    // height of 568 gives 55 * 568 / 568 = 55 and 480 takes the fixed 55; the 100 subtracted below
    // is half the frame height.
    useDevice(preset);
    auto banner = JQPromptView::initWithFrame(ui::Rect(20, 80, 320, 200), false);
    EXPECT_DOUBLE_EQ(banner->imageView()->center().y - 100, 55);
  }
}

TEST_F(FaceViewsTest, TheRingCountsDownToOneAndStops) {
  auto ring = JQCircularRing::create();
  EXPECT_TRUE(ring->isHidden());
  ring->setMaxTime(10.0f);
  ring->startAnimation();
  EXPECT_FALSE(ring->isHidden());
  EXPECT_EQ(ring->numLabel()->text(), "10");
  advance(1);
  EXPECT_EQ(ring->numLabel()->text(), "9");
  // The start itself ticks once, so after 1 + 8 seconds ten ticks have run: the label shows 10 -
  // 10 + 1 = 1 and the timer is gone.
  advance(8);
  EXPECT_EQ(ring->numLabel()->text(), "1");
  EXPECT_FALSE(ring->timer());
  advance(5);
  EXPECT_EQ(ring->numLabel()->text(), "1");

  // A new maximum makes a finished ring usable again, and 2.9 is cut to 2, not rounded to 3.
  ring->setMaxTime(2.9f);
  EXPECT_EQ(ring->maxTime(), 2);
  ring->startAnimation();
  EXPECT_EQ(ring->numLabel()->text(), "2");
  advance(1);
  EXPECT_EQ(ring->numLabel()->text(), "1");
}

TEST_F(FaceViewsTest, AStopFreezesAndASecondStartShowsTheMaximumThenOneLess) {
  auto ring = JQCircularRing::create();
  ring->setMaxTime(10.0f);
  ring->startAnimation();
  // Four ticks by now, one from the start and three from the clock: 10 - 4 + 1 = 7.
  advance(3);
  EXPECT_EQ(ring->numLabel()->text(), "7");
  ring->startAnimation();  // shows 10, then the extra tick: one less than 7
  EXPECT_EQ(ring->numLabel()->text(), "6");
  ring->stopAnimation();
  EXPECT_FALSE(ring->bottomView()->layer().animationForKey("rotationAnimation"));
  advance(3);
  EXPECT_EQ(ring->numLabel()->text(), "6");

  // The new maximum also clears the five ticks counted above; with 0 the first tick shows 0 and
  // drops the timer, and no spin is added.
  ring->setMaxTime(0.0f);
  ring->startAnimation();
  EXPECT_EQ(ring->numLabel()->text(), "0");
  EXPECT_FALSE(ring->timer());
  EXPECT_FALSE(ring->bottomView()->layer().animationForKey("rotationAnimation"));
  advance(3);
  EXPECT_EQ(ring->numLabel()->text(), "0");
}

class FaceViewsPanelTest : public FaceViewsTest {
 protected:
  // Gives the panel a real width and lays it out at once, because the roll tests read pane
  // positions back as 0, -375 and 375.
  std::shared_ptr<JQBottomView> panel(bool countDown = true) {
    auto p = JQBottomView::create();
    p->initWithTheCountDown(countDown, true);
    p->setFrame(ui::Rect(0, 0, 375, 133));
    p->layoutIfNeeded();
    return p;
  }
};

TEST_F(FaceViewsPanelTest, AnUnknownTypeStopsPaneAAndSetsRingBOnly) {
  auto p = panel();
  p->willChangeAnimation(2, 10);
  const auto before = p->messageLabelA()->text();
  // The maximum differs from the 10 of the call before, so the 6 found on ring B can only come
  // from this call.
  p->willChangeAnimation(7, 6);
  EXPECT_FALSE(p->imageA()->isAnimating());
  EXPECT_FALSE(p->rightRingA()->timer());
  EXPECT_EQ(p->rightRingB()->maxTime(), 6);
  EXPECT_EQ(p->messageLabelA()->text(), before);
}

TEST_F(FaceViewsPanelTest, TheFirstActionShowsInPlaceAndLaterOnesRollIn) {
  auto p = panel();
  p->showPromtpView();
  p->closePromtpView();
  p->willChangeAnimation(3, 10);
  EXPECT_EQ(p->messageLabelA()->text(), "缓慢摇头");
  EXPECT_TRUE(p->imageA()->isAnimating());
  EXPECT_EQ(p->imageA()->animationDuration(), 1.5);
  EXPECT_EQ(p->imageA()->animationRepeatCount(), 999);
  EXPECT_EQ(p->imageA()->animationImages().size(), 4u);
  EXPECT_EQ(p->imageViewA()->frame().origin.x, 0);
  EXPECT_TRUE(p->rightRingA()->timer());

  p->willChangeAnimation(1, 10);
  // Read before the clock moves: the frame already holds the roll's end position when the
  // animation begins.
  EXPECT_EQ(p->imageViewA()->frame().origin.x, -375);  // rolling out
  // Once the roll is over, pane A is back at 0 carrying the new action, and pane B waits one panel
  // width to the right.
  advance(JQBottomView::kRollSeconds);
  EXPECT_EQ(p->imageViewA()->frame().origin.x, 0);
  EXPECT_EQ(p->imageViewB()->frame().origin.x, 375);
  EXPECT_EQ(p->imageA()->animationDuration(), 1.0);
  EXPECT_EQ(p->imageA()->animationImages().size(), 2u);
  EXPECT_TRUE(p->rightRingB()->isHidden());
}

TEST_F(FaceViewsPanelTest, AStopDuringARollEndsAtRestOnTheBlinkPictureWithRingACounting) {
  auto p = panel();
  p->willChangeAnimation(3, 10);
  p->willChangeAnimation(4, 10);
  p->stopRollAnimation();
  // The stop came before any time had passed, so the roll still has its full 0.3 s to run and the
  // resting state is checked after that.
  advance(JQBottomView::kRollSeconds);
  EXPECT_EQ(p->restingPicture(), "Face_head_blink");
  EXPECT_TRUE(p->imageA()->animationImages().empty());
  EXPECT_EQ(p->imageViewA()->frame().origin.x, 0);
  EXPECT_TRUE(p->rightRingA()->timer());
}

TEST_F(FaceViewsPanelTest, OnePromptOverlayAndWithoutTheCountdownNoRingsAndTheLargerFont) {
  auto p = panel();
  p->showPromtpView();
  auto overlay = p->imageBackGround();
  p->showPromtpView();
  EXPECT_EQ(p->imageBackGround(), overlay);
  // The same pointer could still have been added twice, so its places among the subviews are
  // counted as well.
  int overlays = 0;
  for (const auto& v : p->subviews()) overlays += v == overlay;
  EXPECT_EQ(overlays, 1);
  auto prompt = std::dynamic_pointer_cast<ui::Label>(overlay->subviews().front());
  EXPECT_DOUBLE_EQ(prompt->font().size, 22 * 375.0 / 320);
  EXPECT_EQ(prompt->text(), "请正对摄像头");

  auto plain = panel(false);
  // Without the countdown the ring object still exists, but it is not placed in any view.
  EXPECT_FALSE(plain->rightRingA()->superview());
  plain->showPromtpView();
  EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<ui::Label>(plain->imageBackGround()->subviews().front())->font().size,
                   25 * 375.0 / 320);
}

}  // namespace
