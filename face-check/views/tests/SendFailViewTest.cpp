/*
 * Checks the panel that shows a spinner while a result is awaited and a message with two buttons
 * after a failure. The cases cover the layout on two screen sizes, the switching between loading,
 * failed and hidden, and the button taps as the delegate hears them. The listener records each tap
 * together with the panel's look at that moment, so the order inside a tap is checked and not just
 * its outcome.
 */
#include <gtest/gtest.h>

#include "face-check/views/SendFailView.h"
#include "testing/support/PlatformTest.h"

namespace {

namespace ui = platform::ui;

struct Listener : SendViewDelegate {
  std::vector<long> taps;
  std::shared_ptr<SendFailView> view;
  bool spinningWhenHeard = false;
  bool sendViewClickedButtonAtIndex(long index) override {
    taps.push_back(index);
    // Sampled inside the callback: once it has returned, the test could no longer tell whether the
    // spinner started before or after the call.
    spinningWhenHeard = view && view->activityIndicator()->isAnimating() && view->alterBg()->isHidden();
    return true;
  }
};

class SendFailViewTest : public platform::testing::PlatformTest {};

TEST_F(SendFailViewTest, TheSpinnerAndTheLineSitWhereTheScreenSays) {
  useDevice(platform::DeviceProfile::Preset::Phone320x480);
  auto small = SendFailView::create();
  EXPECT_EQ(small->frame(), ui::Rect(0, 0, 320, 480));
  EXPECT_EQ(small->activityIndicator()->center().y, 210);
  EXPECT_EQ(small->labelText()->frame(), ui::Rect(0, 250, 320, 40));
  EXPECT_EQ(small->labelText()->text(), "正在获取检测结果，请稍候……");

  useDevice(platform::DeviceProfile::Preset::Phone375x667);
  auto view = SendFailView::create();
  EXPECT_NEAR(view->activityIndicator()->center().y, 246.6, 0.05);
  EXPECT_EQ(view->activityIndicator()->center().x, 187.5);
  view->loadFail("上传失败");
  // An assertion that ends the test, because the next lines go through this pointer.
  ASSERT_TRUE(view->alterBg());
  // Sizes for a 320-point width are scaled by 375 / 320 = 1.171875, so 40 becomes 46.875 and a
  // width of 240 becomes 281.25.
  EXPECT_DOUBLE_EQ(view->alterBg()->frame().origin.x, 46.875);
  EXPECT_DOUBLE_EQ(view->alterBg()->frame().size.width, 281.25);
  const ui::Rect c = view->cancelButton()->frame(), r = view->retryButton()->frame();
  EXPECT_DOUBLE_EQ(r.origin.x, c.origin.x + c.size.width + 26 * 375.0 / 320);
  EXPECT_EQ(r.origin.y, c.origin.y);
  EXPECT_EQ(view->cancelButton()->titleForState(ui::control_state::kNormal), "取消");
  EXPECT_EQ(view->retryButton()->titleForState(ui::control_state::kNormal), "重试");
}

TEST_F(SendFailViewTest, StatesAndTheFirstFailuresTextStays) {
  auto view = SendFailView::create();
  view->startLoading();
  EXPECT_FALSE(view->isHidden());
  EXPECT_TRUE(view->activityIndicator()->isAnimating());
  view->loadFail("网络超时,请查看网络是否异常");
  EXPECT_FALSE(view->activityIndicator()->isAnimating());
  EXPECT_TRUE(view->labelText()->isHidden());
  EXPECT_FALSE(view->alterBg()->isHidden());
  view->startLoading();
  EXPECT_TRUE(view->alterBg()->isHidden());
  view->loadFail("上传失败");
  // The second loadFail shows the panel again but leaves the first call's text in the label.
  EXPECT_EQ(view->messageLabel()->text(), "网络超时,请查看网络是否异常");
  EXPECT_FALSE(view->alterBg()->isHidden());
  view->stopLoading();
  EXPECT_TRUE(view->isHidden());
}

TEST_F(SendFailViewTest, RetryShowsTheSpinnerBeforeTheDelegateHearsAndCancelHides) {
  auto view = SendFailView::create();
  auto listener = std::make_shared<Listener>();
  listener->view = view;
  view->setDelegate(listener);
  view->loadFail("上传失败");
  view->retryButton()->sendActionsForControlEvents(ui::control_event::kTouchUpInside);
  EXPECT_EQ(listener->taps, std::vector<long>{1});
  EXPECT_TRUE(listener->spinningWhenHeard);
  view->loadFail("上传失败");
  view->cancelButton()->sendActionsForControlEvents(ui::control_event::kTouchUpInside);
  // Retry reports index 1 and cancel 0. The extra parentheses keep the macro from splitting its
  // arguments at the comma inside the braces.
  EXPECT_EQ(listener->taps, (std::vector<long>{1, 0}));
  EXPECT_TRUE(view->isHidden());
  // Without a delegate the buttons only change the panel.
  view->setDelegate({});
  view->loadFail("上传失败");
  view->resend();
  EXPECT_FALSE(view->isHidden());
}

}  // namespace
