/*
 * Drives the shared Application through launch, background, URL opening and status bar taps by its
 * simulate calls, and checks what reaches the delegate, the notification centre and the views.
 * AppLog and the notification observers write to the same vector, so one comparison shows how the
 * two channels interleave. Screen, Device and Pasteboard are shared objects as well, and the tests
 * expect them in their initial state. URLs to the application itself and scrolling take effect
 * through the main RunLoop, which has to run before the result is read.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class AppLog : public ApplicationDelegate {
 public:
  // Not owned: the vector belongs to the test and has to outlive the callbacks that write to it.
  std::vector<std::string>* log;
  // Holds the last URL handed to the delegate, so a later one overwrites it.
  std::string opened;
  explicit AppLog(std::vector<std::string>* l) : log(l) {}
  std::optional<bool> didFinishLaunchingWithOptions(Application&, const Json&) override {
    log->push_back("didFinishLaunching");
    // This answer becomes the result of simulateLaunch().
    return true;
  }
  void applicationDidBecomeActive(Application&) override { log->push_back("didBecomeActive"); }
  void applicationWillResignActive(Application&) override { log->push_back("willResignActive"); }
  void applicationDidEnterBackground(Application&) override { log->push_back("didEnterBackground"); }
  void applicationWillEnterForeground(Application&) override { log->push_back("willEnterForeground"); }
  std::optional<bool> handleOpenURL(Application&, const std::string& url) override {
    opened = url;
    return true;
  }
};

class ApplicationTest : public platform::testing::PlatformTest {};

TEST_F(ApplicationTest, LifecycleReachesTheDelegateAndTheNotificationCentre) {
  std::vector<std::string> log;
  auto& app = Application::shared();
  app.setDelegate(std::make_shared<AppLog>(&log));
  std::vector<std::shared_ptr<NotificationCenter::Token>> tokens;
  for (const char* name : {kApplicationDidFinishLaunchingNotification, kApplicationDidBecomeActiveNotification,
                           kApplicationWillResignActiveNotification, kApplicationDidEnterBackgroundNotification,
                           kApplicationWillEnterForegroundNotification}) {
    // Observes just what this application object sends, and logs the notification's name beside
    // the delegate's entries.
    tokens.push_back(NotificationCenter::defaultCenter().addObserverForName(
        name, &app, [&log](const Notification& n) { log.push_back(n.name); }));
  }
  EXPECT_TRUE(app.simulateLaunch());
  EXPECT_EQ(app.applicationState(), Application::State::Active);
  // An active application resigns active before it enters the background, so this one call gives
  // two delegate callbacks. The way back gives two as well. For each change the delegate is told
  // first and the notification follows.
  app.simulateEnterBackground();
  EXPECT_EQ(app.applicationState(), Application::State::Background);
  app.simulateEnterForeground();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "didFinishLaunching", kApplicationDidFinishLaunchingNotification, "didBecomeActive",
                     kApplicationDidBecomeActiveNotification, "willResignActive", kApplicationWillResignActiveNotification,
                     "didEnterBackground", kApplicationDidEnterBackgroundNotification, "willEnterForeground",
                     kApplicationWillEnterForegroundNotification, "didBecomeActive",
                     kApplicationDidBecomeActiveNotification}));
}

TEST_F(ApplicationTest, OpenURLAgainstTheInstalledSchemes) {
  std::vector<std::string> log;
  auto delegate = std::make_shared<AppLog>(&log);
  auto& app = Application::shared();
  app.setDelegate(delegate);
  // Web addresses open without registration; another scheme has to be installed first.
  EXPECT_TRUE(app.canOpenURL("https://example.com"));
  EXPECT_FALSE(app.canOpenURL("weixin://app"));
  EXPECT_FALSE(app.openURL("weixin://app"));
  app.addInstalledURLScheme("WeiXin");
  EXPECT_TRUE(app.openURL("weixin://app"));
  EXPECT_FALSE(app.canOpenURL("not a url"));
  // A URL with one of the application's own schemes comes back to its delegate's handleOpenURL,
  // once the loop has run.
  app.setOwnURLSchemes({"agentapp"});
  EXPECT_TRUE(app.openURL("agentapp://home"));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(delegate->opened, "agentapp://home");
  EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"weixin://app", "agentapp://home"}));
}

TEST_F(ApplicationTest, BadgeStatusBarPasteboardAndOrientation) {
  std::vector<std::string> log;
  auto& app = Application::shared();
  app.setDelegate(std::make_shared<AppLog>(&log));
  app.setApplicationIconBadgeNumber(5);
  EXPECT_EQ(app.applicationIconBadgeNumber(), 5);
  EXPECT_EQ(app.statusBarFrame(), Rect(0, 0, 375, 20));
  app.setStatusBarHidden(true);  // ignored with controller-based appearance
  EXPECT_FALSE(app.isStatusBarHidden());
  // While view controllers decide about the status bar, the application's own setter has no
  // effect. Turning that off lets the same call work.
  app.setViewControllerBasedStatusBarAppearance(false);
  app.setStatusBarHidden(true);
  EXPECT_TRUE(app.isStatusBarHidden());
  // Read with the status bar hidden: the frame starts at y = 0 and none of the bar's 20 points are
  // taken off.
  EXPECT_EQ(Screen::mainScreen().applicationFrame(), Rect(0, 0, 375, 667));
  Screen::mainScreen().setBrightness(2);
  // Values above the range are cut to its upper end, so 2 becomes 1.
  EXPECT_EQ(Screen::mainScreen().brightness(), 1);
  Pasteboard::generalPasteboard().setString("保单");
  EXPECT_EQ(Pasteboard::generalPasteboard().string(), "保单");
  // The count goes up with the one write above; reading the string does not change it.
  EXPECT_EQ(Pasteboard::generalPasteboard().changeCount(), 1);

  int turned = 0;
  auto token = NotificationCenter::defaultCenter().addObserverForName(kDeviceOrientationDidChangeNotification, nullptr,
                                                                      [&](const Notification&) { ++turned; });
  Device::currentDevice().simulateOrientation(DeviceOrientation::LandscapeLeft);
  // Repeating the present orientation is no change, so no second notification goes out.
  Device::currentDevice().simulateOrientation(DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(turned, 1);
}

class TopDelegate : public ScrollViewDelegate {
 public:
  int toTop = 0;
  void scrollViewDidScrollToTop(ScrollView&) override { ++toTop; }
};

TEST_F(ApplicationTest, StatusBarTapScrollsTheOnlyScrollViewToTop) {
  auto window = Window::create();
  window->makeKeyAndVisible();
  auto a = ScrollView::initWithFrame(Rect(0, 0, 375, 300));
  a->setContentSize({375, 2000});
  // Well inside the range, which ends at 2000 - 300 = 1700, so the offset is kept as given.
  a->setContentOffset({0, 500});
  auto d = std::make_shared<TopDelegate>();
  a->setDelegate(d);
  window->addSubview(a);
  Application::shared().simulateStatusBarTap();
  // Gives the scroll to the top time to finish before the offset and the delegate's count are
  // read.
  RunLoop::main().advance(1);
  EXPECT_EQ(a->contentOffset().y, 0);
  EXPECT_EQ(d->toTop, 1);
  // Two candidates: nothing moves.
  auto b = ScrollView::initWithFrame(Rect(0, 300, 375, 300));
  // The second scroll view has no content size or delegate, yet being in the window is enough to
  // make the target ambiguous.
  window->addSubview(b);
  // The first tap left the offset at 0, so it is moved away again; otherwise an unwanted scroll to
  // the top would go unnoticed.
  a->setContentOffset({0, 500});
  Application::shared().simulateStatusBarTap();
  RunLoop::main().advance(1);
  EXPECT_EQ(a->contentOffset().y, 500);
}

}  // namespace
}  // namespace platform::ui
