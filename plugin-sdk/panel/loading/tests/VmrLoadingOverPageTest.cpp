// The shared loading view over a plug-in page opened in the real web
// container, on a local route that holds the page until the test releases
// it: finishing in each state, the countdown, the close paths, the time-out
// bar (also from a route that never answers), the page's close button, and
// the container's own content views.
#include <gtest/gtest.h>

#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "standin/user/TouchDriver.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"
#include "plugin-sdk/panel/loading/VmrLoadingLayout.h"
#include "plugin-sdk/panel/loading/VmrScoreCircleView.h"
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "standin/plugin-page/VmrContainerHarness.h"

namespace {

using namespace platform::ui;
using platform::AnalyticsClient;
using platform::RunLoop;

// Records the host's callbacks in one list, so a test can check their order as well as their
// presence.
class Host : public OnVelmoraUIChangeDelegate {
 public:
  void onLoadingGameViewCloseButtonClicked() override { calls.push_back("loading close"); }
  void onClosePluginView() override { calls.push_back("page closed"); }
  std::vector<std::string> calls;
};

// Fixture with a real web container and a local server. Page loads are awaited with waitFor, while
// the view's own timing is driven by advancing the run loop, so a test decides at which moment of
// the game the page arrives.
class VmrLoadingOverPageTest : public vmr::testing::VmrServerTest {
 protected:
  static constexpr const char* kPath = "/loading/page.html";

  void SetUp() override {
    VmrServerTest::SetUp();
    // The services, the container and the plug-in center are installed before any page opens,
    // since open() goes through them.
    VmrPanelServices::install();
    VmrWebContainer::installDefaults();
    VmrPluginCenter::install();
    host = std::make_shared<Host>();
    VelmoraLib::share()->setDelegate(host);
    window = Window::create();
    hostController = ViewController::create();
    window->setRootViewController(hostController);
    window->makeKeyAndVisible();
    state()->setSuperController(hostController);
    touches = std::make_unique<standin::TouchDriver>(window);
  }
  void TearDown() override {
    // Clears the shared view before the window goes, then drains what both steps queued while the
    // server fixture is still alive.
    VmrLoadingGameView::clearLoadingGameObjects();
    window->setHidden(true);
    RunLoop::main().runUntilIdle();
    VmrServerTest::TearDown();
  }
  static std::shared_ptr<VmrGlobalVar> state() { return VmrGlobalVar::sharedVmrGlobalVar(); }
  // Empty once the view is removed. A test that inspects the view after that takes its own pointer
  // beforehand.
  static std::shared_ptr<VmrLoadingGameView> shared() { return state()->loadingGameView(); }

  // Opens the page, whose reply waits at `gate`; the shared view comes with the page's first load.
  void open(const std::string& gate = "page") {
    // Remembered for release(). Tests that open more than one page give each its own gate name, so
    // a request left waiting from one page is not counted for the next.
    gate_ = gate;
    auto reply = standin::Reply::text(standin::VmrContainerHarness::pageHtml(""));
    reply.contentType = "text/html; charset=utf-8";
    reply.gate = gate;
    server->route(kPath, reply);
    auto item = std::make_shared<VmrPluginListItem>();
    item->pluginUid = "loading";
    item->h5Cacheable = "N";
    item->h5BaseUrl = server->baseUrl() + "/loading";
    item->url = server->url(kPath);
    // Taken before the page opens, so the times given to at() include the transition.
    opened = RunLoop::main().now();
    VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(item, hostController, false);
    controller = state()->webViewController();
    ASSERT_TRUE(controller);
    RunLoop::main().advance(ViewController::kTransitionDuration);
    ASSERT_TRUE(shared());
    // Exactly one waiting request shows that the load has reached the server and is held there;
    // only then does the test control when the page finishes.
    ASSERT_TRUE(waitFor([&] { return server->waitingAt(gate) == 1; }));
  }
  // Lets the page come; true once it finished loading.
  bool release() {
    // Waits in two steps: first until the load has ended and nothing waits at the gate, then until
    // the page's script answers that its recorded object exists. False if either wait fails.
    server->openGate(gate_);
    return waitFor([&] { return !controller->hybidWebView()->loading() && !server->waitingAt(gate_); }) &&
           waitFor([&] { return controller->hybidWebView()->stringByEvaluatingJavaScriptFromString(
                                    "typeof recorded") == "object"; });
  }
  void at(double secondsAfterOpening) { RunLoop::main().advance(opened + secondsAfterOpening - RunLoop::main().now()); }
  void tap(Point point) { touches->touchUp(touches->touchDown(point)); }
  // A tap on the loading view away from its close button.
  void tapSheet() { tap({20, window->bounds().height() - 40}); }
  // The first tap enters the game and the second, 0.1 s later, shoots, so the user counts as
  // playing. By 6.8 s the entry animation is over.
  void play() {
    at(6.1);
    tapSheet();
    at(6.2);
    tapSheet();
    at(6.8);
    ASSERT_EQ(shared()->loadingState(), VmrLoadingState::Game);
  }
  bool pageClosed() {
    // Both conditions are needed: the global state has let go of the controller, and the
    // controller is no longer presented.
    return waitFor([&] { return !state()->webViewController() && !controller->presentingViewController(); });
  }
  static size_t labelled(const std::string& label) {
    size_t count = 0;
    // Adds the comparison itself, 1 for a match and 0 otherwise.
    for (const auto& event : AnalyticsClient::shared().events())
      count += event.name == VmrLoadingGameView::kEvent && event.label == label;
    return count;
  }
  // Looks only at direct subviews and takes a button with a black background for a time-out bar.
  static size_t timeoutBars(const View& view) {
    size_t count = 0;
    for (const auto& subview : view.subviews())
      if (auto button = viewCast<Button>(subview); button && button->backgroundColor() == Color::black()) ++count;
    return count;
  }

  std::shared_ptr<Host> host;
  std::shared_ptr<Window> window;
  std::shared_ptr<ViewController> hostController;
  std::shared_ptr<VmrWebViewController> controller;
  std::unique_ptr<standin::TouchDriver> touches;
  std::string gate_;
  double opened = 0;
};

// Outside the game a finished page removes the view at once, without a countdown. Each case opens
// its own page, releases it at the given time and closes it before the next.
TEST_F(VmrLoadingOverPageTest, ThePageFinishingInEachState) {
  struct Case {
    const char* name;
    double finishAt;
    bool play;
    VmrLoadingState stateAtFinish;
  } cases[] = {
      {"within 5 s", 4.0, false, VmrLoadingState::Spinner},
      {"in the guide", 6.5, false, VmrLoadingState::Guide},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.name);
    // Held here because shared() is empty after the release, while the checks go on to show that
    // the removed view has stopped.
    auto view = shared();
    EXPECT_EQ(view->superview(), controller->hybidWebView());
    EXPECT_EQ(view->pluginId(), "loading");
    EXPECT_TRUE(controller->closeBTN()->isHidden());
    at(c.finishAt);
    EXPECT_EQ(view->loadingState(), c.stateAtFinish);
    ASSERT_TRUE(release());
    EXPECT_FALSE(shared()) << "gone at once";
    EXPECT_FALSE(view->superview());
    EXPECT_FALSE(view->displayLink()) << "nothing runs on";
    // For the first case this is 14 s after opening, far past the 5 s at which a running view
    // would have begun its guide.
    at(c.finishAt + 10);
    EXPECT_EQ(view->loadingState(), c.stateAtFinish) << "no guide after the page";
    EXPECT_TRUE(view->balls().empty());
    controller->navigateCloseActionWithType(VmrCloseType::Close);
    ASSERT_TRUE(pageClosed());
  }
}

// During the game the view outlives the page: the bar slides in, counts from 3 to 0 and removes
// the view 4 s after it is in place.
TEST_F(VmrLoadingOverPageTest, APageFinishedDuringTheGameCountsDownFromThree) {
  open();
  play();
  ASSERT_TRUE(release());
  auto view = shared();
  ASSERT_TRUE(view) << "the countdown first";
  auto bar = view->loadingCompleteLabel();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->text(), "Loading完成 3");
  EXPECT_EQ(labelled("Loading倒计时展示"), 1u);
  // The release takes a varying time, so the countdown is measured from the moment the page was
  // seen to finish.
  const double finished = RunLoop::main().now() - opened;
  VmrLoadingGameView::hideLoadingGameView();
  EXPECT_EQ(shared(), view) << "a second hide does nothing";

  // Half a second covers the slide; the count starts after it. The bar rests at 69 in a
  // full-height view and at 49 in one that starts below the status bar.
  at(finished + 0.5);
  EXPECT_EQ(bar->frame().y(), 69 - VmrLoadingLayout::statusGap(view->frame().height())) << "slid in under the top gap";
  std::vector<std::string> texts;
  for (int second = 1; second <= 3; ++second) {
    // Reads just after each tick: 1.51 s after the finish shows 2, 2.51 s shows 1 and 3.51 s shows
    // 0.
    at(finished + 0.5 + second + 0.01);
    texts.push_back(bar->text());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Loading完成 2", "Loading完成 1", "Loading完成 0"}));
  // The 0 stays up for a further second. 3.99 and 4.01 enclose the removal, about 4.5 s after the
  // page finished.
  at(finished + 0.5 + 3.99);
  EXPECT_TRUE(shared());
  at(finished + 0.5 + 4.01);
  EXPECT_FALSE(shared()) << "4 s after the bar slid in";
  EXPECT_EQ(labelled("游戏时长"), 1u);
  EXPECT_FALSE(controller->closeBTN()->isHidden());
}

TEST_F(VmrLoadingOverPageTest, ATapOnTheCountdownClosesAtOnce) {
  open();
  play();
  ASSERT_TRUE(release());
  auto bar = shared()->loadingCompleteLabel();
  // Longer than the half-second slide, so the bar is at rest when its position is taken.
  RunLoop::main().advance(0.6);
  // The touch driver works in window coordinates, so the bar's bounds are converted to them before
  // its middle is tapped.
  const Rect onWindow = bar->convertRectToView(bar->bounds(), nullptr);
  // play() has already fired a shot, so the count is compared with its value before the tap and
  // not with zero.
  const int shots = static_cast<int>(labelled("游戏点击"));
  tap({onWindow.midX(), onWindow.midY()});
  EXPECT_FALSE(shared());
  EXPECT_EQ(labelled("Loading倒计时点击"), 1u);
  EXPECT_EQ(static_cast<int>(labelled("游戏点击")), shots) << "the tap on the bar shoots nothing";
}

// Shows that the same button closes the page from the spinner but only leaves the game when one is
// running.
TEST_F(VmrLoadingOverPageTest, CloseActionsByState) {
  // In the spinner the page closes, the host told first.
  open("spinner");
  at(1);
  shared()->closeButton()->sendActionsForControlEvents(control_event::kTouchUpInside);
  ASSERT_TRUE(pageClosed());
  EXPECT_FALSE(shared());
  EXPECT_EQ(host->calls, (std::vector<std::string>{"loading close", "page closed"}));

  // In the game the view goes back to the spinner and waits for the page; once it came, the view goes.
  host->calls.clear();
  open("game");
  play();
  auto view = shared();
  view->closeButton()->sendActionsForControlEvents(control_event::kTouchUpInside);
  EXPECT_EQ(view->loadingState(), VmrLoadingState::Spinner);
  EXPECT_EQ(shared(), view);
  // Leaving the game is the view's own matter: the host hears nothing and the page stays open.
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(labelled("游戏关闭按钮"), 1u);
  // The view is back in its spinner state, so the finished page removes it directly, with no
  // countdown.
  ASSERT_TRUE(release());
  EXPECT_FALSE(shared());
}

// The time-out bar takes precedence over the game: although the state is Game, the close button
// closes the page, and no event for leaving the game is recorded.
TEST_F(VmrLoadingOverPageTest, WhileTheTimeoutBarShowsCloseClosesThePage) {
  open();
  play();
  VmrLoadingGameView::showNetworkTimeoutFloatView();
  auto view = shared();
  ASSERT_TRUE(view->networkTimeoutButton());
  EXPECT_TRUE(view->exisitNetworkTimeoutButton());
  // Reports the time-out again while the bar is up; the count of black buttons must stay at one.
  VmrLoadingGameView::showNetworkTimeoutFloatView();
  EXPECT_EQ(timeoutBars(*view), 1u) << "a second report adds no bar";
  view->closeButton()->sendActionsForControlEvents(control_event::kTouchUpInside);
  ASSERT_TRUE(pageClosed());
  EXPECT_EQ(labelled("游戏关闭按钮"), 0u);
}

TEST_F(VmrLoadingOverPageTest, ARouteThatNeverAnswersShowsTheRetryBarWhoseTapReloadsWithTheSameView) {
  open("never");
  auto view = shared();
  // The container's 10-second time-out, in real time.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return view->networkTimeoutButton() != nullptr; }, 20));
  auto bar = view->networkTimeoutButton();
  EXPECT_EQ(bar->attributedTitleForState(control_state::kNormal)->string(), VmrLoadingGameView::kTimeoutTitle);
  RunLoop::main().advance(0.5);
  EXPECT_EQ(bar->frame().y(), 69 - VmrLoadingLayout::statusGap(view->frame().height()));

  // Opened before the bar is tapped, so that the reply to the reload is not held back like the
  // first one.
  server->openGate("never");
  bar->sendActionsForControlEvents(control_event::kTouchUpInside);
  EXPECT_FALSE(view->networkTimeoutButton());
  EXPECT_FALSE(bar->superview());
  EXPECT_EQ(shared(), view) << "the reload finds the view in place";
  ASSERT_TRUE(waitFor([&] { return !shared(); }));
  // One request for the load that timed out and one for the reload. The view is the same object
  // throughout and goes only when the second load finishes.
  EXPECT_EQ(server->requestsTo(kPath).size(), 2u);
}

TEST_F(VmrLoadingOverPageTest, RemovalGivesThePageItsCloseButtonBackUnlessThePageHidIt) {
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    open(hidden ? "hidden" : "shown");
    // Set while the loading view still covers the page. The button is hidden either way until
    // removal, and only then does this value decide whether it comes back.
    controller->setIsHiddenWebCloseButton(hidden);
    EXPECT_TRUE(controller->closeBTN()->isHidden()) << "under the loading view";
    ASSERT_TRUE(release());
    EXPECT_EQ(controller->closeBTN()->isHidden(), hidden);
    controller->navigateCloseActionWithType(VmrCloseType::Close);
    ASSERT_TRUE(pageClosed());
  }
}

TEST_F(VmrLoadingOverPageTest, AContentViewWithoutTheGameStaysASpinnerAndItsCloseClosesThePage) {
  open();
  // Lets the page finish first, so the shared view is gone and the view examined below is the
  // container's own.
  ASSERT_TRUE(release());
  controller->showLoadingViewWithContent("请稍候", false);
  // The cast gives access to the game view's members; it is null if the container shows another
  // kind of view.
  auto view = std::dynamic_pointer_cast<VmrLoadingGameView>(controller->loadingView());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->contentTipsLabel()->text(), "请稍候");
  EXPECT_FALSE(view->scoreCircleView()) << "no disc";
  EXPECT_FALSE(view->loadingLabel());
  // Well beyond the 5 s after which a view with the game would start its guide.
  RunLoop::main().advance(8);
  EXPECT_EQ(view->loadingState(), VmrLoadingState::Spinner);
  EXPECT_TRUE(view->balls().empty());
  // The class operation works on the shared view, and none exists now, so the content view must
  // stay attached.
  VmrLoadingGameView::hideLoadingGameView();
  EXPECT_TRUE(view->superview()) << "the class operations never reach content views";

  view->closeButton()->sendActionsForControlEvents(control_event::kTouchUpInside);
  EXPECT_FALSE(view->superview());
  EXPECT_FALSE(view->displayLink());
  EXPECT_FALSE(controller->loadingView());
  ASSERT_TRUE(pageClosed());
}

// With the game allowed, closing during the guide leads back to the spinner and keeps the page,
// unlike the content view without the game, whose close button closes the page.
TEST_F(VmrLoadingOverPageTest, AContentViewWithTheGameGoesBackToItsSpinnerOnClose) {
  open();
  ASSERT_TRUE(release());
  controller->showLoadingViewWithContent("请稍候", true);
  auto view = std::dynamic_pointer_cast<VmrLoadingGameView>(controller->loadingView());
  ASSERT_TRUE(view->scoreCircleView());
  RunLoop::main().advance(6.5);
  EXPECT_EQ(view->loadingState(), VmrLoadingState::Guide);
  EXPECT_FALSE(view->contentTipsLabel()) << "the tip goes with the guide";
  view->closeButton()->sendActionsForControlEvents(control_event::kTouchUpInside);
  EXPECT_EQ(view->loadingState(), VmrLoadingState::Spinner);
  EXPECT_EQ(controller->loadingView(), view) << "the page stays";
  // The container removes its content view through its own call, since the class-level hide does
  // not reach it.
  controller->hiddenLoadingView();
  EXPECT_FALSE(view->superview());
}

}  // namespace
