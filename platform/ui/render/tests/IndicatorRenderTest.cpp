/*
 * Renders the key window to a bitmap and samples single pixels while a progress indicator or a
 * toast is up. The fixture installs the graphics, shows a window with a white root view and drains
 * the run loop, so white in a snapshot means nothing is drawn over the window there. Each test
 * keeps the frame it sampled, takes the indicator away and looks at the same place again.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "platform/ui/render/tests/RenderTestSupport.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui::render {
namespace {
using namespace render::testing;

// The progress indicator and the toast are ordinary views: the screen shows them.
class IndicatorRenderTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    installGraphics();
    window = Window::create();
    window->setRootViewController(ViewController::create());
    window->makeKeyAndVisible();
    window->rootViewController()->view()->setBackgroundColor(Color::white());
    RunLoop::main().runUntilIdle();
  }

  // A point of the ring's layer in window coordinates.
  Point ringPoint(double angle) const {
    // The ring's centre is (20, 20) and its radius 18. With y pointing down, angles grow clockwise
    // from three o'clock, so twelve o'clock is -pi/2.
    auto ring = ProgressHUD::shared()->ringLayer();
    Point local{20 + 18 * std::cos(angle), 20 + 18 * std::sin(angle)};
    return ring->convertPointToLayer(local, nullptr);
  }

  std::shared_ptr<Window> window;
};

TEST_F(IndicatorRenderTest, ProgressRingIsDrawnUpToItsProgress) {
  ProgressHUD::showProgress(0.25, "上传中 25%");
  auto image = snapshotKeyWindow(2, false);
  ASSERT_TRUE(image);
  Rect box = ProgressHUD::shared()->box()->frame();
  Pixel inside = at(*image, box.minX() + 8, box.maxY() - 8);
  EXPECT_LT(inside.r, 70) << "the box is dark";
  EXPECT_TRUE(near(at(*image, 5, 5), kWhite)) << "the window shows around it";
  // The first quarter (from twelve o'clock, clockwise) is white; the rest is the track.
  Point done = ringPoint(-kPi / 4), left = ringPoint(3 * kPi / 4);
  // -pi/4 is half past one, inside the white quarter; 3 pi/4 is half past seven, well past it.
  EXPECT_GT(at(*image, done.x, done.y).r, 200);
  Pixel track = at(*image, left.x, left.y);
  EXPECT_GT(track.r, inside.r + 20);
  EXPECT_LT(track.r, 150);

  ProgressHUD::showProgress(1, "上传完成");
  image = snapshotKeyWindow(2, false);
  EXPECT_GT(at(*image, left.x, left.y).r, 200);

  ProgressHUD::dismiss();
  image = snapshotKeyWindow(2, false);
  EXPECT_TRUE(near(at(*image, box.midX(), box.midY()), kWhite));
}

TEST_F(IndicatorRenderTest, ToastIsDrawnInFrontOfTheWindowsViews) {
  auto toast = Toast::show("已复制到剪贴板", 2, "提示", Toast::Position::Center);
  // The cover joins the window after the toast is shown, so the toast has to stay in front
  // whatever the order of adding.
  auto cover = View::initWithFrame(window->bounds());
  cover->setBackgroundColor(Color::green());
  window->addSubview(cover);
  auto image = snapshotKeyWindow(2, false);
  Rect f = toast->frame();
  EXPECT_LT(at(*image, f.minX() + 3, f.midY()).g, 80) << "the toast's dark box over the green view";
  EXPECT_TRUE(near(at(*image, f.minX() - 3, f.midY()), kGreen));
  // Goes just past the 2 given to show(), after which the cover is seen at the same point.
  RunLoop::main().advance(2.1);
  image = snapshotKeyWindow(2, false);
  EXPECT_TRUE(near(at(*image, f.minX() + 3, f.midY()), kGreen));
}

}  // namespace
}  // namespace platform::ui::render
