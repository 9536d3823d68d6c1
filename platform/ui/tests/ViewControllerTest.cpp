#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "standin/user/TouchDriver.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

std::vector<std::string>* gLog = nullptr;

class Logged : public ViewController {
 public:
  explicit Logged(std::string n) : name(std::move(n)) {}
  std::string name;
  int warnings = 0;
  void note(const std::string& what) {
    if (gLog) gLog->push_back(name + "." + what);
  }
  void viewDidLoad() override { note("viewDidLoad"); }
  void viewWillAppear(bool) override { note("viewWillAppear"); }
  void viewDidAppear(bool) override { note("viewDidAppear"); }
  void viewWillDisappear(bool) override { note("viewWillDisappear"); }
  void viewDidDisappear(bool) override { note("viewDidDisappear"); }
  void didReceiveMemoryWarning() override { ++warnings; }
};

class ViewControllerTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    gLog = &log;
    window = Window::create();
  }
  void TearDown() override {
    gLog = nullptr;
    PlatformTest::TearDown();
  }
  std::vector<std::string> log;
  std::shared_ptr<Window> window;
};

TEST_F(ViewControllerTest, RootAppearsWithTheWindow) {
  auto root = std::make_shared<Logged>("root");
  EXPECT_FALSE(root->isViewLoaded());
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  EXPECT_EQ(log, (std::vector<std::string>{"root.viewDidLoad", "root.viewWillAppear"}));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(log.back(), "root.viewDidAppear");
  EXPECT_EQ(root->view()->frame(), window->bounds());
  EXPECT_EQ(Application::shared().keyWindow(), window);
}

TEST_F(ViewControllerTest, PresentationTimingAndASecondPresentationRefused) {
  auto root = std::make_shared<Logged>("root");
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  RunLoop::main().runUntilIdle();
  log.clear();
  auto first = std::make_shared<Logged>("first");
  bool done = false;
  root->presentViewController(first, true, [&] { done = true; });
  EXPECT_EQ(root->presentedViewController(), first);
  EXPECT_EQ(first->presentingViewController(), root);
  EXPECT_EQ(log, (std::vector<std::string>{"first.viewDidLoad", "root.viewWillDisappear", "first.viewWillAppear"}));
  RunLoop::main().advance(0.34);
  EXPECT_FALSE(done);
  RunLoop::main().advance(0.02);
  EXPECT_TRUE(done);
  EXPECT_EQ(log.back(), "first.viewDidAppear");
  EXPECT_EQ(first->view()->window(), window);

  // Presenting again over a controller that presents is refused, with a log line.
  log::setEnabled("ui", true);
  log::Capture capture;
  auto second = std::make_shared<Logged>("second");
  bool secondDone = false;
  root->presentViewController(second, false, [&] { secondDone = true; });
  RunLoop::main().advance(1);
  EXPECT_FALSE(secondDone);
  EXPECT_EQ(root->presentedViewController(), first);
  EXPECT_EQ(second->presentingViewController(), nullptr);
  EXPECT_TRUE(capture.contains("which is already presenting"));
  // From the presented one it works, not animated: on the next turn.
  first->presentViewController(second, false, [&] { secondDone = true; });
  EXPECT_FALSE(secondDone);
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(secondDone);

  // Dismissing from the root takes both away; the root comes back.
  log.clear();
  bool dismissed = false;
  root->dismissViewControllerAnimated(false, [&] { dismissed = true; });
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(log.back(), "root.viewDidAppear");
  EXPECT_EQ(root->view()->window(), window);
  EXPECT_EQ(second->view()->window(), nullptr);
  // A controller no longer presented dismisses harmlessly.
  bool again = false;
  first->dismissViewControllerAnimated(true, [&] { again = true; });
  RunLoop::main().advance(1);
  EXPECT_FALSE(again);
  EXPECT_TRUE(capture.contains("nothing to dismiss"));
}

TEST_F(ViewControllerTest, PresentingFromAViewOutsideAWindowIsRefused) {
  auto loose = std::make_shared<Logged>("loose");
  auto other = std::make_shared<Logged>("other");
  log::setEnabled("ui", true);
  log::Capture capture;
  loose->presentViewController(other, false);
  EXPECT_EQ(loose->presentedViewController(), nullptr);
  EXPECT_TRUE(capture.contains("not in the window hierarchy"));
}

TEST_F(ViewControllerTest, NavigationPushAndPopWithAppearanceInOrder) {
  auto root = std::make_shared<Logged>("root");
  root->setTitle("首页");
  auto nav = NavigationController::initWithRootViewController(root);
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"root.viewDidLoad", "root.viewWillAppear", "root.viewDidAppear"}));
  log.clear();
  auto detail = std::make_shared<Logged>("detail");
  nav->pushViewController(detail, true);
  EXPECT_EQ(nav->topViewController(), detail);
  EXPECT_EQ(detail->navigationController(), nav);
  EXPECT_TRUE(detail->isMovingToParentViewController());
  RunLoop::main().advance(0.4);
  EXPECT_EQ(log, (std::vector<std::string>{"detail.viewDidLoad", "root.viewWillDisappear", "detail.viewWillAppear",
                                           "root.viewDidDisappear", "detail.viewDidAppear"}));
  EXPECT_EQ(nav->navigationBar()->items().size(), 2u);
  ASSERT_TRUE(nav->navigationBar()->backButton());
  EXPECT_EQ(nav->navigationBar()->backButton()->currentTitle(), "首页");
  EXPECT_EQ(root->view()->window(), nullptr);
  EXPECT_EQ(nav->contentFrame(), window->bounds());  // under the translucent bar

  // The back button pops.
  log.clear();
  nav->view()->layoutIfNeeded();
  standin::TouchDriver driver(window);
  Rect back = nav->navigationBar()->backButton()->convertRectToView(nav->navigationBar()->backButton()->bounds(), nullptr);
  driver.tap(back.center());
  RunLoop::main().advance(0.4);
  EXPECT_EQ(log, (std::vector<std::string>{"detail.viewWillDisappear", "root.viewWillAppear", "detail.viewDidDisappear",
                                           "root.viewDidAppear"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(detail->parentViewController(), nullptr);
  EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);  // the root stays

  nav->pushViewController(std::make_shared<Logged>("a"), false);
  nav->pushViewController(std::make_shared<Logged>("b"), false);
  RunLoop::main().runUntilIdle();
  auto popped = nav->popToRootViewControllerAnimated(false);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(popped.size(), 2u);
  EXPECT_EQ(nav->visibleViewController(), root);
  nav->setNavigationBarHidden(true);
  EXPECT_TRUE(nav->navigationBar()->isHidden());
}

TEST_F(ViewControllerTest, TabsSwitchAndAskTheDelegate) {
  auto a = std::make_shared<Logged>("a");
  auto b = std::make_shared<Logged>("b");
  a->setTitle("推荐");
  b->setTitle("相关");
  auto tabs = TabBarController::create();
  tabs->setViewControllers({a, b});
  window->setRootViewController(tabs);
  window->makeKeyAndVisible();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(tabs->selectedIndex(), 0);
  EXPECT_EQ(tabs->tabBar()->items().size(), 2u);
  EXPECT_EQ(tabs->tabBar()->items()[1]->title(), "相关");
  struct Refuse : TabBarControllerDelegate {
    int asked = 0, selected = 0;
    std::optional<bool> shouldSelectViewController(TabBarController&, ViewController&) override {
      return ++asked > 1;
    }
    void didSelectViewController(TabBarController&, ViewController&) override { ++selected; }
  };
  auto d = std::make_shared<Refuse>();
  tabs->setDelegate(d);
  tabs->view()->layoutIfNeeded();
  auto button = tabs->tabBar()->buttonForItem(b->tabBarItem().get());
  Rect r = button->convertRectToView(button->bounds(), nullptr);
  standin::TouchDriver driver(window);
  driver.tap(r.center());
  EXPECT_EQ(tabs->selectedIndex(), 0);
  log.clear();
  driver.tap(r.center());
  EXPECT_EQ(tabs->selectedIndex(), 1);
  EXPECT_EQ(d->selected, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"b.viewDidLoad", "a.viewWillDisappear", "b.viewWillAppear",
                                           "a.viewDidDisappear", "b.viewDidAppear"}));
  b->tabBarItem()->setBadgeValue(std::string("1"));
  EXPECT_EQ(tabs->tabBar()->items()[1]->badgeValue(), "1");
}

TEST_F(ViewControllerTest, ChildrenFollowTheirParentAndHearMemoryWarnings) {
  auto parent = std::make_shared<Logged>("parent");
  window->setRootViewController(parent);
  window->makeKeyAndVisible();
  RunLoop::main().runUntilIdle();
  log.clear();
  auto child = std::make_shared<Logged>("child");
  parent->addChildViewController(child);
  parent->view()->addSubview(child->view());
  child->didMoveToParentViewController(parent.get());
  EXPECT_EQ(log, (std::vector<std::string>{"child.viewDidLoad", "child.viewWillAppear", "child.viewDidAppear"}));
  Application::shared().simulateMemoryWarning();
  EXPECT_EQ(parent->warnings, 1);
  EXPECT_EQ(child->warnings, 1);
  log.clear();
  child->willMoveToParentViewController(nullptr);
  child->view()->removeFromSuperview();
  child->removeFromParentViewController();
  EXPECT_EQ(log, (std::vector<std::string>{"child.viewWillDisappear", "child.viewDidDisappear"}));
  EXPECT_TRUE(parent->childViewControllers().empty());
}

}  // namespace
}  // namespace platform::ui
