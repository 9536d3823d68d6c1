/*
 * Shows the help page inside a tab bar controller that a host screen presents, then checks its
 * measures and its way back. All three levels are needed because going back must change the tab
 * and leave the presentation alone. Each test chooses its device before showAbout(), since the
 * page takes its sizes from the screen while it loads.
 */
#include "share-module/relative/JQAboutViewController.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "standin/user/TouchDriver.h"
#include "share-module/testing/ShareModuleTest.h"

namespace {

using platform::ui::Rect;

class JQAboutViewControllerTest : public sharetest::ShareModuleTest {
 protected:
  // The help page as the module's last tab, after a first tab standing for the list.
  std::shared_ptr<JQAboutViewController> showAbout() {
    about_ = JQAboutViewController::create();
    tabs_ = platform::ui::TabBarController::create();
    tabs_->setViewControllers({platform::ui::NavigationController::initWithRootViewController(list_),
                               platform::ui::NavigationController::initWithRootViewController(about_)});
    tabs_->setSelectedIndex(1);
    host_ = platform::ui::ViewController::create();
    window_ = showKeyWindow(host_);
    // Presented without animation; the short advance and the layout pass then settle the views, so
    // that frames and touch positions can be read.
    host_->presentViewController(tabs_, false);
    platform::RunLoop::main().advance(0.1);
    window_->layoutIfNeeded();
    return about_;
  }

  std::shared_ptr<platform::ui::ViewController> list_ = platform::ui::ViewController::create();
  std::shared_ptr<JQAboutViewController> about_;
  std::shared_ptr<platform::ui::TabBarController> tabs_;
  std::shared_ptr<platform::ui::ViewController> host_;
  std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(JQAboutViewControllerTest, ThePageOfTheSmallScreen) {
  useDevice(platform::DeviceProfile::Preset::Phone320x568);
  auto about = showAbout();
  // 568 / 12 + 4, rounded to 51.33.
  EXPECT_NEAR(about->band()->frame().size.height, 51.33, 0.01);
  // A picture 240 wide is centred: (320 - 240) / 2 = 40.
  EXPECT_DOUBLE_EQ(about->firstPicture()->frame().origin.x, 40);
  EXPECT_DOUBLE_EQ(about->secondPicture()->frame().origin.x, 40);
  ASSERT_TRUE(about->firstPicture()->image());
  EXPECT_EQ(about->secondPicture()->image()->name(), "image02");
  EXPECT_NEAR(about->scrollView()->contentSize().height, 884, 0.5);
  EXPECT_FALSE(about->scrollView()->showsVerticalScrollIndicator());
}

TEST_F(JQAboutViewControllerTest, BackShowsTheListNotTheHost) {
  useDevice(platform::DeviceProfile::Preset::Phone375x667);
  auto about = showAbout();
  ASSERT_TRUE(about->backButton());
  EXPECT_EQ(about->backButton()->titleForState(platform::ui::control_state::kNormal), "返回");
  // The button sits inside the bar, so its bounds are converted to window coordinates before its
  // centre is touched.
  Rect back = about->backButton()->convertRectToView(about->backButton()->bounds(), nullptr);
  standin::TouchDriver(window_).tap(
      {back.origin.x + back.size.width / 2, back.origin.y + back.size.height / 2});
  EXPECT_EQ(tabs_->selectedIndex(), 0);
  // The host still presents the tabs, so going back has not closed the module.
  EXPECT_EQ(host_->presentedViewController(), tabs_);
}

}  // namespace
