/*
 * Drives a left screen inside a 375 by 667 window and checks its geometry, its list animations,
 * its unread state and its app centre against formulas built from the screen adaptation's
 * measures. A typical case pulls messages through the server fixture, enters the screen with the
 * resulting count, advances the touch driver's clock past an animation and compares frames, flags
 * and stored counts. The global state object carries the unread count, the host's layout and the
 * protected-message count, so each of these has to be set before the screen that reads it is
 * entered. Two parameterised suites repeat the arrow test for both panel edges and the expanded
 * height for its three limits.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "platform/ui/graphics/TextMeasure.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "standin/user/TouchDriver.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/message-center/views/VmrMessageListView.h"
#include "plugin-sdk/message-center/views/VmrMessageRedPointView.h"
#include "plugin-sdk/message-center/views/VmrSemicircular.h"
#include "plugin-sdk/panel/main/VmrAnimationManager.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterInformationView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "plugin-sdk/core/request/VmrDatabaseServer.h"
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterView.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListDatabaseServer.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListManager.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/panel/testing/VmrUnreadMessages.h"

namespace {

using namespace platform::ui;
using platform::Json;
using M = VmrMessageCenterManager;

// The left screen over messages pulled from the message center's stand-in
// for a user known by client number C-1.
class VmrLeftViewTest : public vmr::testing::VmrServerTest {
 protected:
  // The base set-up comes first because it provides the server that pull() uses. Fixed text
  // metrics go in before a view is built, so row heights measured from message text do not depend
  // on the fonts of the machine.
  void SetUp() override {
    VmrServerTest::SetUp();
    TextMeasure::setFixedMetrics(true);
    ASSERT_TRUE(vmr::testing::logInMessageAgent());
    window = Window::initWithFrame(Rect(0, 0, 375, 667));
    window->makeKeyAndVisible();
  }

  // Pulls `count` messages from the stand-in; answers the unread, undisplayed count.
  std::uint64_t pull(int count) {
    // The times are fourteen digits that grow with the index: i = 0 gives 20260115010000 and i =
    // 14 gives 20260115010014. The highest index is therefore the newest message, which is why the
    // list is expected to start with 第14条消息 after pull(15).
    std::vector<vmr::testing::UnreadMessage> messages;
    for (int i = 0; i < count; ++i) {
      char time[32];
      std::snprintf(time, sizeof time, "202601150%05d", 10000 + i);
      messages.push_back({"p" + std::to_string(i), time, "第" + std::to_string(i) + "条消息"});
    }
    // A failed pull is recorded but does not stop the helper; the answer is then whatever the
    // message center holds. The count covers what is stored and undisplayed, not just what this
    // call delivered, so tests that depend on it assert it.
    EXPECT_TRUE(vmr::testing::pullUnreadMessages(*server, messages).has_value());
    return M::getAllLeftViewUnreadAndUndisplayMessageListsCount();
  }

  // Builds a screen and enters it in one step. The count is stored before leftViewEnterAnimation()
  // because the entry chooses by it between opening the message list and refreshing the app
  // centre. The height must match the panel height given to layOut() when a test changes it.
  std::shared_ptr<VmrLeftView> enter(std::uint64_t unread, double height = 667) {
    auto left = VmrLeftView::initWithFrame(Rect(0, 0, 375, height));
    window->addSubview(left);
    VmrGlobalVar::sharedVmrGlobalVar()->setMsgCount(static_cast<int>(unread));
    left->leftViewEnterAnimation();
    return left;
  }

  // Held by the fixture so that the views a test adds stay in a key window for the whole test.
  std::shared_ptr<Window> window;
};

// Compares with a tolerance because the expected frames add the same measures in another order
// than the view does, and floating-point sums can then differ in the last digits.
void expectNear(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.x(), b.x(), 1e-4);
  EXPECT_NEAR(a.y(), b.y(), 1e-4);
  EXPECT_NEAR(a.width(), b.width(), 1e-4);
  EXPECT_NEAR(a.height(), b.height(), 1e-4);
}

// An app record whose id and URL scheme differ on purpose: "b" is the record's id, while "appb" is
// what an installed app is recognised by later on.
Json app(const std::string& id, const std::string& scheme) {
  return {{"appId", id}, {"appName", "App " + id}, {"iosPkg", scheme}, {"iosUrl", "https://store.example/" + id},
          {"description", "d " + id}, {"bgColor", "10,20,30"}, {"appSize", "12M"}};
}

// The panel laid out from the top or the bottom, `height` high.
void layOut(bool fromTop, double height = 667) {
  // Replaces the whole view info, so fields not set here fall back to their defaults. Call it
  // before enter(), since the strip's edge and the list's target frame are derived from it while
  // the screen is built and entered.
  auto info = std::make_shared<VmrViewInfo>();
  info->isFromTop = fromTop;
  info->viewframe = Rect(0, 0, 375, height);
  VmrGlobalVar::sharedVmrGlobalVar()->setViewInfo(info);
}

// The button is a subview of the list, so the list must be open when this is called. The result is
// null when the tagged view is not a button.
std::shared_ptr<Button> arrowButton(VmrLeftView& left) {
  return std::dynamic_pointer_cast<Button>(left.messageListView()->viewWithTag(VmrLeftView::kArrowButtonTag));
}

// The turn is applied to the image inside the button; the button's own transform is not what shows
// the list's state.
AffineTransform arrowTransform(VmrLeftView& left) {
  return left.messageListView()->viewWithTag(VmrLeftView::kArrowImageTag)->transform();
}

// The advance of 0.35 s outlasts the 0.3 s frame animation, so frames read afterwards are final. A
// test that wants the state directly after the tap sends the action itself.
void tapArrow(VmrLeftView& left) {
  arrowButton(left)->sendActionsForControlEvents(control_event::kTouchUpInside);
  standin::TouchDriver::advance(0.35);
}

TEST_F(VmrLeftViewTest, EnteringWithUnreadMessagesOpensTheListAndMarksThemDisplayed) {
  // Fifteen messages exceed the ten that the list shows, so the split is visible: ten in
  // displayModelArray and the remaining five in msgModelArray.
  const auto unread = pull(15);
  ASSERT_EQ(unread, 15u);
  auto left = enter(unread);
  auto list = std::dynamic_pointer_cast<VmrMessageListView>(left->viewWithTag(VmrLeftView::kMessageListTag));
  ASSERT_TRUE(list);
  EXPECT_EQ(list, left->messageListView());
  EXPECT_EQ(list->displayModelArray().size(), 10u);
  EXPECT_EQ(list->msgModelArray().size(), 5u);
  EXPECT_EQ(list->displayModelArray().front()["msgContent"], "第14条消息");  // newest first
  EXPECT_FALSE(list->messageListTableView()->isScrollEnabled());
  EXPECT_TRUE(left->isShowList());

  // Collapsed next to the strip: one row high, ending G above it.
  const auto& screen = *VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double u = VmrLeftView::getMessageUserViewHeight();
  const double h = screen.messageListTableListTopGap() + screen.messageListTableListBottomGap() +
                   list->getNewestUnreadAndUndisplayCellHeight();
  EXPECT_GT(list->getNewestUnreadAndUndisplayCellHeight(), 0);
  // The bottom edge is fixed and the height grows upwards from it. With a strip of 50, a gap of 10
  // and h = 100, y is 667 - 10 - 50 - 100 = 507 and the list ends at 607, ten above the strip's
  // top at 617.
  const Rect target(screen.messageListGap(), 667 - screen.messageListUserCenterGap() - u - h,
                    375 - 2 * screen.messageListGap(), h);
  expectNear(left->messageListTargetFrame(), target);
  expectNear(list->frame(), target);
  EXPECT_EQ(list->messageListTableView()->frame(), left->getMessageTableListFrame(false));

  // The circle reveal: masked while it runs, then every fetched message is displayed.
  EXPECT_FALSE(list->isHidden());
  // No badge exists in this test, so the reveal has already begun when enter() returns. The mask
  // stands for the running circle and must be gone after it, or the list would stay clipped.
  EXPECT_TRUE(list->layer().mask());
  // Still fifteen while the circle runs: messages are marked displayed when the reveal ends, not
  // when the list is built.
  EXPECT_EQ(M::getAllLeftViewUnreadAndUndisplayMessageListsCount(), 15u);
  standin::TouchDriver::advance(0.4);
  EXPECT_FALSE(list->layer().mask());
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->msgCount(), 0);
  // The marking runs on a global queue, so its result is awaited through the run loop. The
  // screen's own count is cleared on the main thread and can be read at once.
  EXPECT_TRUE(platform::RunLoop::main().runUntil([] { return M::getAllLeftViewUnreadAndUndisplayMessageListsCount() == 0; }));

  // The message-centre switch: "Y" keeps the list, "h" closes it as leaving does.
  auto defaults = platform::UserDefaults::standard();
  // The setting is written before the notification is posted because the observer reads the stored
  // value when it is called. The lower-case "h" covers the comparison without regard to case.
  defaults->setString("Y", "VelmoraMsgCenterKey");
  platform::NotificationCenter::defaultCenter().post(VmrLeftView::kRenewMaskNotification);
  EXPECT_TRUE(left->viewWithTag(VmrLeftView::kMessageListTag));
  defaults->setString("h", "VelmoraMsgCenterKey");
  platform::NotificationCenter::defaultCenter().post(VmrLeftView::kRenewMaskNotification);
  EXPECT_FALSE(left->viewWithTag(VmrLeftView::kMessageListTag));
  EXPECT_FALSE(left->isShowList());
}

TEST_F(VmrLeftViewTest, InThePanelTheBadgeFliesIntoTheListAndTheUnreadStateClears) {
  const auto unread = pull(4);
  // The full main scroll view is needed here because the badge belongs to the panel's animation
  // manager. receiveMessage() creates the badge and stores its count, which takes the place of the
  // setMsgCount() call in enter().
  auto main = VmrMainScrollView::initWithFrame(window->bounds());
  window->addSubview(main);
  auto left = main->leftView();
  ASSERT_TRUE(left);
  auto manager = VmrAnimationManager::sharedVmrAnimationManager();
  manager->receiveMessage();
  auto badge = manager->redPointView();
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->numStr(), static_cast<int>(unread));
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->msgCount(), static_cast<int>(unread));

  // At offset zero the left page's coordinates coincide with the panel's, so the badge's centre
  // can be compared directly with the list's target frame.
  main->setContentOffset(Point{0, 0});
  left->leftViewEnterAnimation();
  auto list = left->messageListView();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->displayModelArray().size(), 4u);
  EXPECT_FALSE(main->tapGestureRecognizer()->isEnabled());
  // The badge heads for the list's centre in its colour, then goes; the circle reveal follows.
  const Rect target = left->messageListTargetFrame();
  // The centre already reads as the destination although no time has passed: the animation sets
  // the final value at once and plays towards it.
  EXPECT_NEAR(badge->center().x, target.x() + target.width() / 2, 1e-6);
  EXPECT_NEAR(badge->center().y, target.y() + target.height() / 2, 1e-6);
  EXPECT_EQ(badge->redPointView()->backgroundColor(), Color::rgb255(118, 100, 208));
  // The two animations run one after the other. There is no mask during the 0.3 s flight; at 0.31
  // s the badge has left its superview and the 0.35 s circle has started; a further 0.4 s
  // completes it.
  EXPECT_FALSE(list->layer().mask());
  standin::TouchDriver::advance(0.31);
  EXPECT_FALSE(manager->redPointView());
  EXPECT_FALSE(badge->superview());
  EXPECT_TRUE(list->layer().mask());
  standin::TouchDriver::advance(0.4);
  EXPECT_FALSE(list->layer().mask());
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->msgCount(), 0);
  EXPECT_FALSE(manager->hasMessage());
  // Leaving must hand the taps back to the main scroll view, otherwise its recogniser would stay
  // off after the list is gone.
  left->leftviewBackAnimation();
  EXPECT_TRUE(main->tapGestureRecognizer()->isEnabled());
}

TEST_F(VmrLeftViewTest, TheLockedBarGrowsEveryFrameAndFoldingComesBackToTheSameFrame) {
  const auto unread = pull(2);
  // Set after pull() and before enter(): the stored count belongs to the last pull, and the list
  // decides about its bar while it opens.
  VmrGlobalVar::sharedVmrGlobalVar()->setSelfProtectedMsgSize("3");  // and no login time: timed out
  auto left = enter(unread);
  auto list = left->messageListView();
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->isShowLockedBar());
  EXPECT_EQ(list->msgLockedBar()->lockedInfoLabel()->text(), "3条交易信息已加密，请点击解锁");
  const auto& screen = *VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double bar = screen.messageListLockedBarHeight();
  // getMessageListViewHeight() leaves the bar out, while the target frame includes it. With h =
  // 100 and a bar of 30 the list is 130 high, starts 30 further up, and the bar sits at y = 100 in
  // the list's coordinates.
  const double h = left->getMessageListViewHeight(false);
  const Rect collapsed = left->messageListTargetFrame();
  EXPECT_NEAR(collapsed.height(), h + bar, 1e-4);
  EXPECT_NEAR(collapsed.y(), 667 - screen.messageListUserCenterGap() - VmrLeftView::getMessageUserViewHeight() - h - bar, 1e-4);
  EXPECT_NEAR(list->msgLockedBar()->frame().y(), h, 1e-4);
  standin::TouchDriver::advance(0.4);

  // Rounds 0 and 1 fold the collapsed list, round 2 expands it first, and round 3 folds it still
  // expanded. Repeating each state would expose a bar height added again on every fold or unfold,
  // because the frame would grow from one round to the next.
  for (int round = 0; round < 4; ++round) {
    if (round == 2) {  // expanded: the bar still adds its height once
      tapArrow(*left);
      EXPECT_NEAR(list->frame().height(), left->getMessageListViewHeight(true) + bar, 1e-4);
      EXPECT_NEAR(list->msgLockedBar()->frame().y(), left->getMessageListViewHeight(true), 1e-4);
    }
    const Rect target = left->messageListTargetFrame();
    left->foldMessageListAnimation();
    standin::TouchDriver::advance(0.6);
    // Folded, the list's top stays S above the strip and the rest lies behind it. With a strip of
    // 50 and S = 20 the top is at 667 - 50 - 20 = 597, whatever the list's height.
    EXPECT_NEAR(list->frame().y(),
                     667 - VmrLeftView::getMessageUserViewHeight() - screen.messageListSwitchBtnHeight(), 1e-4);
    auto fold = std::dynamic_pointer_cast<Button>(left->viewWithTag(VmrLeftView::kFoldButtonTag));
    ASSERT_TRUE(fold);
    fold->sendActionsForControlEvents(control_event::kTouchUpInside);
    standin::TouchDriver::advance(0.6);
    EXPECT_FALSE(left->viewWithTag(VmrLeftView::kFoldButtonTag));
    // Compared exactly, not with a tolerance: unfolding has to restore the stored target frame
    // rather than recompute it from the folded position.
    EXPECT_EQ(list->frame(), target) << round;
  }
}

class VmrLeftViewArrowTest : public VmrLeftViewTest, public ::testing::WithParamInterface<bool> {};

// Shown from the bottom the collapsed arrow is turned by a half turn, from the top not.
TEST_P(VmrLeftViewArrowTest, TheArrowExpandsTheListAwayFromTheStripAndCollapsesItAgain) {
  const bool fromTop = GetParam();
  // Graphics are installed before the screen is built because this test also waits for the arrow's
  // image to arrive, which happens through the run loop.
  platform::ui::render::installGraphics();
  const auto& screen = *VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double u = VmrLeftView::getMessageUserViewHeight();
  const double g = screen.messageListUserCenterGap();
  const double t = screen.messageListTableListTopGap();
  const AffineTransform halfTurn = AffineTransform::makeRotation(M_PI);
  // The struct has no name, so the initialiser refers to it as decltype(c); c is already declared
  // at that point. Each row pairs a layout with the arrow's two states, which are swapped between
  // the edges.
  const struct {
    bool fromTop;
    AffineTransform collapsedArrow, expandedArrow;
  } c = fromTop ? decltype(c){true, AffineTransform::identity(), halfTurn}
                : decltype(c){false, halfTurn, AffineTransform::identity()};
  {
    layOut(c.fromTop);
    auto left = enter(pull(3));
    standin::TouchDriver::advance(0.4);
    auto list = left->messageListView();
    ASSERT_TRUE(list);
    auto button = arrowButton(*left);
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isSelected());
    const Rect collapsed = left->messageListTargetFrame();
    const double collapsedHeight = left->getMessageListViewHeight(false);
    // The button lies on the list's edge away from the strip, the image centred in it.
    EXPECT_EQ(button->frame(), Rect(0, c.fromTop ? collapsedHeight - t : 0, list->frame().width(), t));
    auto image = list->viewWithTag(VmrLeftView::kArrowImageTag);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->superview(), button);
    EXPECT_NEAR(image->frame().center().x, list->frame().width() / 2, 1e-4);
    EXPECT_EQ(arrowTransform(*left), c.collapsedArrow);
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return std::dynamic_pointer_cast<ImageView>(image)->image() != nullptr; }));

    tapArrow(*left);
    const double expandedHeight = left->getMessageListViewHeight(true);
    EXPECT_GT(expandedHeight, collapsedHeight);
    EXPECT_TRUE(button->isSelected());
    const Rect expanded = list->frame();
    // The target frame follows the tap, so a later fold and unfold returns to the expanded list
    // and not to the collapsed one.
    EXPECT_EQ(expanded, left->messageListTargetFrame());
    EXPECT_NEAR(expanded.height(), expandedHeight, 1e-4);
    // The edge next to the strip must not move while the list grows: its top stays at U + G when
    // shown from the top, its bottom at 667 - U - G when shown from the bottom.
    if (c.fromTop) {
      EXPECT_NEAR(expanded.y(), u + g, 1e-4);  // grows downwards
    } else {
      EXPECT_NEAR(expanded.y() + expanded.height(), 667 - u - g, 1e-4);  // grows upwards
    }
    EXPECT_EQ(list->messageListTableView()->frame(), left->getMessageTableListFrame(true));
    EXPECT_EQ(button->frame(), Rect(0, c.fromTop ? expandedHeight - t : 0, list->frame().width(), t));
    EXPECT_EQ(arrowTransform(*left), c.expandedArrow);
    EXPECT_TRUE(list->messageListTableView()->isScrollEnabled());

    tapArrow(*left);
    EXPECT_FALSE(button->isSelected());
    // Collapsing must give back the very frame held before the expansion, along with the table's
    // frame, the arrow and the disabled scrolling.
    EXPECT_EQ(list->frame(), collapsed);
    EXPECT_EQ(list->messageListTableView()->frame(), left->getMessageTableListFrame(false));
    EXPECT_EQ(arrowTransform(*left), c.collapsedArrow);
    EXPECT_FALSE(list->messageListTableView()->isScrollEnabled());
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, VmrLeftViewArrowTest, ::testing::Bool());

// The order is significant: the enumerator's value indexes the limits array in the test, so the
// two must be kept in step.
enum class Limit { Rows, Maximum, Panel };
struct HeightCase {
  int messages;
  double panelExtra;  // the panel's height beyond U + G + T + B; 0 for the full 667
  Limit limit;
};

class VmrLeftViewHeightTest : public VmrLeftViewTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(VmrLeftViewHeightTest, TheExpandedHeightStopsAtTheFirstOfItsThreeLimits) {
  const auto& c = GetParam();
  const auto& screen = *VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double u = VmrLeftView::getMessageUserViewHeight();
  const double g = screen.messageListUserCenterGap();
  const double tb = screen.messageListTableListTopGap() + screen.messageListTableListBottomGap();
  // With an extra of 40 the panel is U + G + T + B + 40 high. Subtracting U + G leaves T + B + 40
  // for the list, so just 40 remain for rows.
  const double panelHeight = c.panelExtra > 0 ? u + g + tb + c.panelExtra : 667;
  layOut(false, panelHeight);
  auto left = enter(pull(c.messages), panelHeight);
  standin::TouchDriver::advance(0.4);
  auto list = left->messageListView();
  ASSERT_TRUE(list);
  // Counts the rows shown, not the messages pulled: twelve pulled messages give ten rows. The
  // newest row's height can stand for the others because the pulled texts differ in nothing but
  // their number.
  const double rows =
      tb + static_cast<double>(list->displayModelArray().size()) * list->getNewestUnreadAndUndisplayCellHeight();
  const double limits[] = {rows, screen.messageListDefaultMaxHeight(), panelHeight - u - g};
  const double expected = limits[static_cast<int>(c.limit)];
  // Proves that the case really exercises the limit it names. Should a changed measure make
  // another limit the smallest, this fails instead of letting the case test something else.
  for (double other : limits) EXPECT_LE(expected, other);
  EXPECT_NEAR(left->getMessageListViewHeight(true), expected, 1e-4);
  tapArrow(*left);
  EXPECT_NEAR(list->frame().height(), expected, 1e-4);
  // Whichever limit applies, the list's lower edge keeps its place above the strip; the limit
  // shortens the list at its top.
  EXPECT_NEAR(list->frame().y() + list->frame().height(), panelHeight - u - g, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Limits, VmrLeftViewHeightTest,
                         ::testing::Values(HeightCase{2, 0, Limit::Rows}, HeightCase{12, 0, Limit::Maximum},
                                           HeightCase{12, 40, Limit::Panel}));

// The locked bar counts the protected messages of the last pull, read as an
// integer: only a positive count shows it (the login has timed out here).
TEST_F(VmrLeftViewTest, OnlyAPositiveProtectedCountShowsTheLockedBar) {
  struct Case {
    const char* stored;
    // "-2" is a number but not a positive one, "abc" holds no number, and "-0" is still zero, so a
    // check for a non-empty text or for a minus sign would not be enough.
    bool bar;
  } cases[] = {{"3", true}, {"-2", false}, {"abc", false}, {"", false}, {"0", false}, {"-0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("selfProtectedMsgSize \"") + c.stored + "\"");
    const auto unread = pull(2);
    VmrGlobalVar::sharedVmrGlobalVar()->setSelfProtectedMsgSize(c.stored);
    auto left = enter(unread);
    auto list = left->messageListView();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->isShowLockedBar(), c.bar);
    // The bar's view is created along with the flag. Both are checked so that neither a flag
    // without a bar nor a leftover bar goes unnoticed.
    EXPECT_EQ(static_cast<bool>(list->msgLockedBar()), c.bar);
    // The screen is left and taken out of the window so that the next case starts without this
    // one's list and bar.
    left->leftviewBackAnimation();
    left->removeFromSuperview();
  }
}

// Shown from the top, the left screen has no guide manager: neither the
// app-centre guide nor the message-list guide plays or is marked shown.
TEST_F(VmrLeftViewTest, ShownFromTheTopNoLeftScreenGuidePlays) {
  // The app centre gets apps to point at, so a guide that does not play cannot be explained by an
  // empty centre.
  ASSERT_TRUE(VmrDatabaseServer::create<VmrAppListDatabaseServer>()->replaceWithItems(
      Json::array({app("a", "appa"), app("b", "appb"), app("c", "appc")})));
  struct Case {
    const char* name;
    bool messageList;
    const char* key;
  } cases[] = {{"app centre", false, VmrGuideAnimationServer::kAppCenterKey},
               {"message list", true, VmrGuideAnimationServer::kMessageKey}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stores the guide as not yet shown. Without this a guide marked earlier would be skipped
    // anyway, and the final check would say nothing about the layout.
    VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(false, c.key);
    layOut(true);
    std::shared_ptr<VmrLeftView> left;
    if (c.messageList) {
      left = enter(pull(2));
      ASSERT_TRUE(left->messageListView());
    } else {
      left = enter(0);
      // The app-centre guide is requested directly, without waiting for the centre's scrolling to
      // end. The message-list case relies on the entry itself.
      left->createAppGuideAnimation();
    }
    standin::TouchDriver::advance(5);
    EXPECT_FALSE(left->guideAnimationManager());
    EXPECT_FALSE(VmrGuideAnimationServer::queryGuideAnimationBroadcastStatusForKey(c.key));
    left->leftviewBackAnimation();
    left->removeFromSuperview();
  }
}

TEST_F(VmrLeftViewTest, OneMessageNeverScrollsAndAnArrowTapOnTheSameFrameOnlyToggles) {
  const auto unread = pull(1);
  auto left = enter(unread);
  standin::TouchDriver::advance(0.4);
  auto list = left->messageListView();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->displayModelArray().size(), 1u);
  // With one row the collapsed and the expanded list have the same frame, which is the condition
  // under which a tap merely flips the button's selected state.
  const Rect frame = list->frame();
  const Rect table = list->messageListTableView()->frame();
  const AffineTransform arrow = arrowTransform(*left);
  for (bool selected : {true, false}) {
    arrowButton(*left)->sendActionsForControlEvents(control_event::kTouchUpInside);
    EXPECT_EQ(arrowButton(*left)->isSelected(), selected);
    // Checked before time is advanced: an animation towards the same frame would be invisible in
    // the frames but would show up here as a key on the layer.
    EXPECT_TRUE(list->layer().animationKeys().empty());
    standin::TouchDriver::advance(0.35);
    EXPECT_EQ(list->frame(), frame);
    EXPECT_EQ(list->messageListTableView()->frame(), table);
    EXPECT_EQ(arrowTransform(*left), arrow);
    EXPECT_FALSE(list->messageListTableView()->isScrollEnabled());
  }
}

TEST_F(VmrLeftViewTest, EnteringWithoutMessagesAsksForTheAppCentresGuideWhenItsScrollEnds) {
  ASSERT_TRUE(VmrDatabaseServer::create<VmrAppListDatabaseServer>()->replaceWithItems(
      Json::array({app("a", "appa"), app("b", "appb"), app("c", "appc"), app("d", "appd"), app("e", "appe"),
                   app("f", "appf"), app("g", "appg"), app("h", "apph")})));
  // Logging is switched on before the capture, because the request for the guide is observed
  // through its log line, which says that scrolling ended and the download centre's guide is being
  // tried.
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  platform::log::Capture log;
  const char* asked = "滚动结束，尝试播放下载中心引导动画";
  auto left = VmrLeftView::initWithFrame(Rect(0, 0, 375, 667));
  window->addSubview(left);
  auto centre = left->downloadCenterView();
  centre->setContentOffset(Point{0, 40});  // scrolled away from its resting offset
  VmrGlobalVar::sharedVmrGlobalVar()->setMsgCount(0);
  left->leftViewEnterAnimation();
  // The eight apps are there before any time passes, whereas the guide is requested after the
  // scrolling animation has ended.
  EXPECT_EQ(centre->appViewArray().size(), 8u);  // refreshed at once
  EXPECT_FALSE(log.contains(asked));
  standin::TouchDriver::advance(1);
  // The resting offset shows the end of the content. Content of 500 in a frame of 300 rests at
  // 200; content of 250 would give -50, which is raised to 0.
  EXPECT_EQ(centre->contentOffset().y, std::max(0.0, centre->contentSize().height - centre->frame().height()));
  EXPECT_TRUE(log.contains(asked));
  // Asked once: a later scrolling animation runs nothing.
  const auto lines = std::count_if(log.lines().begin(), log.lines().end(),
                                   [&](const std::string& line) { return line.find(asked) != std::string::npos; });
  // The animated scroll ends in the same delegate callback as the first one. An unchanged number
  // of log lines shows that the pending action was dropped after it ran.
  centre->setContentOffset(Point{0, 0}, true);
  standin::TouchDriver::advance(1);
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [&](const std::string& line) { return line.find(asked) != std::string::npos; }),
            lines);
  EXPECT_FALSE(left->messageListView());
}

TEST_F(VmrLeftViewTest, LeavingWhileFoldedRemovesTheListAndTheFoldButton) {
  const auto unread = pull(2);
  auto left = enter(unread);
  standin::TouchDriver::advance(0.4);
  // A folded list is still a subview, hidden behind the strip, with a separate unfold button above
  // it. Leaving has to remove both, or the button would remain without a list to unfold.
  left->foldMessageListAnimation();
  standin::TouchDriver::advance(0.6);
  ASSERT_TRUE(left->viewWithTag(VmrLeftView::kFoldButtonTag));
  left->leftviewBackAnimation();
  EXPECT_FALSE(left->viewWithTag(VmrLeftView::kFoldButtonTag));
  EXPECT_FALSE(left->viewWithTag(VmrLeftView::kMessageListTag));
  EXPECT_FALSE(left->messageListView());
  EXPECT_FALSE(left->isShowList());
}

TEST_F(VmrLeftViewTest, ACountWithoutStoredMessagesStillOpensAnEmptyListAndClearsTheCount) {
  // No messages are pulled, so the count of 3 has nothing behind it. The entry follows the count
  // and opens the list, whose height is the two table gaps with no row between them.
  auto left = enter(3);
  auto list = left->messageListView();
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->displayModelArray().empty());
  const auto& screen = *VmrScreenAdaptation::sharedVmrScreenAdaptation();
  EXPECT_NEAR(list->frame().height(), screen.messageListTableListTopGap() + screen.messageListTableListBottomGap(), 1e-4);
  // The reveal runs for an empty list too, and its end clears the count; otherwise the next entry
  // would open an empty list again.
  standin::TouchDriver::advance(0.4);
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->msgCount(), 0);
  const Rect frame = list->frame();
  arrowButton(*left)->sendActionsForControlEvents(control_event::kTouchUpInside);
  EXPECT_FALSE(arrowButton(*left)->isSelected());  // nothing to expand: the tap does nothing
  EXPECT_EQ(list->frame(), frame);
}

TEST_F(VmrLeftViewTest, TheTouchAreaLiesAtThePanelsOuterEdgeOrCoversTheMaskedPanel) {
  // One pull serves the three cases: no time is advanced, so no reveal ends and the messages stay
  // undisplayed for the next entry.
  const auto unread = pull(2);
  struct Case {
    bool fromTop, fullScreenMask;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fromTop << c.fullScreenMask);
    auto info = std::make_shared<VmrViewInfo>();
    info->isFromTop = c.fromTop;
    info->isFullScreenMask = c.fullScreenMask;
    info->viewframe = Rect(0, 0, 375, 600);
    VmrGlobalVar::sharedVmrGlobalVar()->setViewInfo(info);
    auto left = enter(unread, 600);
    const auto& screen = *VmrScreenAdaptation::sharedVmrScreenAdaptation();
    const double h = left->messageListView()->frame().height() + VmrLeftView::getMessageUserViewHeight() +
                     screen.messageListUserCenterGap() + left->downloadCenterView()->getDownloadCenterHeight();
    // A full-screen mask takes the whole panel whatever the list's height. Otherwise, with h = 400
    // in a panel of 600, the area starts at 0 when shown from the top and at 600 - 400 = 200 when
    // shown from the bottom.
    const Rect expected = c.fullScreenMask ? Rect(0, 0, 375, 600) : c.fromTop ? Rect(0, 0, 375, h) : Rect(0, 600 - h, 375, h);
    expectNear(left->leftViewVisibleViewFrame(), expected);
    left->removeFromSuperview();
  }
}

TEST_F(VmrLeftViewTest, TheStripCarriesThePersonalCentreHeader) {
  auto left = VmrLeftView::initWithFrame(Rect(0, 0, 375, 667));
  auto header = left->msgCenterInfoView();
  ASSERT_TRUE(header);
  EXPECT_EQ(header->superview(), left->msgCenterInfoBGView());
  // The header is a child of the strip, so its frame is compared with the strip's bounds and not
  // with the strip's frame, which is offset within the screen.
  EXPECT_EQ(header->frame(), left->msgCenterInfoBGView()->bounds());
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->msgCenterInformationView(), header);
}

TEST_F(VmrLeftViewTest, TheAppCentreFollowsTheScreenAndTheInstalledApps) {
  ASSERT_TRUE(VmrDatabaseServer::create<VmrAppListDatabaseServer>()->replaceWithItems(
      Json::array({app("a", "appa"), app("b", "appb"), app("c", "appc"), app("d", "appd")})));
  auto left = VmrLeftView::initWithFrame(Rect(0, 0, 375, 667));
  window->addSubview(left);
  auto centre = left->downloadCenterView();
  ASSERT_TRUE(centre);
  // Behind the strip, the left screen its scroll delegate.
  const auto& views = left->subviews();
  // Earlier subviews are drawn behind later ones. A centre missing from the list would be found at
  // end() and fail the comparison as well.
  EXPECT_LT(std::find(views.begin(), views.end(), centre), std::find(views.begin(), views.end(), left->msgCenterInfoBGView()));
  // The cast is needed because the delegate is the view's second base class, whose address inside
  // the object differs from that of the first.
  EXPECT_EQ(centre->delegate().get(), static_cast<platform::ui::ScrollViewDelegate*>(left.get()));

  // No new messages: the centre is refreshed; the touch area is the strip, the gap and the centre.
  auto unreadless = enter(0);
  EXPECT_FALSE(unreadless->messageListView());
  EXPECT_FALSE(unreadless->isShowList());
  unreadless->removeFromSuperview();
  VmrGlobalVar::sharedVmrGlobalVar()->setMsgCount(0);
  left->leftViewEnterAnimation();
  standin::TouchDriver::advance(1);
  EXPECT_EQ(centre->appViewArray().size(), 4u);
  const auto& screen = *VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double h = VmrLeftView::getMessageUserViewHeight() + screen.messageListUserCenterGap() +
                   centre->getDownloadCenterHeight();
  expectNear(left->leftViewVisibleViewFrame(), Rect(0, 667 - h, 375, h));

  // After the first entry an activation with a newly installed app asks the centre to redraw.
  int renewals = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserverForName(
      VmrAppListManager::kGetAppListNotification, nullptr, [&](const platform::Notification&) { ++renewals; });
  auto& center = platform::NotificationCenter::defaultCenter();
  center.post(platform::ui::kApplicationDidBecomeActiveNotification);
  // The first activation may post a notification because there is no earlier result to compare
  // with, so its count becomes the baseline. The second must add nothing.
  const int settled = renewals;  // the first split
  center.post(platform::ui::kApplicationDidBecomeActiveNotification);
  EXPECT_EQ(renewals, settled);
  // The scheme matches app "b" in the stored list, so the set of installed apps changes and the
  // next activation posts exactly one more notification.
  platform::ui::Application::shared().addInstalledURLScheme("appb");
  center.post(platform::ui::kApplicationDidBecomeActiveNotification);
  EXPECT_EQ(renewals, settled + 1);

  // New messages push the centre under its cover; leaving brings it back.
  const auto unread = pull(3);
  // The same screen is entered a second time, now with messages, so the centre's way under the
  // cover starts from the refreshed state of the first entry.
  VmrGlobalVar::sharedVmrGlobalVar()->setMsgCount(static_cast<int>(unread));
  left->leftViewEnterAnimation();
  standin::TouchDriver::advance(1);
  EXPECT_TRUE(centre->isUnderCover());
  left->leftviewBackAnimation();
  EXPECT_FALSE(centre->isUnderCover());
  EXPECT_FALSE(left->messageListView());
}

TEST_F(VmrLeftViewTest, TheHeaderStripLiesAlongThePanelsOuterEdge) {
  struct Case {
    bool fromTop;
    // Used as a factor: in a screen 600 high with a strip of 50, 1 gives y = 550 and 0 gives y =
    // 0.
    double y;  // in units of the left screen's height less the strip's
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    auto info = std::make_shared<VmrViewInfo>();
    info->isFromTop = c.fromTop;
    VmrGlobalVar::sharedVmrGlobalVar()->setViewInfo(info);
    auto left = VmrLeftView::initWithFrame(Rect(0, 0, 375, 600));
    const double u = VmrLeftView::getMessageUserViewHeight();
    // A strip of zero height would make the expected frame trivial, so the measure is checked
    // first.
    ASSERT_GT(u, 0);
    EXPECT_EQ(left->msgCenterInfoBGView()->frame(),
              Rect(0, c.y * (600 - u), VmrScreenAdaptation::sharedVmrScreenAdaptation()->userCenterWidth(), u))
        << c.fromTop;
  }
}

}  // namespace
