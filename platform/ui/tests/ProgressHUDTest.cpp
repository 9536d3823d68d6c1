/*
 * Drives the progress HUD through its static calls and reads the outcome from the shared instance,
 * the window's subviews and touches sent to the window. One instance serves all calls, so a later
 * show has to replace the kind, text and pending time-out of the one before. Time is moved with
 * the main run loop's advance instead of by sleeping, which lets time-outs be checked closely. The
 * fixture makes a window key first, because without a key window a show has no effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "standin/user/TouchDriver.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class ProgressHUDTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = Window::create();
    window->setRootViewController(ViewController::create());
    window->makeKeyAndVisible();
    RunLoop::main().runUntilIdle();
  }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }
  // Looks at direct subviews, which is where the HUD is put; a count above 1 would mean that
  // repeated shows pile up.
  int hudsIn(const View& view) const {
    int n = 0;
    for (const auto& s : view.subviews()) n += viewCast<ProgressHUD>(s) ? 1 : 0;
    return n;
  }
  std::shared_ptr<Window> window;
};

TEST_F(ProgressHUDTest, BusyIndicatorShowsOnTheKeyWindowUntilDismissed) {
  ProgressHUD::show("加载中...");
  auto hud = ProgressHUD::shared();
  ASSERT_TRUE(ProgressHUD::isVisible());
  EXPECT_EQ(hud->window(), window);
  EXPECT_EQ(hud->frame(), window->bounds());
  EXPECT_EQ(hud->kind(), ProgressHUD::Kind::Busy);
  EXPECT_EQ(hud->text(), "加载中...");
  EXPECT_TRUE(hud->activityIndicator()->isAnimating());
  EXPECT_FALSE(hud->activityIndicator()->isHidden());
  EXPECT_TRUE(hud->ringLayer()->isHidden());
  EXPECT_EQ(hud->statusLabel()->text(), "加载中...");
  // The box sits in the middle of the window, the text inside it.
  EXPECT_TRUE(nearlyEqual(hud->box()->center(), window->bounds().center(), 0.51));
  // The label's bounds are in its own coordinates, so they are converted to the box's before the
  // two are compared.
  Rect label = hud->statusLabel()->convertRectToView(hud->statusLabel()->bounds(), hud->box().get());
  EXPECT_TRUE(hud->box()->bounds().contains(label));
  // Busy stays until dismissed, however long that takes.
  advance(60);
  EXPECT_TRUE(ProgressHUD::isVisible());
  int completions = 0;
  ProgressHUD::dismiss([&] { ++completions; });
  // The loop isn't run between the dismissal and these checks: on the main thread the HUD is gone
  // and the completion has run by the time dismiss returns.
  EXPECT_FALSE(ProgressHUD::isVisible());
  EXPECT_EQ(hud->superview(), nullptr);
  EXPECT_EQ(completions, 1);
  // Without a text only the spinner shows.
  ProgressHUD::show();
  EXPECT_TRUE(hud->statusLabel()->isHidden());
  EXPECT_EQ(hud->box()->bounds().size, (Size{100, 100}));
}

TEST_F(ProgressHUDTest, SuccessAndErrorGoAwayAfterATimeThatGrowsWithTheirText) {
  struct Case {
    bool success;
    std::string text;
    double seconds;
  };
  // An empty text and one of two characters both get 1.5 s, so short texts share a minimum. The
  // third text's 18 characters take 54 bytes in UTF-8, so counting bytes would give a different
  // length.
  const Case cases[] = {
      {true, "成功", 1.5},
      {false, "", 1.5},
      {true, "保存成功，正在为您跳转到保单详情页面", 2.3},  // 18 characters
      {false, std::string(200, 'x'), 5.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(ProgressHUD::displayDurationForText(c.text), c.seconds, 1e-9);
    if (c.success) ProgressHUD::showSuccess(c.text);
    else ProgressHUD::showError(c.text);
    auto hud = ProgressHUD::shared();
    EXPECT_EQ(hud->kind(), c.success ? ProgressHUD::Kind::Success : ProgressHUD::Kind::Error);
    EXPECT_FALSE(hud->markLayer()->isHidden());
    EXPECT_TRUE(hud->activityIndicator()->isHidden());
    // The two steps bracket the time-out by 0.01 s: for 2.3 s the HUD is still there at 2.29 and
    // gone at 2.31. Each round thus leaves nothing shown for the next.
    advance(c.seconds - 0.01);
    EXPECT_TRUE(ProgressHUD::isVisible());
    advance(0.02);
    EXPECT_FALSE(ProgressHUD::isVisible());
  }
}

TEST_F(ProgressHUDTest, ShowingReplacesWhatIsShown) {
  // This time-out is still pending when the busy indicator takes over. Ten seconds is longer than
  // the longest display time in the table above, so an inherited time-out would have struck.
  ProgressHUD::showSuccess("已保存");
  ProgressHUD::show("提交中");
  ProgressHUD::show("提交中");
  EXPECT_EQ(hudsIn(*window), 1);
  // The busy indicator does not inherit the success's time-out.
  advance(10);
  EXPECT_TRUE(ProgressHUD::isVisible());
  EXPECT_EQ(ProgressHUD::shared()->kind(), ProgressHUD::Kind::Busy);
  // A later key window gets the indicator.
  auto other = Window::create();
  // The HUD is still on the first window at this point, so the next show has to move it, not just
  // add it to the new key window.
  other->makeKeyAndVisible();
  ProgressHUD::showError("网络异常");
  EXPECT_EQ(ProgressHUD::shared()->window(), other);
  EXPECT_EQ(hudsIn(*window), 0);
}

TEST_F(ProgressHUDTest, ProgressRingShowsTheClampedProgress) {
  struct Case {
    double given;
    double shown;
  };
  // NaN compares false with everything, so a clamp built on plain comparisons can let it through;
  // the HUD must show it as 0. The rounds run without a dismissal between them, and the count
  // after the loop is still 1.
  const Case cases[] = {{0.3, 0.3}, {0, 0}, {1, 1}, {1.7, 1}, {-0.5, 0}, {std::nan(""), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    ProgressHUD::showProgress(c.given, "上传中");
    auto hud = ProgressHUD::shared();
    EXPECT_EQ(hud->kind(), ProgressHUD::Kind::Progress);
    EXPECT_DOUBLE_EQ(hud->progress(), c.shown);
    EXPECT_DOUBLE_EQ(hud->ringLayer()->strokeEnd(), c.shown);
    EXPECT_FALSE(hud->ringLayer()->isHidden());
    EXPECT_TRUE(hud->activityIndicator()->isHidden());
    EXPECT_TRUE(hud->markLayer()->isHidden());
  }
  EXPECT_EQ(hudsIn(*window), 1);
}

TEST_F(ProgressHUDTest, DelayedDismissalRunsOnTheClockUnlessSomethingShowsFirst) {
  int completions = 0;
  ProgressHUD::show("处理中");
  ProgressHUD::dismissWithDelay(2, [&] { ++completions; });
  // The due time is fixed when the call is made, as now plus the delay. The checks at 1.9 and 2.1
  // s lie on either side of it.
  EXPECT_NEAR(ProgressHUD::shared()->dismissTime(), RunLoop::main().now() + 2, 1e-9);
  advance(1.9);
  EXPECT_TRUE(ProgressHUD::isVisible());
  advance(0.2);
  EXPECT_FALSE(ProgressHUD::isVisible());
  EXPECT_EQ(completions, 1);

  ProgressHUD::show("处理中");
  ProgressHUD::dismissWithDelay(2, [&] { ++completions; });
  advance(1);
  // Shown 1 s into a 2 s delay, this drops the pending dismissal together with its completion, so
  // the count stays 1. Callers can't rely on a delayed completion to run.
  ProgressHUD::show("仍在处理");
  advance(5);
  EXPECT_TRUE(ProgressHUD::isVisible());
  EXPECT_EQ(completions, 1);
  // A delay of nothing dismisses at once.
  ProgressHUD::dismissWithDelay(0, [&] { ++completions; });
  EXPECT_FALSE(ProgressHUD::isVisible());
  EXPECT_EQ(completions, 2);
}

TEST_F(ProgressHUDTest, MaskTypeDecidesWhetherTouchesReachTheWindow) {
  struct Case {
    ProgressHUD::MaskType mask;
    bool tapReaches;
    bool dimmed;
  };
  // Clear and Black both stop touches; the background colour sets them apart.
  const Case cases[] = {
      {ProgressHUD::MaskType::None, true, false},
      {ProgressHUD::MaskType::Clear, false, false},
      {ProgressHUD::MaskType::Black, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mask));
    auto button = Button::initWithFrame(Rect(20, 500, 100, 44));
    int taps = 0;
    button->addTarget(this, [&](Control&) { ++taps; }, control_event::kTouchUpInside);
    window->rootViewController()->view()->addSubview(button);
    ProgressHUD::setDefaultMaskType(c.mask);
    ProgressHUD::show("请稍候");
    EXPECT_EQ(ProgressHUD::shared()->maskType(), c.mask);
    EXPECT_EQ(ProgressHUD::shared()->backgroundColor().has_value(), c.dimmed);
    // The tap lands on the button's centre: 20 + 50 and 500 + 22.
    standin::TouchDriver(window).tap({70, 522});
    EXPECT_EQ(taps, c.tapReaches ? 1 : 0);
    ProgressHUD::dismiss();
    // With the HUD gone the tap gets through under every mask, so the count goes from 1 to 2 for
    // None and from 0 to 1 for the others.
    standin::TouchDriver(window).tap({70, 522});
    EXPECT_EQ(taps, c.tapReaches ? 2 : 1);
    // Otherwise the next round would put its button over this one, whose handler refers to a
    // counter that ends with the round.
    button->removeFromSuperview();
  }
}

TEST_F(ProgressHUDTest, NothingShowsWithoutAKeyWindow) {
  // Hiding the window leaves no key window; the two shows that follow are dropped, not kept for
  // later.
  window->setHidden(true);
  ProgressHUD::show("加载中");
  ProgressHUD::showSuccess("成功");
  EXPECT_FALSE(ProgressHUD::isVisible());
}

TEST_F(ProgressHUDTest, CallsFromAnotherThreadArePostedToTheMainThread) {
  std::thread([] { ProgressHUD::showProgress(0.5, "下载中"); }).join();
  // The thread has been joined, so its call has returned, yet nothing shows until the main loop
  // runs the posted work. A dismissal from another thread takes the same way.
  EXPECT_FALSE(ProgressHUD::isVisible());
  RunLoop::main().runUntilIdle();
  ASSERT_TRUE(ProgressHUD::isVisible());
  EXPECT_DOUBLE_EQ(ProgressHUD::shared()->progress(), 0.5);
  std::thread([] { ProgressHUD::dismiss(); }).join();
  RunLoop::main().runUntilIdle();
  EXPECT_FALSE(ProgressHUD::isVisible());
}

}  // namespace
}  // namespace platform::ui
