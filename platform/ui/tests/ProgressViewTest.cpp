/*
 * Checks that the filled part of a progress bar is as wide as the clamped progress times the bar's
 * width.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/ProgressView.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::ui::ProgressView;

class ProgressViewTest : public platform::testing::PlatformTest {};

TEST_F(ProgressViewTest, FilledPartFollowsTheClampedProgress) {
  auto bar = ProgressView::initWithFrame({10, 20, 200, 2});
  struct Case {
    float set;
    float kept;
    double width;
  } cases[] = {{0.25f, 0.25f, 50}, {1.5f, 1, 200}, {-1, 0, 0}, {NAN, 0, 0}};
  for (const auto& c : cases) {
    // Animation is asked for, yet the bar's frame already has its final width when the call
    // returns: 0.25 * 200 = 50.
    bar->setProgress(c.set, true);
    EXPECT_FLOAT_EQ(bar->progress(), c.kept);
    EXPECT_DOUBLE_EQ(bar->progressBar()->frame().width(), c.width);
  }
  bar->setProgressTintColor(platform::ui::Color::red());
  EXPECT_EQ(bar->progressBar()->backgroundColor(), platform::ui::Color::red());
  bar->setProgress(0.5f);
  bar->setFrame({0, 0, 100, 2});
  // Resizing alone refits the filled part: 0.5 * 100 = 50.
  EXPECT_DOUBLE_EQ(bar->progressBar()->frame().width(), 50);
}

}  // namespace
