#pragma once
// The push client as a host runs it: the application with the host's own
// delegate, a key window with a navigation controller, the push channel of
// the platform, and the push stand-in server named by the main bundle's
// "PushServiceURL". The log is captured over each test and checked for the
// device token and the alias at its end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/PushChannel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "push/manager/DeviceTokenDelegate.h"
#include "push/manager/PushManager.h"
#include "push/manager/PushManagerDelegate.h"
#include "push/state/KDGlobalCache.h"
#include "push/transport/KDWorkerThread.h"
#include "standin/servers/PushServer.h"
#include "testing/support/PlatformTest.h"

namespace pushtest {

using platform::Json;
using standin::PushServer;
using Route = PushServer::Route;

// The host's message delegate.
class Messages : public PushManagerDelegate {
 public:
  // Holds copies, so a record stays valid after the callback's arguments are gone.
  struct Received {
    std::string title;
    std::string content;
    Json extention;
  };
  // With consume set, onMessage answers true and delegates later in the list are not called; the
  // default lets the message go on to them.
  explicit Messages(bool consume = false) : consume_(consume) {}
  bool onMessage(const std::string& title, const std::string& content, const Json& extention) override {
    received.push_back({title, content, extention});
    return consume_;
  }
  std::vector<Received> received;

 private:
  bool consume_;
};

class Tokens : public DeviceTokenDelegate {
 public:
  void didReciveDeviceToken(const std::string& token) override { tokens.push_back(token); }
  std::vector<std::string> tokens;
};

// The host's own application delegate: it records what reached it.
class HostDelegate : public platform::ui::ApplicationDelegate {
 public:
  // threeArgument decides whether this host answers the method with the completion handler or
  // leaves the notification to the two-argument one.
  explicit HostDelegate(bool threeArgument = false) : threeArgument_(threeArgument) {}
  std::optional<bool> didFinishLaunchingWithOptions(platform::ui::Application&, const Json&) override {
    calls.push_back("launch");
    return true;
  }
  std::optional<bool> handleOpenURL(platform::ui::Application&, const std::string& url) override {
    calls.push_back("open " + url);
    return true;
  }
  void didReceiveRemoteNotification(platform::ui::Application&, const Json&) override { calls.push_back("remote"); }
  bool didReceiveRemoteNotificationWithCompletion(platform::ui::Application&, const Json&,
                                                  const platform::ui::FetchCompletionHandler& done) override {
    // Answering false means not handled, so the handler must stay uncalled here; calling it as
    // well would add a second completion.
    if (!threeArgument_) return false;
    // What the push client made of the payload before the host was asked.
    auto message = PushManager::sharedInstance()->kdMessage();
    calls.push_back(std::string("remote3 after listener: ") + (message ? "yes" : "no"));
    done(platform::ui::BackgroundFetchResult::NewData);
    return true;
  }
  std::vector<std::string> calls;

 private:
  bool threeArgument_;
};

class PushClientTest : public platform::testing::PlatformTest {
 protected:
  // The hex form of the bytes ab 01 cd ef that SetUp gives the push channel. Change both together,
  // or the log check in TearDown looks for a token that is not in use.
  static constexpr const char* kTokenHex = "ab01cdef";
  static constexpr const char* kAlias = "agent-alias-42";

  void SetUp() override {
    PlatformTest::SetUp();
    // The capture starts before the server and the push client, so that their lines fall under the
    // check in TearDown too.
    log_ = std::make_unique<platform::log::Capture>();
    server_ = standin::LocalServer::start();
    ASSERT_TRUE(server_);
    auto profile = platform::DeviceProfile::current();
    // The same id is given to PushServer below, and "app-7" there matches the KDropAppID written
    // by writeBundle; the three places have to agree.
    profile.fixedDeviceIdentifier = "device-1";
    useDevice(profile);
    // Must exist before writeBundle, which writes push_->baseUrl() into the bundle.
    push_ = std::make_unique<PushServer>(*server_, "device-1", "app-7");
    writeBundle(true);
    platform::PushChannel::install();
    platform::PushChannel::shared()->setDeviceToken({0xab, 0x01, 0xcd, 0xef});
    KDGlobalCache::isIgnoreGPS(true);
    PushManager::load();

    window_ = platform::ui::Window::create();
    rootController_ = platform::ui::ViewController::create();
    navigation_ = platform::ui::NavigationController::initWithRootViewController(rootController_);
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
  }

  void TearDown() override {
    // Queued work finishes while the server still runs and the log is still captured, so late
    // requests get an answer and late lines are checked as well.
    settle();
    server_->stop();
    for (const auto& line : log_->lines()) {
      EXPECT_EQ(line.find(kTokenHex), std::string::npos) << line;
      EXPECT_EQ(line.find(kAlias), std::string::npos) << line;
    }
    log_.reset();
    PlatformTest::TearDown();
  }

  // Writes the property list and makes the bundle the main one. A test may call it again before
  // the start: with false the app id key is left out while the server address stays, so only the
  // id is missing.
  void writeBundle(bool withAppId) {
    std::string bundle = sandboxRoot() + "/Agent.app";
    platform::FileManager::createDirectoryAtPath(bundle);
    std::string appId = withAppId ? "<key>KDropAppID</key><string>app-7</string>" : "";
    platform::FileManager::writeAtomically(
        bundle + "/Info.plist", "<plist version=\"1.0\"><dict>" + appId + "<key>PushServiceURL</key><string>" +
                                    push_->baseUrl() +
                                    "</string><key>CFBundleIdentifier</key><string>com.agent.app</string></dict></plist>");
    platform::Bundle::setMainBundlePath(bundle);
  }

  // The host's launch: its delegate, the push client started, the launch.
  bool startAndLaunch(const Json& options = Json::object()) {
    // Delegate, start, launch: the start wraps the delegate, and the launch must then run through
    // that wrapper. The launch is simulated even if the start failed, and the result tells only
    // about the start.
    app().setDelegate(host_);
    bool started = PushManager::startPushServicePushDelegate(messages_, tokens_);
    app().simulateLaunch(options);
    return started;
  }

  // Started, launched and registered with the push server.
  void startRegistered() {
    ASSERT_TRUE(startAndLaunch());
    // Registration needs the token from the platform and an answer from the server, so it is
    // awaited. The settle after it clears leftover work, which keeps it from mixing with what the
    // test does next.
    ASSERT_TRUE(waitFor([] { return KDGlobalCache::loadRestered(); }));
    settle();
  }

  static platform::ui::Application& app() { return platform::ui::Application::shared(); }
  static bool waitFor(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, 10); }
  static void settle() {
    // One round is not enough: a finished worker job may post to the main loop, and that may start
    // another job. Three rounds cover such chains. Work that is due later is brought on by the
    // tests with RunLoop::advance.
    for (int i = 0; i < 3; ++i) {
      KDWorkerThread::shared().waitUntilIdle();
      platform::waitForWorkerQueues();
      platform::RunLoop::main().runUntilIdle();
    }
  }
  // Counts lines, not occurrences: a line holding the text twice counts once. The count covers the
  // whole test from SetUp on, so a check for 1 also proves that nothing earlier logged the text.
  std::size_t logged(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& line : log_->lines()) n += line.find(text) != std::string::npos;
    return n;
  }

  // What the window's navigation controller presents (the top of the
  // navigation controller it is in), if anything.
  std::shared_ptr<platform::ui::ViewController> presentedRoot() const {
    auto presented = navigation_->presentedViewController();
    auto nav = std::dynamic_pointer_cast<platform::ui::NavigationController>(presented);
    // With nothing presented both pointers are null and null is returned; a controller presented
    // without a navigation controller around it is returned itself.
    return nav ? nav->topViewController() : presented;
  }

  std::unique_ptr<platform::log::Capture> log_;
  std::unique_ptr<standin::LocalServer> server_;
  // Built on *server_, so it is declared after it and is destroyed first.
  std::unique_ptr<PushServer> push_;
  // Created with the fixture, before the test body, so a test can put in another host until it
  // calls startAndLaunch.
  std::shared_ptr<HostDelegate> host_ = std::make_shared<HostDelegate>();
  std::shared_ptr<Messages> messages_ = std::make_shared<Messages>();
  std::shared_ptr<Tokens> tokens_ = std::make_shared<Tokens>();
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ViewController> rootController_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

}  // namespace pushtest
