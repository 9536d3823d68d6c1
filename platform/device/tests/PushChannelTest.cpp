/*
 * Follows push registration and payload delivery from the PushChannel through the application to
 * its delegate. Registration is answered later, on the run loop, according to the channel's answer
 * setting, while a payload for a running application reaches the delegate within the deliver()
 * call. A payload for an application that isn't running waits as launch options until they are
 * taken.
 */
#include "platform/device/PushChannel.h"

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

// Plays both sorts of delegate. The flag decides whether it handles the call with a completion
// handler, and the words "two" and "three" in `calls` tell which way a payload came.
class Recorder : public ui::ApplicationDelegate {
 public:
  explicit Recorder(bool threeArgument = false) : threeArgument_(threeArgument) {}
  void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&, const Data& token) override {
    tokens.push_back(token);
  }
  void didFailToRegisterForRemoteNotificationsWithError(ui::Application&, int code, const std::string&) override {
    failures.push_back(code);
  }
  void didReceiveRemoteNotification(ui::Application&, const Json& payload) override {
    calls.push_back("two " + payload.dump());
  }
  bool didReceiveRemoteNotificationWithCompletion(ui::Application&, const Json& payload,
                                                  const ui::FetchCompletionHandler& done) override {
    // Returning false says the payload was not handled here; the application then falls back to
    // the two-argument call.
    if (!threeArgument_) return false;
    calls.push_back("three " + payload.dump());
    // The result given here is what the application lists in remoteNotificationCompletions().
    done(ui::BackgroundFetchResult::NewData);
    return true;
  }
  std::vector<Data> tokens;
  std::vector<int> failures;
  std::vector<std::string> calls;

 private:
  bool threeArgument_;
};

class PushChannelTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Installed anew for each test, before anything asks for PushChannel::shared().
    PushChannel::install();
    recorder_ = std::make_shared<Recorder>();
    ui::Application::shared().setDelegate(recorder_);
  }
  std::shared_ptr<Recorder> recorder_;
};

TEST_F(PushChannelTest, ARegistrationIsAnsweredOnTheMainQueueAsTheSettingSays) {
  auto& app = ui::Application::shared();
  app.registerForRemoteNotifications();
  EXPECT_TRUE(recorder_->tokens.empty());  // not within the call
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(recorder_->tokens.size(), 1u);
  EXPECT_EQ(recorder_->tokens[0].size(), 32u);
  EXPECT_TRUE(app.isRegisteredForRemoteNotifications());

  // The token is kept for the sandbox: a new channel answers the same one.
  Data first = recorder_->tokens[0];
  PushChannel::shared()->setAnswer(PushChannel::Answer::Nothing);
  app.registerForRemoteNotifications();
  RunLoop::main().runUntilIdle();
  // The count stays at one because this request gets no answer at all. The channel still holds the
  // earlier token.
  EXPECT_EQ(recorder_->tokens.size(), 1u);
  EXPECT_EQ(PushChannel::shared()->deviceToken(), first);

  PushChannel::shared()->setAnswer(PushChannel::Answer::Error);
  app.registerForRemoteNotifications();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(recorder_->failures, std::vector<int>{3010});
  // Requests are counted however they are answered: one with a token, one with nothing, one with
  // an error.
  EXPECT_EQ(app.remoteNotificationRegistrationRequests(), 3);
}

TEST_F(PushChannelTest, PayloadsReachTheRunningApplicationOrWaitForTheLaunch) {
  auto& app = ui::Application::shared();
  PushChannel::shared()->deliver(Json{{"n", 1}});
  EXPECT_EQ(recorder_->calls, std::vector<std::string>{"two {\"n\":1}"});
  // The two-argument call has no completion handler, so it leaves no result behind.
  EXPECT_TRUE(app.remoteNotificationCompletions().empty());

  auto three = std::make_shared<Recorder>(true);
  app.setDelegate(three);
  PushChannel::shared()->deliver(Json{{"n", 2}});
  EXPECT_EQ(three->calls, std::vector<std::string>{"three {\"n\":2}"});
  EXPECT_EQ(app.remoteNotificationCompletions(), std::vector<ui::BackgroundFetchResult>{ui::BackgroundFetchResult::NewData});

  PushChannel::shared()->deliverWhileNotRunning(Json{{"n", 3}});
  Json options = PushChannel::shared()->takeLaunchOptions();
  EXPECT_EQ(options, (Json{{ui::kLaunchOptionsRemoteNotificationKey, {{"n", 3}}}}));
  // Taking the options empties them, so a second launch wouldn't see the same payload.
  EXPECT_EQ(PushChannel::shared()->takeLaunchOptions(), Json::object());

  // The launch notification carries the options.
  Json seen;
  // The observer has to be added before simulateLaunch(), which posts the notification during the
  // call.
  auto token = NotificationCenter::defaultCenter().addObserverForName(
      ui::kApplicationDidFinishLaunchingNotification, nullptr, [&](const Notification& n) { seen = n.userInfo; });
  app.simulateLaunch(options);
  EXPECT_EQ(seen, options);
}

}  // namespace
}  // namespace platform
