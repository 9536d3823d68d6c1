#include "push/delegate-proxy/KDAppDelegateWrapper.h"

#include "push/manager/tests/PushClientFixture.h"

namespace pushtest {
namespace {

class KDAppDelegateWrapperTest : public PushClientTest {};

TEST_F(KDAppDelegateWrapperTest, AHostWithoutNotificationMethodsStillGetsEveryOtherCall) {
  class Plain : public platform::ui::ApplicationDelegate {
   public:
    std::vector<std::string> calls;
    std::optional<bool> didFinishLaunchingWithOptions(platform::ui::Application&, const Json&) override {
      calls.push_back("launch");
      return true;
    }
    std::optional<bool> handleOpenURL(platform::ui::Application&, const std::string& url) override {
      calls.push_back("open " + url);
      return false;
    }
    void applicationDidBecomeActive(platform::ui::Application&) override { calls.push_back("active"); }
  };
  auto plain = std::make_shared<Plain>();
  // The host's delegate must be in place before the start, which wraps the delegate the
  // application has at that moment; originalAppDelegate() below gives the same object back.
  app().setDelegate(plain);
  ASSERT_TRUE(PushManager::startPushServicePushDelegate(messages_, tokens_));
  auto proxy = std::dynamic_pointer_cast<KDAppDelegateWrapper>(app().delegate());
  ASSERT_TRUE(proxy);
  EXPECT_EQ(proxy->originalAppDelegate(), plain);
  EXPECT_TRUE(app().simulateLaunch());
  EXPECT_FALSE(app().simulateOpenURL("agentapp://home"));  // the host's own answer
  EXPECT_EQ(plain->calls, (std::vector<std::string>{"launch", "active", "open agentapp://home"}));
  // Its answers pass through unchanged; what it does not answer stays unanswered.
  EXPECT_EQ(proxy->willFinishLaunchingWithOptions(app(), Json::object()), std::nullopt);
}

TEST_F(KDAppDelegateWrapperTest, ARemoteNotificationReachesTheListenerBeforeTheHostsThreeArgumentMethod) {
  // Swapped before startAndLaunch, which hands host_ to the application; a later swap would leave
  // the old delegate wrapped.
  host_ = std::make_shared<HostDelegate>(true);
  ASSERT_TRUE(startAndLaunch());
  platform::PushChannel::shared()->deliver(Json{{"aps", {{"alert", "hi"}}}});
  // Read without settling first: the listener and the host are both served inside deliver(), in
  // that order.
  EXPECT_EQ(host_->calls.back(), "remote3 after listener: yes");
  // The host answered it and called the completion handler itself, once.
  EXPECT_EQ(app().remoteNotificationCompletions(),
            std::vector<platform::ui::BackgroundFetchResult>{platform::ui::BackgroundFetchResult::NewData});
  settle();
  EXPECT_EQ(messages_->received.size(), 1u);
}

TEST_F(KDAppDelegateWrapperTest, AHostWithOnlyTheTwoArgumentMethodStillGetsIt) {
  ASSERT_TRUE(startAndLaunch());
  platform::PushChannel::shared()->deliver(Json{{"aps", {{"alert", "hi"}}}, {"n", 1}});
  EXPECT_EQ(host_->calls.back(), "remote");
  // This host declines the three-argument method before touching the handler, so the single NoData
  // completion comes from outside the host.
  EXPECT_EQ(app().remoteNotificationCompletions(),
            std::vector<platform::ui::BackgroundFetchResult>{platform::ui::BackgroundFetchResult::NoData});
  settle();
  ASSERT_EQ(messages_->received.size(), 1u);
  EXPECT_EQ(messages_->received[0].content, "hi");
}

TEST_F(KDAppDelegateWrapperTest, ForegroundAndBackgroundAreCountedFromOne) {
  startRegistered();
  app().simulateEnterBackground();
  app().simulateEnterForeground();
  // The launch itself adds nothing here: one background and foreground cycle gives 1 and 1, and
  // the second cycle below brings the launched count to 2.
  EXPECT_EQ(KDGlobalCache::appLaunchedNum(), 1);
  EXPECT_EQ(KDGlobalCache::appQuitNum(), 1);
  EXPECT_EQ(PushManager::currentAppState(), platform::ui::Application::State::Active);
  // Entering the foreground with a network and a registration sends what waits.
  KDGlobalCache::saveReaded(std::string("r1"));
  app().simulateEnterBackground();
  app().simulateEnterForeground();
  ASSERT_TRUE(waitFor([&] { return push_->count(Route::Read) == 1; }));
  EXPECT_EQ(KDGlobalCache::appLaunchedNum(), 2);
}

TEST_F(KDAppDelegateWrapperTest, ATokenFailureIsLoggedByItsCode) {
  // Set before the launch, which brings the token request. The error text carries the device id,
  // so the log must show code 3010 but not that text.
  platform::PushChannel::shared()->setAnswer(platform::PushChannel::Answer::Error);
  platform::PushChannel::shared()->setError(3010, "no push on device-1");
  ASSERT_TRUE(startAndLaunch());
  settle();
  EXPECT_EQ(logged("DeviceToken 获取失败"), 1u);
  EXPECT_EQ(logged("error: code 3010"), 1u);
  EXPECT_EQ(logged("device-1"), 0u);
  EXPECT_TRUE(tokens_->tokens.empty());
}

}  // namespace
}  // namespace pushtest
