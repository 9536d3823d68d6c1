// The centre page's guides: which are due, and the queue playing them over
// the panel.
#include <gtest/gtest.h>

#include "platform/ui/Color.h"
#include "plugin-sdk/panel/guide/VmrCenterPageGuideAnimationViewContainer.h"
#include "plugin-sdk/panel/guide/VmrCenterPageGuideAnimationViewController.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationViewFactory.h"
#include "plugin-sdk/panel/guide/tests/VmrGuideTestSupport.h"

using platform::ui::Color;
using platform::ui::Rect;

class VmrCenterPageGuideTest : public VmrGuideTest {
 protected:
  void SetUp() override {
    VmrGuideTest::SetUp();
    store(plugins(20));
  }
  // Null once the main view has dropped its container, which is how the tests see that a queue has
  // finished or was not built.
  std::shared_ptr<VmrCenterPageGuideAnimationViewController> queue() const {
    auto container = main ? main->centerPageGuideAnimationViewContainer() : nullptr;
    return container ? container->centerPageGuideAnimationViewController() : nullptr;
  }
  // The type on show, or -1.
  int showing() const {
    // -1 stands both for no queue and for a queue with nothing on show, so tests that care check
    // the container as well.
    auto q = queue();
    return q && q->currentGuideAnimationView() ? q->currentGuideAnimationView()->guideAnimationType() : -1;
  }
  static bool broadcasting() { return VmrGlobalVar::sharedVmrGlobalVar()->isBroadcastingGuideAnimation(); }
};

// Asking for the due types also writes: when the tip (1) is due it takes the place of the
// left-edge guide (2), and that guide is marked shown on the spot.
TEST_F(VmrCenterPageGuideTest, TheDueTypesFollowTheStatusesTheUnreadMessagesAndTheSwitch) {
  struct Case {
    const char* name;
    std::string msgSwitch;
    int unread;
    std::vector<int> expected;
    bool leftMarked;
  };
  // The pulled messages stay unread from one case to the next.
  for (const Case& c : {Case{"fresh, none unread", "Y", 0, {0, 2}, false},
                        Case{"fresh, two unread", "Y", 2, {0, 1}, true},
                        Case{"fresh, switch unset, unread", "", 0, {0, 1}, true},
                        Case{"switch h despite unread", "h", 2, {0, 2}, false},
                        Case{"switch N despite unread", "N", 2, {0, 2}, false}}) {
    SCOPED_TRACE(c.name);
    // Each case starts with the three statuses cleared; the unread messages are not cleared, so
    // the case without any has to come first.
    for (const char* key : {G::kRightKey, G::kTipsNewMessageKey, G::kLeftKey})
      platform::UserDefaults::standard()->removeObjectForKey(key);
    VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenMsgCenter(c.msgSwitch);
    // A count of 0 pulls nothing. The third case therefore relies on the two messages pulled by
    // the second.
    if (c.unread) pull(c.unread);
    EXPECT_EQ(due(), c.expected);
    EXPECT_EQ(shown(G::kLeftKey), c.leftMarked);
    // Reading the defaults back from disk shows that the mark was stored and not just held in
    // memory.
    relaunchDefaults();
    EXPECT_EQ(shown(G::kLeftKey), c.leftMarked) << "stored";
  }
}

TEST_F(VmrCenterPageGuideTest, RightThenLeftPlayBackToBackAndTheNextStartHasNothingDue) {
  // Counting starts before the build, so a notification posted too early would be caught as well.
  auto newTiles = countNotifications(VmrMainScrollView::kShowNewPluginGuideNotification);
  build();
  ASSERT_TRUE(queue());
  struct Step {
    // Seconds since the build, not since the previous step.
    double at;
    int type;
    bool rightShown, leftShown;
  };
  double now = 0;
  // 0.5 s in, five 1.0 s swipes, 0.5 s out; then the left-edge guide at once.
  for (const Step& s : {Step{0.4, 0, true, false}, Step{5.9, 0, true, false}, Step{6.05, 2, true, true},
                        Step{11.9, 2, true, true}}) {
    SCOPED_TRACE(s.at);
    // Advances by the difference: 0.4, 5.5, 0.15 and 5.85 s. Each guide lasts 0.5 + 5 x 1.0 + 0.5
    // = 6 s, so the steps at 5.9 and 6.05 lie on either side of the change.
    run(s.at - now);
    now = s.at;
    EXPECT_EQ(showing(), s.type);
    EXPECT_TRUE(broadcasting());
    EXPECT_EQ(queue()->view()->backgroundColor(), Color::colorWithWhite(0, 0.7));
    EXPECT_EQ(shown(G::kRightKey), s.rightShown);
    // The left-edge status turns true between 5.9 and 6.05 s, that is when its guide starts and
    // not when it ends.
    EXPECT_EQ(shown(G::kLeftKey), s.leftShown);
  }
  EXPECT_EQ(*newTiles, 0);
  // Moves from 11.9 to 12.1 s, just past the end of the second guide at 12 s.
  run(0.2);
  EXPECT_FALSE(main->centerPageGuideAnimationViewContainer()) << "the finished queue removes its container";
  EXPECT_FALSE(broadcasting());
  EXPECT_EQ(*newTiles, 1) << "then the new-tile hints";
  relaunchDefaults();
  EXPECT_FALSE(G::getCenterPageyGuideAnimationTypes());
  build();
  EXPECT_FALSE(main->centerPageGuideAnimationViewContainer()) << "every status YES builds no queue";
}

// A guide is marked shown when it starts, so going to the background halfway has to take the mark
// back, or the user would not see it again.
TEST_F(VmrCenterPageGuideTest, TheBackgroundPutsTheGuideOnShowBackAndTheReturnReplaysIt) {
  build();
  run(2);
  ASSERT_EQ(showing(), 0);
  auto right = queue()->currentGuideAnimationView();
  app().simulateEnterBackground();
  EXPECT_FALSE(shown(G::kRightKey));
  // Ten seconds is more than the 4 s the guide had left, so a queue that went on in the background
  // would show up here.
  run(10);
  EXPECT_EQ(showing(), -1) << "the cut guide ends, and nothing follows in the background";
  ASSERT_FALSE(queue()->guideAnimationViews().empty());
  // The same view object goes back to the front of the queue; no new one is made.
  EXPECT_EQ(queue()->guideAnimationViews().front(), right);
  relaunchDefaults();
  EXPECT_EQ(due(), (std::vector<int>{0, 2})) << "a relaunch from here plays it again";
  app().simulateEnterForeground();
  EXPECT_EQ(showing(), 0);
  EXPECT_TRUE(shown(G::kRightKey));
  // The replay runs its full 6 s from the start rather than resuming at 2 s, so the left-edge
  // guide follows just after that.
  run(6.05);
  EXPECT_EQ(showing(), 2);
}

// Unlike a guide that runs out, one stopped by hand does not start its successor; the left-edge
// guide stays queued until the show notification.
TEST_F(VmrCenterPageGuideTest, AStopRemovesTheGuideOnShowAndTheNextWaitsForShow) {
  build();
  run(1);
  auto right = queue()->currentGuideAnimationView();
  ASSERT_TRUE(right);
  post("StopCurrentGuideAnimationName");
  EXPECT_EQ(showing(), -1);
  EXPECT_FALSE(right->superview());
  EXPECT_TRUE(right->isManualStopAnimation());
  EXPECT_FALSE(broadcasting());
  EXPECT_EQ(queue()->view()->backgroundColor(), Color::clear());
  // Longer than the 12 s both guides need together, so a late start of the second would be
  // noticed.
  run(20);
  EXPECT_EQ(showing(), -1) << "a guide stopped by hand never completes, so nothing follows";
  ASSERT_TRUE(main->centerPageGuideAnimationViewContainer());
  post("ShowGuideAnimationName");
  EXPECT_EQ(showing(), 2);
  // The left-edge guide was the last one, so this second stop also takes the container away, where
  // the first left it in place.
  post("StopCurrentGuideAnimationName");
  EXPECT_FALSE(main->centerPageGuideAnimationViewContainer()) << "a stop with nothing queued finishes";
}

TEST_F(VmrCenterPageGuideTest, ATipReplacesAQueuedLeftHintAndIsQueuedOnce) {
  build();
  auto container = main->centerPageGuideAnimationViewContainer();
  ASSERT_EQ(showing(), 0);
  container->addGuideAnimationType(7);  // any number asks for the tip
  // The left-edge guide is marked shown without having played, because the tip replaces it.
  EXPECT_TRUE(shown(G::kLeftKey));
  EXPECT_FALSE(queue()->queryGuideAnimationViewWithType(2));
  // Asking again while a tip is queued adds nothing; the size of 1 below counts the waiting views
  // and leaves out the one on show.
  container->addGuideAnimationType(1);
  ASSERT_EQ(queue()->guideAnimationViews().size(), 1u);
  EXPECT_EQ(queue()->guideAnimationViews()[0]->guideAnimationType(), 1);
  run(6.05);
  ASSERT_EQ(showing(), 1);
  EXPECT_EQ(queue()->view()->backgroundColor(), Color::clear()) << "no shade behind the tip";
  EXPECT_TRUE(shown(G::kTipsNewMessageKey));
  // The tip starts at 6 s and lasts 4 s. This check falls at 9.95 s and the next at 10.15 s, on
  // either side of its end.
  run(3.9);  // 0.5 s in, 3 s shown, 0.5 s out
  EXPECT_EQ(showing(), 1);
  run(0.2);
  EXPECT_FALSE(main->centerPageGuideAnimationViewContainer());
}

// Both notifications arrive while the right-edge guide plays and leave the left-edge guide marked
// shown although it did not play. They differ in the end: the first keeps the container with an
// empty queue, the second finishes the queue.
TEST_F(VmrCenterPageGuideTest, TheOtherNotificationsMarkOrDropTheQueuedGuides) {
  struct Case {
    const char* name;
    bool rightShown, leftShown, finished;
  };
  for (const Case& c : {Case{"RemoveTipsNewMessageGuideAnimationAndLeftGuideAnimationName", true, true, false},
                        Case{"BroadcastNextGuideAnimationName", true, true, true}}) {
    SCOPED_TRACE(c.name);
    // The first case leaves the statuses set, and without clearing them the second build would
    // have nothing due.
    for (const char* key : {G::kRightKey, G::kTipsNewMessageKey, G::kLeftKey})
      platform::UserDefaults::standard()->removeObjectForKey(key);
    build();
    ASSERT_EQ(showing(), 0);
    post(c.name);
    EXPECT_EQ(shown(G::kRightKey), c.rightShown);
    EXPECT_EQ(shown(G::kLeftKey), c.leftShown);
    EXPECT_EQ(!main->centerPageGuideAnimationViewContainer(), c.finished);
    if (!c.finished) {
      EXPECT_TRUE(queue()->guideAnimationViews().empty());
    }
  }
}

TEST_F(VmrCenterPageGuideTest, TheFactoryMakesTheViewOfEachTypeAndTheTipStandsAboveUnclipped) {
  struct Case {
    int type;
    bool made;
    double duration, dismiss;
    int repeat;
  };
  const Rect frame(0, 0, 414, 80);
  // Types 0 to 4 each give a view with its own timing; numbers outside that range give null, which
  // callers have to expect.
  for (const Case& c : {Case{0, true, 0.5, 0, 5}, Case{1, true, 0.5, 3.0, 1}, Case{2, true, 0.5, 0, 5},
                        Case{3, true, 1.0, 0, 1}, Case{4, true, 0.2, 0, 1}, Case{5, false, 0, 0, 0},
                        Case{-1, false, 0, 0, 0}}) {
    SCOPED_TRACE(c.type);
    auto view = VmrGuideAnimationViewFactory::createGuideAimationViewWithGuideAnimationItem({c.type, frame});
    ASSERT_EQ(view != nullptr, c.made);
    if (!view) continue;
    EXPECT_EQ(view->frame(), frame);
    EXPECT_EQ(view->guideAnimationType(), c.type);
    EXPECT_EQ(view->durationTime(), c.duration);
    EXPECT_EQ(view->dismissDelay(), c.dismiss);
    EXPECT_EQ(view->repeatCount(), c.repeat);
  }
  auto tip = VmrGuideAnimationViewFactory::createGuideAimationViewWithGuideAnimationItem({1, frame});
  // The bubble spans y -50 to -7, wholly above the view's top edge. If the tip, the container or
  // the controller's view clipped, it would vanish, so all three are checked.
  EXPECT_EQ(tip->imageView()->frame(), Rect(8, -50, 124, 43));
  EXPECT_FALSE(tip->clipsToBounds());
  auto container = VmrCenterPageGuideAnimationViewContainer::initWithFrame(frame, {1});
  EXPECT_FALSE(container->clipsToBounds());
  EXPECT_FALSE(container->centerPageGuideAnimationViewController()->view()->clipsToBounds());
}
