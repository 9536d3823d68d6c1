/*
 * Drives the local notification scheduler through the simulated application, with a run loop whose
 * time moves only when a test calls advance(). A notification goes from at() into the scheduler,
 * waits there until its fire date has passed, and ends up in the Receiver, where bodies() shows
 * what arrived and in which order. Calling reloadFromDisk() stands for ending and restarting the
 * application: what is seen after it has come through the scheduler's file. Waiting times are
 * picked just before and just after a fire date, so a change in timing shows up as a failed
 * expectation.
 */
#include "platform/device/LocalNotificationScheduler.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Sandbox.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

class Receiver : public ui::ApplicationDelegate {
 public:
  // Kept in order of arrival, which the tests rely on when they compare bodies() with a list.
  std::vector<ui::LocalNotification> received;
  void didReceiveLocalNotification(ui::Application&, const ui::LocalNotification& n) override { received.push_back(n); }
};

class LocalNotificationSchedulerTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The fixture's own pointer keeps the receiver alive for the whole test, and the delegate is
    // in place before the launch is simulated.
    receiver_ = std::make_shared<Receiver>();
    ui::Application::shared().setDelegate(receiver_);
    ui::Application::shared().simulateLaunch();
  }
  static std::shared_ptr<LocalNotificationScheduler> scheduler() { return LocalNotificationScheduler::shared(); }
  // The fire date is fixed when at() runs, not when the notification is scheduled, so any
  // advance() between the two shortens the wait.
  static ui::LocalNotification at(double secondsFromNow, const std::string& body) {
    ui::LocalNotification n;
    n.fireDate = clock::wallNow() + secondsFromNow;
    n.alertBody = body;
    return n;
  }
  std::vector<std::string> bodies() const {
    std::vector<std::string> out;
    for (const auto& n : receiver_->received) out.push_back(n.alertBody);
    return out;
  }
  std::shared_ptr<Receiver> receiver_;
};

TEST_F(LocalNotificationSchedulerTest, ListsFiresAndCancels) {
  auto first = scheduler()->scheduleLocalNotification(at(60, "first"));
  auto second = scheduler()->scheduleLocalNotification(at(120, "second"));
  EXPECT_NE(first.identifier, second.identifier);
  ASSERT_EQ(scheduler()->scheduledLocalNotifications().size(), 2u);
  EXPECT_EQ(scheduler()->scheduledLocalNotifications()[0].alertBody, "first");

  // One second short of the first fire date. The next step reaches 61, past 60 but well before the
  // second one at 120.
  RunLoop::main().advance(59);
  EXPECT_TRUE(receiver_->received.empty());
  RunLoop::main().advance(2);
  EXPECT_EQ(bodies(), std::vector<std::string>{"first"});
  // A notification without a repeat leaves the list once it has fired, so only the second is left.
  ASSERT_EQ(scheduler()->scheduledLocalNotifications().size(), 1u);

  scheduler()->cancelLocalNotification(second.identifier);
  EXPECT_TRUE(scheduler()->scheduledLocalNotifications().empty());
  // Goes on to 661, far beyond 120, to show that the cancelled one is really gone and not merely
  // unlisted.
  RunLoop::main().advance(600);
  EXPECT_EQ(bodies(), std::vector<std::string>{"first"});

  scheduler()->scheduleLocalNotification(at(10, "a"));
  scheduler()->scheduleLocalNotification(at(20, "b"));
  scheduler()->cancelAllLocalNotifications();
  // Both fire dates, 10 and 20 seconds ahead, lie within this minute, so either would show if it
  // had outlived the cancel.
  RunLoop::main().advance(60);
  EXPECT_EQ(bodies(), std::vector<std::string>{"first"});

  // The fire date 1000 seconds ahead plays no part here, and the delivery happens within the call:
  // the run loop isn't advanced before the check.
  scheduler()->presentLocalNotificationNow(at(1000, "now"));
  EXPECT_EQ(bodies(), (std::vector<std::string>{"first", "now"}));
}

TEST_F(LocalNotificationSchedulerTest, WhileNotActiveItIsKeptForTheNextLaunch) {
  auto n = at(30, "later");
  n.applicationIconBadgeNumber = 3;
  n.userInfo = Json{{"k", "v"}};
  scheduler()->scheduleLocalNotification(n);
  // Must come before the fire date at 30, so that the notification falls due while the application
  // isn't active.
  ui::Application::shared().simulateEnterBackground();
  RunLoop::main().advance(31);
  EXPECT_TRUE(receiver_->received.empty());
  // The badge is set at delivery even though the delegate hears nothing.
  EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 3);
  ASSERT_EQ(scheduler()->deliveredLocalNotifications().size(), 1u);

  scheduler()->reloadFromDisk();  // the application was ended and starts again
  Json options = scheduler()->takeLaunchOptions();
  ASSERT_TRUE(options.contains(ui::kLaunchOptionsLocalNotificationKey));
  // The launch options hold the notification as JSON, and fromJson() has to bring it back with its
  // nested userInfo.
  auto handed = LocalNotificationScheduler::fromJson(options[ui::kLaunchOptionsLocalNotificationKey]);
  ASSERT_TRUE(handed);
  EXPECT_EQ(handed->alertBody, "later");
  EXPECT_EQ(handed->userInfo, (Json{{"k", "v"}}));
  // Taking the options also clears them, so one notification is handed to one launch only.
  EXPECT_EQ(scheduler()->takeLaunchOptions(), Json::object());
}

TEST_F(LocalNotificationSchedulerTest, TheScheduledListSurvivesARelaunch) {
  auto n = at(60, "kept");
  n.soundName = ui::kLocalNotificationDefaultSoundName;
  n.alertLaunchImage = "Launch.png";
  // A null nested in an inner object is the hard part for a stored form, and it must come back
  // equal after the reload.
  n.userInfo = Json{{"LocalNotification_KEY", "abc123"}, {"ex", {{"n", nullptr}}}};
  auto scheduled = scheduler()->scheduleLocalNotification(n);
  scheduler()->reloadFromDisk();

  auto list = scheduler()->scheduledLocalNotifications();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].identifier, scheduled.identifier);
  EXPECT_EQ(list[0].userInfo, n.userInfo);
  EXPECT_EQ(list[0].soundName, ui::kLocalNotificationDefaultSoundName);
  EXPECT_EQ(list[0].alertLaunchImage, "Launch.png");
  // New identifiers never repeat old ones.
  EXPECT_GT(scheduler()->scheduleLocalNotification(at(5, "new")).identifier, scheduled.identifier);

  // Both are due by 61. They arrive by fire date, 5 before 60, and not in the order they were
  // scheduled.
  RunLoop::main().advance(61);
  EXPECT_EQ(bodies(), (std::vector<std::string>{"new", "kept"}));
}

TEST_F(LocalNotificationSchedulerTest, ACancelAfterARelaunchCancels) {
  auto scheduled = scheduler()->scheduleLocalNotification(at(60, "gone"));
  scheduler()->reloadFromDisk();
  scheduler()->cancelLocalNotification(scheduled.identifier);
  // The second reload shows that the cancel reached the file as well as the list in memory.
  scheduler()->reloadFromDisk();
  EXPECT_TRUE(scheduler()->scheduledLocalNotifications().empty());
  RunLoop::main().advance(120);
  EXPECT_TRUE(receiver_->received.empty());
}

TEST_F(LocalNotificationSchedulerTest, AZonedFireDateKeepsItsWallClockTime) {
  // 11:30 in Shanghai; the device has moved to Tokyo, an hour ahead, where
  // 11:30 comes an hour earlier in absolute time.
  auto zoned = at(3600, "zoned");
  // Ties the fire date to the Shanghai clock. Tokyo's clock shows the same time 3600 seconds
  // sooner, so 3600 - 3600 leaves no wait and one second is enough. The one without a zone keeps
  // its full hour.
  zoned.timeZone = "Asia/Shanghai";
  auto absolute = at(3600, "absolute");
  clock::setDeviceTimeZone("Asia/Tokyo");
  scheduler()->scheduleLocalNotification(zoned);
  scheduler()->scheduleLocalNotification(absolute);
  RunLoop::main().advance(1);
  EXPECT_EQ(bodies(), std::vector<std::string>{"zoned"});
  RunLoop::main().advance(3600);
  EXPECT_EQ(bodies(), (std::vector<std::string>{"zoned", "absolute"}));
}

TEST_F(LocalNotificationSchedulerTest, ARepeatingNotificationStaysScheduled) {
  auto daily = at(60, "daily");
  daily.repeatInterval = ui::RepeatInterval::Day;
  scheduler()->scheduleLocalNotification(daily);
  RunLoop::main().advance(61);
  EXPECT_EQ(receiver_->received.size(), 1u);
  ASSERT_EQ(scheduler()->scheduledLocalNotifications().size(), 1u);
  // The entry moves on by one day, counted from its own fire date and not from the moment it was
  // delivered.
  EXPECT_EQ(*scheduler()->scheduledLocalNotifications()[0].fireDate, *daily.fireDate + 86400);
  // The clock is now at 61 + 86400 = 86461, one second past the second fire date at 86460, so
  // exactly one more arrives.
  RunLoop::main().advance(86400);
  EXPECT_EQ(receiver_->received.size(), 2u);
}

TEST_F(LocalNotificationSchedulerTest, ADamagedFileReadsAsEmpty) {
  scheduler()->scheduleLocalNotification(at(60, "x"));
  // Overwrites the scheduler's own file with bytes that start like a binary property list but hold
  // none.
  ASSERT_TRUE(FileManager::writeAtomically(sandbox::library() + "/" + LocalNotificationScheduler::kFileName,
                                           std::string("bplist00 broken")));
  scheduler()->reloadFromDisk();
  EXPECT_TRUE(scheduler()->scheduledLocalNotifications().empty());
  // Passes the fire date of "x" at 60: the reload dropped its pending delivery along with its list
  // entry.
  RunLoop::main().advance(120);
  EXPECT_TRUE(receiver_->received.empty());
  // After a damaged file the scheduler still takes and delivers new notifications.
  scheduler()->scheduleLocalNotification(at(1, "fresh"));
  RunLoop::main().advance(2);
  EXPECT_EQ(bodies(), std::vector<std::string>{"fresh"});
}

}  // namespace
}  // namespace platform
