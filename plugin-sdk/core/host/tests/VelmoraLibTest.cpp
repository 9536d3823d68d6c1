#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "platform/foundation/DeviceProfile.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "testing/support/PlatformTest.h"

namespace {

class VelmoraLibTest : public platform::testing::PlatformTest {
 protected:
  void TearDown() override {
    VelmoraLib::setInitialisation(nullptr);
    PlatformTest::TearDown();
  }
};

TEST_F(VelmoraLibTest, RecordsExistAfterShareAndStayTheSame) {
  auto lib = VelmoraLib::share();
  ASSERT_TRUE(lib->appInfo() && lib->loginInfo() && lib->shareInfo());
  EXPECT_EQ(lib->appInfo()->appId, "");
  EXPECT_EQ(lib->loginInfo()->ssoTicket, "");
  EXPECT_TRUE(lib->shareInfo()->shareItem.empty());
  EXPECT_FALSE(lib->shareInfo()->isHostHandleShare);
  EXPECT_FALSE(lib->isVelmoraInit());
  lib->appInfo()->appId = "JQ01";
  EXPECT_EQ(VelmoraLib::share(), lib);
  EXPECT_EQ(VelmoraLib::share()->appInfo()->appId, "JQ01");
}

TEST_F(VelmoraLibTest, InitialisationRunsOnceWithTheRecordsEmpty) {
  int runs = 0;
  std::string appIdSeen = "none";
  VelmoraLib::setInitialisation([&](VelmoraLib& lib) {
    ++runs;
    if (lib.appInfo()) appIdSeen = lib.appInfo()->appId;
    EXPECT_EQ(lib.startState(), VelmoraLib::StartState::Starting);
  });
  auto lib = VelmoraLib::share();
  VelmoraLib::share();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(appIdSeen, "");
  EXPECT_EQ(lib->startState(), VelmoraLib::StartState::Started);
}

// What a share() asked during the start-up saw.
struct Seen {
  std::shared_ptr<VelmoraLib> lib;
  VelmoraLib::StartState state = VelmoraLib::StartState::Started;
  bool hadRecords = false;
};

Seen askNow() {
  auto lib = VelmoraLib::share();
  return {lib, lib->startState(), lib->appInfo() && lib->loginInfo() && lib->shareInfo()};
}

// Starts the SDK on a thread of its own (so that a start-up that never comes
// back fails the test instead of stopping it); its initialisation asks for
// the instance through `ask` and waits at most 10 s for the answer.
void expectTheStartingInstance(const std::function<std::future<Seen>()>& ask) {
  auto seen = std::make_shared<std::optional<Seen>>();
  auto initialised = std::make_shared<VelmoraLib*>(nullptr);
  VelmoraLib::setInitialisation([ask, seen, initialised](VelmoraLib& lib) {
    *initialised = &lib;
    std::future<Seen> answer = ask();
    if (answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready) *seen = answer.get();
  });
  auto started = std::async(std::launch::async, [] { return VelmoraLib::share(); });
  ASSERT_EQ(started.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the start-up never returned";
  auto lib = started.get();
  ASSERT_TRUE(seen->has_value()) << "share() waited for the whole start-up";
  EXPECT_EQ((*seen)->lib, lib);
  EXPECT_EQ((*seen)->lib.get(), *initialised);
  EXPECT_EQ((*seen)->state, VelmoraLib::StartState::Starting);
  EXPECT_TRUE((*seen)->hadRecords);
  EXPECT_EQ(lib->startState(), VelmoraLib::StartState::Started);
  EXPECT_EQ(VelmoraLib::share(), lib);
}

TEST_F(VelmoraLibTest, AnotherThreadAskingDuringTheStartUpGetsTheStartingInstanceAtOnce) {
  expectTheStartingInstance([] {
    // Detached, so that a thread kept waiting does not hold up the start-up.
    auto answer = std::make_shared<std::promise<Seen>>();
    std::thread([answer] { answer->set_value(askNow()); }).detach();
    return answer->get_future();
  });
}

TEST_F(VelmoraLibTest, TheStartUpAskingForItsOwnInstanceGetsItAtOnce) {
  expectTheStartingInstance([] {
    std::promise<Seen> now;
    now.set_value(askNow());
    return now.get_future();
  });
}

TEST_F(VelmoraLibTest, DefaultViewFrameFollowsTheScreen) {
  struct Case {
    double width, height;
    platform::ui::Rect frame;
  } cases[] = {
      {768, 1024, {0, 0, 414, 1024}},
      {320, 480, {0, 0, 320, 480}},
      {320, 460, {0, 0, 320, 736}},
      {375, 667, {0, 0, 375, 667}},
  };
  for (const auto& c : cases) {
    platform::DeviceProfile profile = platform::DeviceProfile::current();
    profile.screenWidth = c.width;
    profile.screenHeight = c.height;
    useDevice(profile);
    VmrViewInfo info;
    EXPECT_EQ(info.viewframe, c.frame) << c.width << " x " << c.height;
    EXPECT_FALSE(info.isFromTop);
    EXPECT_EQ(info.pluginCenterStyleForInit, 1);
    EXPECT_EQ(info.pluginViewStatusBarColor, platform::ui::Color::black());
  }
}

// A host that adopts the business protocol and implements none of it.
class SilentHost : public OnVelmoraBusinessDelegate {};

class LoginHost : public OnVelmoraBusinessDelegate, public OnVelmoraUIChangeDelegate {
 public:
  void onBackToLogin() override { ++logins; }
  bool respondsToOnBackToLogin() const override { return true; }
  int logins = 0;
};

TEST_F(VelmoraLibTest, DelegateIsHeldWeaklyPerProtocol) {
  auto lib = VelmoraLib::share();
  auto silent = std::make_shared<SilentHost>();
  lib->setDelegate(silent);
  ASSERT_TRUE(lib->delegate());
  EXPECT_FALSE(lib->uiChangeDelegate());  // not adopted
  EXPECT_FALSE(lib->delegate()->respondsToOnBackToLogin());
  lib->delegate()->onBackToLogin();  // the defaults do nothing
  lib->delegate()->onHostAppNativeHandle(platform::Json::object());
  silent.reset();
  EXPECT_FALSE(lib->delegate());

  auto host = std::make_shared<LoginHost>();
  lib->setDelegate(host);
  ASSERT_TRUE(lib->uiChangeDelegate());
  lib->uiChangeDelegate()->onClickBreatheView();
  ASSERT_TRUE(lib->delegate()->respondsToOnBackToLogin());
  lib->delegate()->onBackToLogin();
  EXPECT_EQ(host->logins, 1);
}

TEST_F(VelmoraLibTest, HmacSha1KnownAnswerAndSdkVersion) {
  auto lib = VelmoraLib::share();
  EXPECT_EQ(lib->hmacSha1("key", "The quick brown fox jumps over the lazy dog"), "3nybhbi3iqa8ino29wqQcBydtNk=");
  VmrGlobalVar::sharedVmrGlobalVar()->setVelMoraSdkVersion("2.3.1");
  EXPECT_EQ(lib->getSdkVersion(), "2.3.1");
  EXPECT_EQ(lib->getSdkVersionStr(), "2.3.1");
}

}  // namespace
