#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class ToastTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = Window::create();
    window->setRootViewController(ViewController::create());
    window->makeKeyAndVisible();
    RunLoop::main().runUntilIdle();
  }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }
  std::shared_ptr<Window> window;
};

TEST_F(ToastTest, DisappearsAfterItsDurationOnTheClock) {
  struct Case {
    double duration;
    double shownFor;
  };
  const Case cases[] = {{2, 2}, {0.5, 0.5}, {0, Toast::kDefaultDuration}, {-1, Toast::kDefaultDuration},
                        {std::nan(""), Toast::kDefaultDuration}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    auto toast = Toast::show("保存成功", c.duration, "提示");
    ASSERT_TRUE(toast);
    EXPECT_EQ(Toast::current(), toast);
    EXPECT_EQ(toast->window(), window);
    EXPECT_EQ(toast->duration(), c.shownFor);
    advance(c.shownFor - 0.01);
    EXPECT_TRUE(toast->isShowing());
    advance(0.02);
    EXPECT_FALSE(toast->isShowing());
    EXPECT_EQ(toast->superview(), nullptr);
    EXPECT_EQ(Toast::current(), nullptr);
  }
}

TEST_F(ToastTest, TitleIsOptionalAndEmptyToastsShowNothing) {
  auto toast = Toast::show("网络连接失败，请稍后重试", 2, "");
  ASSERT_TRUE(toast);
  EXPECT_TRUE(toast->titleLabel()->isHidden());
  EXPECT_EQ(toast->messageLabel()->text(), "网络连接失败，请稍后重试");
  EXPECT_DOUBLE_EQ(toast->messageLabel()->frame().y(), 10);

  auto titled = Toast::show("网络连接失败", 2, "提示");
  ASSERT_TRUE(titled);
  EXPECT_FALSE(titled->titleLabel()->isHidden());
  EXPECT_GT(titled->messageLabel()->frame().y(), titled->titleLabel()->frame().maxY());
  EXPECT_TRUE(titled->bounds().contains(titled->messageLabel()->frame()));

  EXPECT_EQ(Toast::show("", 2, ""), nullptr);
  EXPECT_EQ(Toast::current(), titled) << "an empty toast leaves the shown one";
}

TEST_F(ToastTest, NewToastReplacesTheShownOne) {
  auto first = Toast::show("第一条", 3);
  advance(1);
  auto second = Toast::show("第二条", 3);
  EXPECT_FALSE(first->isShowing());
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_EQ(Toast::current(), second);
  // The first one's time runs out at 3 s without touching the second.
  advance(2.5);
  EXPECT_TRUE(second->isShowing());
  advance(0.6);
  EXPECT_FALSE(second->isShowing());
  int toasts = 0;
  for (const auto& s : window->subviews()) toasts += viewCast<Toast>(s) ? 1 : 0;
  EXPECT_EQ(toasts, 0);
}

TEST_F(ToastTest, PositionPlacesTheBoxInTheWindowInFrontOfItsViews) {
  const Rect b = window->bounds();
  auto top = Toast::show("顶部", 1, "", Toast::Position::Top);
  Rect topFrame = top->frame();
  auto centre = Toast::show("中间", 1, "", Toast::Position::Center);
  Rect centreFrame = centre->frame();
  auto bottom = Toast::show("底部", 1, "", Toast::Position::Bottom);
  Rect bottomFrame = bottom->frame();
  for (const Rect& f : {topFrame, centreFrame, bottomFrame}) {
    EXPECT_TRUE(b.contains(f));
    EXPECT_NEAR(f.midX(), b.midX(), 0.51);
  }
  EXPECT_NEAR(centreFrame.midY(), b.midY(), 0.51);
  EXPECT_LT(topFrame.maxY(), centreFrame.minY());
  EXPECT_GT(bottomFrame.minY(), centreFrame.maxY());
  EXPECT_EQ(Toast::kDefaultPosition, Toast::Position::Bottom);
  // In front of views added after it, too.
  auto later = View::initWithFrame(b);
  window->addSubview(later);
  EXPECT_GT(bottom->layer().zPosition(), later->layer().zPosition());
}

TEST_F(ToastTest, LongMessagesWrapWithinTheWindow) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "投保信息";
  auto toast = Toast::show(text, 2);
  ASSERT_TRUE(toast);
  EXPECT_LE(toast->frame().width(), window->bounds().width() * 0.8 + 1e-9);
  EXPECT_LE(toast->frame().height(), window->bounds().height() * 0.8 + 1e-9);
  EXPECT_GT(toast->messageLabel()->frame().height(), 3 * Font::systemFontOfSize(16).lineHeight());
}

TEST_F(ToastTest, NothingShowsWithoutAKeyWindow) {
  window->setHidden(true);
  EXPECT_EQ(Toast::show("提示"), nullptr);
  EXPECT_EQ(Toast::current(), nullptr);
}

}  // namespace
}  // namespace platform::ui
