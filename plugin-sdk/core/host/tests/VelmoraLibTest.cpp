#include <gtest/gtest.h>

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

TEST_F(VelmoraLibTest, InitialisationRunsOnceBeforeTheRecordsAreAttached) {
  int runs = 0;
  bool hadRecords = true;
  VelmoraLib::setInitialisation([&](VelmoraLib& lib) {
    ++runs;
    hadRecords = lib.appInfo() != nullptr;
  });
  VelmoraLib::share();
  VelmoraLib::share();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(hadRecords);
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
