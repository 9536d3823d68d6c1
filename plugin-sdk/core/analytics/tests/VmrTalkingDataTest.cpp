#include <filesystem>

#include <gtest/gtest.h>

#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::AnalyticsClient;
using platform::Json;

class VmrTalkingDataTest : public platform::testing::PlatformTest {
 protected:
  std::string localLog() {
    return platform::FileManager::stringWithContentsOfFile(VmrTalkingData::localLogPath()).value_or("");
  }
  Json lastParameters() { return AnalyticsClient::shared().events().back().parameters; }
};

TEST_F(VmrTalkingDataTest, ChannelFromTheHostsAppId) {
  struct Case {
    const char* appId;
    const char* channel;
  } cases[] = {{"app_web", "web"}, {"app_", "AppStore"}, {"appweb", "AppStore"}, {"", "AppStore"}, {"a_b_c", "b_c"}};
  for (const auto& c : cases) {
    VelmoraLib::share()->appInfo()->appId = c.appId;
    EXPECT_EQ(VmrTalkingData::channelId(), c.channel) << c.appId;
  }
  VelmoraLib::share()->appInfo()->appId = "app_web";
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(3);
  VmrTalkingData::registerTalkingData();
  ASSERT_EQ(AnalyticsClient::shared().sessions().size(), 1u);
  EXPECT_EQ(AnalyticsClient::shared().sessions()[0].appKey, VmrSettings::current().environments[3].analyticsAppKey);
  EXPECT_EQ(AnalyticsClient::shared().sessions()[0].channelId, "web");
}

TEST_F(VmrTalkingDataTest, ParametersAndCommonParameters) {
  VelmoraLib::share()->appInfo()->appId = "JQ01";
  VelmoraLib::share()->loginInfo()->vorbId = "V12345";
  VmrGlobalVar::sharedVmrGlobalVar()->setVelMoraSdkVersion("2.0.1");
  VmrTalkingData::trackEventPosId("点击", "磁贴", Json(3));  // a number goes out as ""
  Json sent = lastParameters();
  EXPECT_EQ(sent["Loc"], "");
  EXPECT_EQ(sent["VORBid"], "V12345");
  EXPECT_EQ(sent["UserType"], "12");
  EXPECT_EQ(sent["APPid"], "JQ01");
  EXPECT_EQ(sent["Version"], "2.0.1");
  EXPECT_FALSE(sent["DeviceId"].get<std::string>().empty());
  EXPECT_EQ(AnalyticsClient::shared().events().back().label, "磁贴");

  VmrTalkingData::trackEventPluginIdTimeScore("游戏", "得分", Json("p1"), Json(""), Json("12"));
  sent = lastParameters();
  EXPECT_FALSE(sent.contains("Time"));
  EXPECT_EQ(sent["score"], "12");
  EXPECT_EQ(sent["pluginId"], "p1");

  VmrTalkingData::trackEventPluginIdExtraDic("宿主调用", "插件打开", Json(nullptr), Json{{"k", "v"}});
  sent = lastParameters();
  EXPECT_EQ(sent.begin().key(), "k");
  EXPECT_EQ(sent["pluginId"], "");

  Json host = {{"Loc", "a"}};
  VmrTalkingData::trackHostEvent("消息中心", "消息中心接口", host);
  for (const char* key : {"dataSource", "DeviceId", "VORBid", "UserType", "APPid", "Version"})
    EXPECT_TRUE(host.contains(key)) << key;
  EXPECT_EQ(host["dataSource"], "host");
}

TEST_F(VmrTalkingDataTest, LocalLogOnlyOutsideProductionNewestFirst) {
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(0);
  VmrTalkingData::trackEvent("first", "a");
  EXPECT_FALSE(platform::FileManager::fileExistsAtPath(VmrTalkingData::localLogPath()));

  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(1);
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  VelmoraLib::share()->loginInfo()->vorbId = "V-member-42";
  platform::log::Capture capture;
  VmrTalkingData::trackEventUrl("second", "b", Json("https://u"));
  VmrTalkingData::trackEvent("third", "c");
  // Both entries go in together by one rewrite, a moment later.
  EXPECT_FALSE(platform::FileManager::fileExistsAtPath(VmrTalkingData::localLogPath()));
  platform::RunLoop::main().advance(VmrTalkingData::kLocalLogDelay);
  const std::string log = localLog();
  EXPECT_EQ(log.rfind("[third][c][2026-01-15 10:30:00]", 0), 0u);
  EXPECT_LT(log.find("[third]"), log.find("[second][b][2026-01-15 10:30:00][URL][https://u]"));
  EXPECT_NE(log.find("[VORBid][V-member-42]"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 2), "\n\n");
  EXPECT_TRUE(capture.contains("埋点---[third][c]"));
  for (const auto& line : capture.lines()) EXPECT_EQ(line.find("V-member-42"), std::string::npos) << line;
}

TEST_F(VmrTalkingDataTest, LocalLogKeepsTheNewestWholeEntriesWithinOneMebibyte) {
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(2);
  const Json padding(std::string(10000, 'x'));
  // Written in three bursts, so the limit holds both for the waiting entries
  // and for the file they go on top of.
  for (int i = 0; i < 120; ++i) {
    VmrTalkingData::trackEventUrl("event" + std::to_string(i), "l", padding);
    if (i == 39 || i == 109) VmrTalkingData::flushLocalLog();
  }
  platform::RunLoop::main().advance(VmrTalkingData::kLocalLogDelay);
  const std::string log = localLog();
  EXPECT_LE(log.size(), VmrTalkingData::kLocalLogLimit);
  EXPECT_GT(log.size(), VmrTalkingData::kLocalLogLimit - 11000);
  EXPECT_EQ(log.rfind("[event119]", 0), 0u);
  EXPECT_EQ(log.substr(log.size() - 2), "\n\n");
  EXPECT_EQ(log.find("[event0]"), std::string::npos);  // the oldest went
  const std::size_t last = log.rfind("\n\n[");
  EXPECT_EQ(log.find("\n\n", last + 2), log.size() - 2);  // the last entry is whole
}

TEST_F(VmrTalkingDataTest, EventsAfterAFlushGoOnTopOfTheFileAsItIsThen) {
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(1);
  VmrTalkingData::trackEvent("one", "a");
  VmrTalkingData::flushLocalLog();
  const std::string first = localLog();
  ASSERT_EQ(first.rfind("[one][a]", 0), 0u);
  VmrTalkingData::trackEvent("two", "b");
  EXPECT_EQ(localLog(), first);  // not rewritten per event
  // A reader that removed the log meanwhile gets only what came since.
  std::filesystem::remove(VmrTalkingData::localLogPath());
  VmrTalkingData::trackEvent("three", "c");
  platform::RunLoop::main().advance(VmrTalkingData::kLocalLogDelay);
  const std::string log = localLog();
  EXPECT_EQ(log.rfind("[three][c]", 0), 0u);
  EXPECT_NE(log.find("[two][b]"), std::string::npos);
  EXPECT_EQ(log.find("[one][a]"), std::string::npos);
  VmrTalkingData::flushLocalLog();  // nothing waits: the file stays
  EXPECT_EQ(localLog(), log);
}

}  // namespace

// The system may stop an application in the background or at its end with no
// later turn of the loop: what waits is written then, not lost.
TEST_F(VmrTalkingDataTest, WaitingEntriesAreWrittenWhenTheApplicationLeavesOrEnds) {
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(1);
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  struct Case {
    const char* event;
    void (*leave)();
  };
  const Case cases[] = {
      {"to-background", [] { platform::ui::Application::shared().simulateEnterBackground(); }},
      {"at-terminate", [] { platform::ui::Application::shared().simulateTerminate(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    VmrTalkingData::trackEvent(c.event, "x");
    EXPECT_EQ(localLog().find(c.event), std::string::npos);
    c.leave();
    EXPECT_EQ(localLog().rfind(std::string("[") + c.event + "][x]", 0), 0u);
  }
  // The timer that follows finds nothing left to write.
  const std::string written = localLog();
  platform::RunLoop::main().advance(VmrTalkingData::kLocalLogDelay);
  EXPECT_EQ(localLog(), written);
}
