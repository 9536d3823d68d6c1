/*
 * Checks the notice's look, position and lifetime by advancing the main run loop in steps, and the
 * null host case.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/panel/notice/VmrProgressHUDView.h"
#include "testing/support/PlatformTest.h"

namespace {

using namespace platform::ui;

class VmrProgressHUDViewTest : public platform::testing::PlatformTest {};

TEST_F(VmrProgressHUDViewTest, ShowsForASecondFadesAndGoes) {
  auto host = View::initWithFrame(Rect(0, 0, 375, 667));
  auto notice = VmrProgressHUDView::showFailProgressHUDToView(host, "您的网络无法连接,请稍后重试");
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->superview(), host);
  // The host's centre is (187.5, 333.5); taking off half the box, 110 and 25, gives the origin
  // (77.5, 308.5).
  EXPECT_EQ(notice->frame(), Rect(77.5, 308.5, 220, 50));
  EXPECT_EQ(notice->titleLabel()->text(), "您的网络无法连接,请稍后重试");
  EXPECT_EQ(notice->titleLabel()->frame(), Rect(0, 0, 220, 50));
  EXPECT_EQ(notice->titleLabel()->textColor(), Color::white());
  EXPECT_EQ(notice->titleLabel()->font().size, 14);
  EXPECT_EQ(notice->backgroundColor(), Color::gray());

  auto& loop = platform::RunLoop::main();
  // The steps add up: 0.9 s is still inside the delay, 1.25 s is halfway through the fade, 1.49 s
  // is just before its end and 1.51 s just after. The presentation layer is read because it
  // carries the value in mid-animation.
  loop.advance(0.9);
  EXPECT_DOUBLE_EQ(notice->layer().presentationLayer()->opacity(), 1);
  loop.advance(0.35);
  EXPECT_GT(notice->layer().presentationLayer()->opacity(), 0.2);
  EXPECT_LT(notice->layer().presentationLayer()->opacity(), 0.8);
  loop.advance(0.24);
  EXPECT_EQ(notice->superview(), host);
  loop.advance(0.02);
  EXPECT_FALSE(notice->superview());
}

TEST_F(VmrProgressHUDViewTest, NoViewNoNotice) {
  EXPECT_FALSE(VmrProgressHUDView::showFailProgressHUDToView(nullptr, "x"));
}

}  // namespace
