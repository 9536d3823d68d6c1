// The left screen's guides: placement, the one-guide queue over the left
// screen, its end and the touch that stops it.
#include <gtest/gtest.h>

#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/panel/guide/VmrAppCenterGuideAnimationView.h"
#include "plugin-sdk/panel/guide/VmrDownloadCenterGuideAnimationContainer.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationViewController.h"
#include "plugin-sdk/panel/guide/VmrLeftViewGuideAnimationManager.h"
#include "plugin-sdk/panel/guide/VmrMessageListGuideAnimationView.h"
#include "plugin-sdk/panel/guide/tests/VmrGuideTestSupport.h"

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;

namespace {
// The tolerance is needed because many expected sizes are thirds written with two decimals, such
// as 86.67 for 260 / 3.
void expectRect(const Rect& actual, double x, double y, double w, double h) {
  EXPECT_NEAR(actual.x(), x, 0.01);
  EXPECT_NEAR(actual.y(), y, 0.01);
  EXPECT_NEAR(actual.width(), w, 0.01);
  EXPECT_NEAR(actual.height(), h, 0.01);
}
}  // namespace

// A left screen in a window with a download centre at (0, 100) whose first
// app view sits at (100, 200, 60, 60) inside it.
class VmrLeftScreenGuideTest : public VmrGuideTest {
 protected:
  // Hit testing starts at the window, so the left screen has to sit in one. In the left screen's
  // coordinates the app view lies at (100, 300), the sum of the centre's origin and its own.
  void SetUp() override {
    VmrGuideTest::SetUp();
    window = platform::ui::Window::create();
    window->makeKeyAndVisible();
    left = std::make_shared<View>(Rect(0, 0, 414, 600));
    window->addSubview(left);
    centre = std::make_shared<View>(Rect(0, 100, 414, 400));
    left->addSubview(centre);
    appView = std::make_shared<View>(Rect(100, 200, 60, 60));
    appView->setTag(VmrLeftViewGuideAnimationManager::kFirstAppViewTag);
    centre->addSubview(appView);
    manager = VmrLeftViewGuideAnimationManager::initWithDependView(left);
  }
  int showing() const {
    auto q = manager->leftGuideAnimationViewController();
    return q && q->currentGuideAnimationView() ? q->currentGuideAnimationView()->guideAnimationType() : -1;
  }

  std::shared_ptr<View> left, centre, appView;
  std::shared_ptr<VmrLeftViewGuideAnimationManager> manager;
};

// The app-centre guide is centred on the app view (73.33 + 113.33 / 2 = 130) and its bottom meets
// the view's top (213.33 + 86.67 = 300). The message-list guide ends at 140 + 67.67 = 207.67,
// which is 23/3 below the list's top at 200.
TEST_F(VmrLeftScreenGuideTest, GuidesArePlacedOverWhatTheyPointAt) {
  expectRect(VmrAppCenterGuideAnimationView::calculateGuideViewFrameWithDependFrame(Rect(100, 300, 60, 60)), 73.33,
             213.33, 113.33, 86.67);
  expectRect(VmrMessageListGuideAnimationView::calculateGuideAnimationViewFrameWithDependFrame(Rect(0, 200, 300, 100)),
             0, 140, 263, 67.67);
  manager->addAppCenterGuideAnimationWithAppViewTag(VmrLeftViewGuideAnimationManager::kFirstAppViewTag, centre);
  ASSERT_EQ(manager->animationItemArray().size(), 1u);
  EXPECT_EQ(manager->animationItemArray()[0].guideAnimationType, 3);
  // The same frame as from the direct calculation above, which shows that the app view's position
  // was converted from the download centre to the left screen.
  expectRect(manager->animationItemArray()[0].guideAnimationViewFrame, 73.33, 213.33, 113.33, 86.67);
  manager->addMessageListGuideAnimationWithMessageListTargetFrame(Rect(0, 200, 300, 100));
  ASSERT_EQ(manager->animationItemArray().size(), 1u) << "each add empties the list";
  EXPECT_EQ(manager->animationItemArray()[0].guideAnimationType, 4);
}

TEST_F(VmrLeftScreenGuideTest, EachGuidePlaysOnceAndEndsAfterItsTime) {
  struct Case {
    const char* name;
    int type;
    const char* key;
    // The sums are 1 + 3 + 0.5 = 4.5 and 0.65 + 0.2 + 3 + 0.5 = 4.35; the checks fall 0.1 s before
    // and 0.1 s after.
    double end;  // seconds from the start to the removal
  };
  // App centre: 1 s spring, 3 s shown, 0.5 s out; message list: 0.65 s wait, 0.2 s in, 3 s, 0.5 s.
  for (const Case& c : {Case{"app centre", 3, G::kAppCenterKey, 4.5}, Case{"message list", 4, G::kMessageKey, 4.35}}) {
    SCOPED_TRACE(c.name);
    auto add = [&] {
      if (c.type == 3)
        manager->addAppCenterGuideAnimationWithAppViewTag(VmrLeftViewGuideAnimationManager::kFirstAppViewTag, centre);
      else
        manager->addMessageListGuideAnimationWithMessageListTargetFrame(Rect(0, 200, 300, 100));
    };
    // Both cases use the same manager, so the second also shows that it can be used again after a
    // guide has ended.
    add();
    manager->createViewContainerAndStartAnimation();
    ASSERT_TRUE(manager->leftGuideAnimationViewContainer());
    EXPECT_EQ(manager->leftGuideAnimationViewContainer()->superview(), left);
    EXPECT_EQ(manager->leftGuideAnimationViewContainer()->frame(), left->bounds());
    EXPECT_EQ(showing(), c.type);
    // Marked as soon as the guide starts, so a guide that is cut short counts as shown too.
    EXPECT_TRUE(shown(c.key));
    run(c.end - 0.1);
    EXPECT_EQ(showing(), c.type);
    run(0.2);
    EXPECT_FALSE(manager->leftGuideAnimationViewContainer());
    EXPECT_FALSE(manager->leftGuideAnimationViewController());
    add();
    EXPECT_TRUE(manager->animationItemArray().empty()) << "shown: not added again";
    // Starting with an empty list must put no container over the left screen.
    manager->createViewContainerAndStartAnimation();
    EXPECT_FALSE(manager->leftGuideAnimationViewContainer());
  }
}

TEST_F(VmrLeftScreenGuideTest, ATouchOneSecondInEndsTheGuideAndStillReachesTheLeftScreen) {
  manager->addAppCenterGuideAnimationWithAppViewTag(VmrLeftViewGuideAnimationManager::kFirstAppViewTag, centre);
  manager->createViewContainerAndStartAnimation();
  run(1);
  ASSERT_EQ(showing(), 3);
  // The point lies inside the app view, which covers x 100 to 160 and y 300 to 360. The hit test
  // alone ends the guide; no touch event is sent.
  auto hit = window->hitTest(Point{130, 330}, nullptr);
  EXPECT_EQ(hit, appView) << "the touch goes through the container";
  EXPECT_EQ(showing(), -1) << "and ends the guide at once";
  // The guide leaves the controller at once, but the container is checked after the run loop has
  // worked off what was pending.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(manager->leftGuideAnimationViewContainer());
  EXPECT_TRUE(shown(G::kAppCenterKey));
  // Runs past the guide's normal end at 4.5 s, to show that nothing comes back later.
  run(5);
  EXPECT_FALSE(manager->leftGuideAnimationViewContainer());
}

TEST_F(VmrLeftScreenGuideTest, RemovingTakesTheContainerAwayAtOnce) {
  manager->addMessageListGuideAnimationWithMessageListTargetFrame(Rect(0, 200, 300, 100));
  manager->createViewContainerAndStartAnimation();
  // Held here because the manager lets go of its own pointer, and the test still has to ask the
  // container for its superview.
  auto container = manager->leftGuideAnimationViewContainer();
  manager->removeAllGuideAnimationView();
  EXPECT_FALSE(container->superview());
  EXPECT_FALSE(manager->leftGuideAnimationViewController());
  run(10);  // the guide's own end finds nothing to remove
  EXPECT_FALSE(manager->leftGuideAnimationViewContainer());
}

// The panel's own left screen: entering with unread messages plays the
// message-list guide over the list; leaving removes it.
class VmrLeftScreenEntryGuideTest : public VmrGuideTest {};

TEST_F(VmrLeftScreenEntryGuideTest, EnteringWithMessagesPlaysTheListGuideAndLeavingRemovesIt) {
  store(plugins(4));
  pull(2);
  // With the three centre-page statuses set, no centre-page guide is due when the panel is built,
  // which leaves the message-list guide to play alone.
  for (const char* key : {G::kRightKey, G::kTipsNewMessageKey, G::kLeftKey}) G::updateGuideAnimationBroadcastStatus(true, key);
  build(600);
  auto left = main->leftView();
  VmrGlobalVar::sharedVmrGlobalVar()->setMsgCount(2);
  left->leftViewEnterAnimation();
  auto manager = left->guideAnimationManager();
  ASSERT_TRUE(manager->leftGuideAnimationViewContainer());
  auto guide = manager->leftGuideAnimationViewController()->currentGuideAnimationView();
  ASSERT_TRUE(guide);
  EXPECT_EQ(guide->guideAnimationType(), 4);
  // The frame is compared with the calculation on the panel's real list frame, so the test does
  // not depend on the layout's numbers.
  EXPECT_EQ(guide->frame(),
            VmrMessageListGuideAnimationView::calculateGuideAnimationViewFrameWithDependFrame(left->messageListTargetFrame()));
  EXPECT_TRUE(shown(G::kMessageKey));
  auto container = manager->leftGuideAnimationViewContainer();
  left->leftviewBackAnimation();
  EXPECT_FALSE(container->superview());
  // The local pointer keeps the old manager alive, so a new one cannot reuse its address and the
  // comparison is reliable.
  EXPECT_NE(left->guideAnimationManager(), manager) << "dropped on leaving";
}
