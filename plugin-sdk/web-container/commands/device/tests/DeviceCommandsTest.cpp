// The device and location commands driven from a plug-in page in the web
// container: the position, the device identifier (the stand-in service,
// then the keychain) and the screen brightness.
#include "platform/device/LocationManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/web-container/commands/device/KVInterface_GPS.h"
#include "plugin-sdk/web-container/commands/device/KVInterface_GetDeviceId.h"
#include "plugin-sdk/web-container/commands/device/SSJQManager.h"
#include "plugin-sdk/web-container/commands/device/VmrDeviceCommands.h"
#include "standin/servers/DeviceIdServer.h"
#include "testing/support/webcontainer/PageAnswers.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;
using vmr::testing::answerOf;
using vmr::testing::reportOf;
using platform::device::AuthorizationStatus;
using platform::device::Location;
using platform::device::LocationManager;
using standin::DeviceIdServer;

namespace {

class DeviceCommandsTest : public vmr::testing::VmrContainerTest {
 protected:
  void SetUp() override {
    VmrContainerTest::SetUp();
    production = std::make_unique<DeviceIdServer>(*server, "/prd");
    staging = std::make_unique<DeviceIdServer>(*server, "/test");
    SSJQManager::setEndpoints({production->endpoint(), staging->endpoint()});
  }

  // Waits (real time) until the page has recorded `count` calls.
  Json recordedAfterReplies(std::size_t count) {
    Json calls;
    waitFor([&] {
      calls = page->recorded();
      return calls.size() >= count;
    });
    return calls;
  }

  std::unique_ptr<DeviceIdServer> production;
  std::unique_ptr<DeviceIdServer> staging;
};

TEST_F(DeviceCommandsTest, MalformedCallsAreReportedAndChangeNothing) {
  ASSERT_TRUE(page->open());
  platform::ui::Screen::mainScreen().setBrightness(0.4);
  expectRefusedWith1004({
      {"getCurrentPosition", Json::array({"ok"})},
      {"getCurrentPosition", Json::array()},
      {"getDeviceId", Json::array({"ok"})},
      {"setScreenBrightness", Json::array({"ok", "fail"})},
      {"setScreenBrightness", Json::array({"ok", "fail", "0"})},
      {"setScreenBrightness", Json::array({"ok", "fail", Json::array({0})})},
  }, [] { platform::RunLoop::main().advance(1); });
  EXPECT_FALSE(KVInterface_GPS::sharedKVInterface_GPS()->locationManager());
  EXPECT_EQ(KVInterface_GetDeviceId::sharedKVInterface_GetDeviceId()->pendingCount(), 0u);
  EXPECT_EQ(production->requestCount() + staging->requestCount(), 0u);
  EXPECT_DOUBLE_EQ(platform::ui::Screen::mainScreen().brightness(), 0.4);
  EXPECT_FALSE(VmrDeviceCommands::hasRememberedBrightness());
}

TEST_F(DeviceCommandsTest, AFixAnswersSevenTextsWithSixDecimals) {
  Location fix;
  fix.coordinate = {31.2304164, 121.4737011};
  fix.horizontalAccuracy = 5;
  fix.verticalAccuracy = 12.5;
  fix.speed = -1;
  fix.timestamp = kStartWallTime;
  LocationManager::setFix(fix, 0.2);
  ASSERT_TRUE(page->open());

  page->callnative("getCurrentPosition", Json::array({"ok", "fail"}));
  EXPECT_TRUE(page->recorded().empty()) << "no fix before its delay";
  ASSERT_TRUE(KVInterface_GPS::sharedKVInterface_GPS()->locationManager());
  EXPECT_EQ(KVInterface_GPS::sharedKVInterface_GPS()->locationManager()->desiredAccuracy(),
            LocationManager::kAccuracyBest);
  platform::RunLoop::main().advance(0.3);
  const std::string expected =
      R"({"latitude":"31.230416","longitude":"121.473701","accuracy":"5.000000","altitudeAccuracy":"12.500000",)"
      R"("speed":"-1.000000","timestamp":"2026-01-15 02:30:00 +0000","heading":""})";
  EXPECT_EQ(page->recorded(), Json::array({Json::array({"ok", "string", expected})}));
  EXPECT_FALSE(KVInterface_GPS::sharedKVInterface_GPS()->locationManager()) << "the manager is let go";

  // Repeated fixes of the platform reach nobody once the request is answered.
  LocationManager::deliverFixToUpdatingManagers(fix);
  platform::RunLoop::main().advance(1);
  EXPECT_EQ(page->recorded().size(), 1u);
}

TEST_F(DeviceCommandsTest, FailuresAnswerTheFailureFunction) {
  ASSERT_TRUE(page->open());
  const std::string denied = "The operation couldn\u2019t be completed. (kCLErrorDomain error 1.)";

  LocationManager::setAuthorizationStatus(AuthorizationStatus::Denied);
  page->callnative("getCurrentPosition", Json::array({"ok", "fail"}));
  platform::RunLoop::main().advance(1);
  EXPECT_EQ(page->recorded(), Json::array({Json::array(
                                  {"fail", "string", Json({{"errorCode", "1"}, {"errorMsg", denied}}).dump()})}));

  // Through Tessarin_NATIVE, and a region-monitoring failure of the held manager.
  LocationManager::setAuthorizationStatus(AuthorizationStatus::AuthorizedWhenInUse);
  LocationManager::setFix(std::nullopt);
  page->clearRecorded();
  page->callTessarin("getCurrentPosition", Json::array({"ok", "fail"}));
  auto gps = KVInterface_GPS::sharedKVInterface_GPS();
  ASSERT_TRUE(gps->locationManager());
  gps->monitoringDidFailForRegion(*gps->locationManager(),
                                  platform::device::LocationError{platform::device::LocationError::Code::Network});
  EXPECT_EQ(page->recorded(),
            Json::array({Json::array({"fail", "string",
                                      Json({{"errorCode", "2"},
                                            {"errorMsg", "The operation couldn\u2019t be completed. (kCLErrorDomain "
                                                         "error 2.)"}})
                                          .dump()})}));
}

TEST_F(DeviceCommandsTest, ASecondRequestReplacesTheFirst) {
  ASSERT_TRUE(page->open());
  page->addRecorder("ok2");
  page->callnative("getCurrentPosition", Json::array({"ok", "fail"}));
  platform::RunLoop::main().advance(0.1);
  page->callnative("getCurrentPosition", Json::array({"ok2", "fail"}));
  platform::RunLoop::main().advance(1);
  const Json calls = page->recorded();
  ASSERT_EQ(calls.size(), 1u) << calls.dump();
  EXPECT_EQ(calls[0][0], "ok2") << "the replaced call goes unanswered";
}

TEST_F(DeviceCommandsTest, TheIdentifierComesFromTheServiceOnceThenFromTheKeychain) {
  ASSERT_TRUE(page->open());
  const Json answer =
      Json::array({"ok", "string", Json({{"deviceId", DeviceIdServer::kSampleIdentifier}}).dump()});

  page->callnative("getDeviceId", Json::array({"ok", "fail"}));
  EXPECT_EQ(recordedAfterReplies(1), Json::array({answer}));
  EXPECT_EQ(production->requestCount(), 1u);
  EXPECT_EQ(SSJQManager::storedIdentifier(), DeviceIdServer::kSampleIdentifier);

  page->clearRecorded();
  page->callTessarin("getDeviceId", Json::array({"ok", "fail"}));
  EXPECT_EQ(page->recorded(), Json::array({answer})) << "answered at once";
  EXPECT_EQ(production->requestCount(), 1u) << "no second request";

  const auto request = SSJQManager::deviceIdRequest();
  EXPECT_EQ(request.httpMethod, "GET");
  EXPECT_DOUBLE_EQ(request.timeoutInterval, 5);
}

TEST_F(DeviceCommandsTest, RefusedRepliesReport1000AndStoreNothing) {
  ASSERT_TRUE(page->open());
  struct Case {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"status 1", [&] { production->setFailure("1", "no such device"); }},
      {"status 0 without an identifier",
       [&] {
         production->setSuccess();
         production->setIdentifier("");
       }},
      {"no JSON", [&] { production->setFailure("0", "", false); }},
      {"unreachable", [&] { SSJQManager::setEndpoints({"http://127.0.0.1:1", staging->endpoint()}); }},
  };
  for (const auto& c : cases) {
    c.arrange();
    page->clearRecorded();
    page->callnative("getDeviceId", Json::array({"ok", "fail"}));
    EXPECT_EQ(recordedAfterReplies(1), Json::array({reportOf(1000)})) << c.name;
    EXPECT_EQ(SSJQManager::storedIdentifier(), "") << c.name;
  }
}

TEST_F(DeviceCommandsTest, TheEnvironmentChoosesTheEndpoint) {
  ASSERT_TRUE(page->open());
  struct Case {
    unsigned env;
    bool test;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
  for (const auto& c : cases) {
    VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(c.env);
    EXPECT_EQ(SSJQManager::deviceIdRequest().url,
              (c.test ? staging->endpoint() : production->endpoint()) + DeviceIdServer::kPath)
        << c.env;
  }
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(2);
  staging->setIdentifier("staging-id");
  page->callnative("getDeviceId", Json::array({"ok", "fail"}));
  EXPECT_EQ(recordedAfterReplies(1),
            Json::array({Json::array({"ok", "string", Json({{"deviceId", "staging-id"}}).dump()})}));
  EXPECT_EQ(production->requestCount(), 0u);
}

TEST_F(DeviceCommandsTest, TwoWaitingCallsAreEachAnsweredOnce) {
  ASSERT_TRUE(page->open());
  page->addRecorder("ok2");
  production->setGate("hold");
  page->callnative("getDeviceId", Json::array({"ok", "fail"}));
  page->callnative("getDeviceId", Json::array({"ok2", "fail"}));
  ASSERT_TRUE(waitFor([&] { return server->waitingAt("hold") == 2; }));
  server->openGate("hold");
  const Json calls = recordedAfterReplies(2);
  ASSERT_EQ(calls.size(), 2u) << calls.dump();
  std::set<std::string> functions{calls[0][0].get<std::string>(), calls[1][0].get<std::string>()};
  EXPECT_EQ(functions, (std::set<std::string>{"ok", "ok2"}));
  EXPECT_EQ(KVInterface_GetDeviceId::sharedKVInterface_GetDeviceId()->pendingCount(), 0u);
}

TEST_F(DeviceCommandsTest, BrightnessIsRememberedAndRestored) {
  ASSERT_TRUE(page->open());
  auto& screen = platform::ui::Screen::mainScreen();
  const Json success = Json::array({"ok", "string", VmrDeviceCommands::kBrightnessSuccess});

  // Restoring with nothing remembered leaves the screen as it is.
  page->callnative("setScreenBrightness", Json::array({"ok", "fail", {{"action", 1}}}));
  EXPECT_EQ(page->recorded(), Json::array({success}));
  EXPECT_DOUBLE_EQ(screen.brightness(), 0.5);

  screen.setBrightness(0.3);
  page->clearRecorded();
  page->callnative("setScreenBrightness", Json::array({"ok", "fail", Json::object()}));
  EXPECT_DOUBLE_EQ(screen.brightness(), 1.0) << "a missing action counts as 0";
  page->callTessarin("setScreenBrightness", Json::array({"ok", "fail", {{"action", "1"}}}));
  EXPECT_NEAR(screen.brightness(), 0.3, 1e-6);
  EXPECT_EQ(page->recorded(), Json::array({success, success}));
}

}  // namespace
