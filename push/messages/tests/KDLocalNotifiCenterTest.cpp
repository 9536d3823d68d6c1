#include "push/messages/KDLocalNotifiCenter.h"

#include <gtest/gtest.h>

#include "platform/device/LocalNotificationScheduler.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "push/messages/PushMessage.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;

// The application's delegate hands local notifications to the centre, as
// the push client's delegate proxy does.
class Forwarder : public platform::ui::ApplicationDelegate {
 public:
  void didReceiveLocalNotification(platform::ui::Application&, const platform::ui::LocalNotification& n) override {
    KDLocalNotifiCenter::defaultCenter()->didReceiveLocalNotificationUserInfo(n.userInfo);
  }
};

class KDLocalNotifiCenterTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::ui::Application::shared().setDelegate(std::make_shared<Forwarder>());
    platform::ui::Application::shared().simulateLaunch();
    center()->setLocalNotificationHandler([this](const std::string& key, const Json& userInfo) {
      received_.push_back({key, userInfo});
    });
  }
  static std::shared_ptr<KDLocalNotifiCenter> center() { return KDLocalNotifiCenter::defaultCenter(); }
  static std::size_t scheduledCount() {
    return platform::LocalNotificationScheduler::shared()->scheduledLocalNotifications().size();
  }
  static double in(double seconds) { return platform::clock::wallNow() + seconds; }

  std::vector<std::pair<std::string, Json>> received_;
};

TEST_F(KDLocalNotifiCenterTest, APostedMessageComesBackWithItsKeyAndUserInfo) {
  Json action = {{"tp", 1}, {"val", "home"}};
  auto posted = center()->postNotificationOn(in(1), "k1", std::string("标题"), std::string("内容"),
                                             Json{{"from", "agent"}}, action);
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->alertBody, "内容");
  EXPECT_EQ(posted->soundName, platform::ui::kLocalNotificationDefaultSoundName);
  EXPECT_EQ(posted->timeZone, platform::clock::deviceTimeZone());
  EXPECT_EQ(posted->applicationIconBadgeNumber, 0);
  EXPECT_EQ(posted->userInfo, (Json{{"title", "标题"}, {"content", "内容"}, {"ex", {{"from", "agent"}}},
                                    {"action", action}, {"LocalNotification_KEY", "k1"}}));
  EXPECT_EQ(center()->localPushDictionary().count("k1"), 1u);

  platform::RunLoop::main().advance(1.5);
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].first, "k1");
  EXPECT_EQ(center()->localPushDictionary().count("k1"), 0u);
  auto message = PushMessage::initWithDictionary(received_[0].second);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->title, "标题");
  EXPECT_EQ(message->content, "内容");
  EXPECT_EQ(message->action, action);
  EXPECT_EQ(message->ex, (Json{{"from", "agent"}}));
  EXPECT_FALSE(message->msgId);
  EXPECT_FALSE(message->remote);
}

TEST_F(KDLocalNotifiCenterTest, UserInfoLeavesOutWhatIsNotThere) {
  auto posted = center()->postNotificationOn(in(60), "k2", std::nullopt, std::nullopt, Json::object(), nullptr);
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->userInfo, (Json{{"title", ""}, {"content", ""}, {"LocalNotification_KEY", "k2"}}));
}

TEST_F(KDLocalNotifiCenterTest, TwoPostsUnderOneKeyScheduleOne) {
  auto first = center()->postNotificationOn(in(60), "same", std::string("a"), std::string("a"), nullptr, nullptr);
  auto second = center()->postNotificationOn(in(90), "same", std::string("b"), std::string("b"), nullptr, nullptr);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->identifier, first->identifier);
  EXPECT_EQ(second->alertBody, "a");
  EXPECT_EQ(scheduledCount(), 1u);
}

TEST_F(KDLocalNotifiCenterTest, AKeyScheduledBeforeARelaunchCancelsAfterIt) {
  center()->postNotificationOn(in(60), "kept", std::string("t"), std::string("c"), nullptr, nullptr);
  platform::ui::LocalNotification foreign;  // not the push client's: no key
  foreign.fireDate = in(60);
  platform::LocalNotificationScheduler::shared()->scheduleLocalNotification(foreign);

  // The relaunch: the system reads its list again, and a new centre is made.
  platform::LocalNotificationScheduler::shared()->reloadFromDisk();
  auto relaunched = KDLocalNotifiCenter::create();
  ASSERT_EQ(relaunched->localPushDictionary().size(), 1u);
  relaunched->cancelLocalNotificationForKey("kept");
  relaunched->cancelLocalNotificationForKey("unknown");
  EXPECT_TRUE(relaunched->localPushDictionary().empty());
  EXPECT_EQ(scheduledCount(), 1u);  // the foreign one stays

  relaunched->cancelAllLocalPushNotifications();
  EXPECT_EQ(scheduledCount(), 0u);
}

TEST_F(KDLocalNotifiCenterTest, OnlyUserInfoWithAKeyReachesTheHandler) {
  center()->postNotificationOn(in(60), "k3", std::string("t"), std::string("c"), nullptr, nullptr);
  center()->didReceiveLocalNotificationUserInfo(Json{{"title", "t"}});
  center()->didReceiveLocalNotificationUserInfo(Json{{"LocalNotification_KEY", nullptr}});
  center()->didReceiveLocalNotificationUserInfo("not a dictionary");
  EXPECT_TRUE(received_.empty());
  EXPECT_EQ(center()->localPushDictionary().count("k3"), 1u);
}

TEST_F(KDLocalNotifiCenterTest, PresentedAtOnceItIsReceivedAndTheKeyLetGo) {
  auto shown = center()->postNotificationOnNow(true, std::nullopt, "now", "body", std::nullopt, std::string("ding.caf"),
                                               std::string("Launch"), Json{{"x", 1}}, 2,
                                               platform::ui::RepeatInterval::None);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->soundName, "ding.caf");
  EXPECT_EQ(shown->alertLaunchImage, "Launch");
  EXPECT_EQ(shown->applicationIconBadgeNumber, 2);
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].second, (Json{{"x", 1}, {"LocalNotification_KEY", "now"}}));
  EXPECT_TRUE(center()->localPushDictionary().empty());
  EXPECT_EQ(scheduledCount(), 0u);
}

TEST_F(KDLocalNotifiCenterTest, TheAvailabilityCheckFollowsTheUserSettings) {
  center()->setCheckRemoteNotificationAvailability(true);
  auto& app = platform::ui::Application::shared();
  struct Case {
    unsigned types;
    bool made;
    long badge;
  };
  const Case cases[] = {
      {0, false, 0},
      {KDLocalNotifiCenter::kAlertType | KDLocalNotifiCenter::kBadgeType, false, 0},
      {KDLocalNotifiCenter::kAlertType | KDLocalNotifiCenter::kSoundType, true, 0},
      {7, true, 4},
  };
  int n = 0;
  for (const auto& c : cases) {
    app.registerUserNotificationSettings(c.types);
    std::string key = "k" + std::to_string(n++);
    auto made = center()->postNotificationOnNow(false, in(60), key, "b", std::nullopt, std::nullopt, std::nullopt,
                                                Json::object(), 4, platform::ui::RepeatInterval::None);
    EXPECT_EQ(made.has_value(), c.made) << c.types;
    EXPECT_EQ(center()->localPushDictionary().count(key), c.made ? 1u : 0u) << c.types;
    if (made) {
      EXPECT_EQ(made->applicationIconBadgeNumber, c.badge) << c.types;
    }
  }
  EXPECT_EQ(scheduledCount(), 2u);
}

TEST(PushMessageTest, ReadsOnlyWhatIsThereAndOfItsKind) {
  auto message = PushMessage::initWithDictionary(
      Json{{"title", nullptr}, {"content", 12}, {"action", "tp"}, {"ex", {{"a", 1}}}, {"msgId", "m1"}});
  ASSERT_TRUE(message);
  EXPECT_FALSE(message->title);
  EXPECT_EQ(message->content, "12");
  EXPECT_FALSE(message->action);
  EXPECT_EQ(message->ex, (Json{{"a", 1}}));
  EXPECT_FALSE(message->msgId);
  EXPECT_EQ(PushMessage::initWithDictionary("fragment"), nullptr);
  EXPECT_EQ(PushMessage::initWithDictionary(Json::array()), nullptr);
}

}  // namespace
