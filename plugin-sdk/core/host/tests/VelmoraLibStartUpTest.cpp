#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hybrid-framework/cache/KVWebCacheManager.h"
#include "hybrid-framework/guards/KVFoundationSecurity.h"
#include "offline-cache/manager/JQCacheManager.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLCache.h"
#include "platform/ui/Application.h"
#include "plugin-sdk/core/database/VmrDBChecker.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/tests/VmrHostRecorders.h"
#include "plugin-sdk/core/migration/MergeMsgDataManager.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/switch/VmrMistakeSwitchManager.h"
#include "plugin-sdk/core/switch/VmrSwitchDatabaseServer.h"
#include "plugin-sdk/core/switch/VmrSwitchManager.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {

using platform::Json;

class VelmoraLibStartUpTest : public vmr::testing::VmrServerTest {
 protected:
  void SetUp() override {
    VmrServerTest::SetUp();
    bundle = vmr::testing::installMainBundle();
    // The bundle ships the stand-in's request configuration, so the seed the
    // environment call copies points at the local server.
    platform::FileManager::writeAtomically(bundle + "/" + VmrEnvTools::kConfigFileName, sdk->configurationXml());
    VmrPluginCenterSeam::install(plugins);
    VmrMessageCenterSeam::install(messages);
    VmrPanelSeam::install(panel);
    VelmoraLib::installInitialisation();
  }
  void TearDown() override {
    VelmoraLib::setInitialisation(nullptr);
    VmrServerTest::TearDown();
  }
  // Replaces the bundle's settings file (nothing: removes it).
  void writeSettings(const std::optional<Json>& settings) const {
    const std::string path = bundle + "/" + VelmoraLib::kSettingsFileName;
    if (settings)
      platform::plist::writeFile(path, *settings);
    else
      platform::FileManager::removeItemAtPath(path);
  }
  static Json settingsWith(const std::string& key, const std::string& value) {
    Json s = {{"VelmoraSdkEnvironmentKey", "0"},
              {"VelmoraSdkLogSwitchKey", "0"},
              {"VelmoraSdkVersionKey", "3.1.0-Beta"},
              {"VelmoraSdkReleaseDateKey", "2026-01-10"}};
    s[key] = value;
    return s;
  }
  static auto defaults() { return platform::UserDefaults::standard(); }
  static void plantDownloadDates() {
    VmrUserDefaultsConfig::setStrData(VmrDBChecker::kCleanUpMarker, "VelmoraDelImgSRCVersionKey");
    defaults()->setDate(1700000000, "VelmoraRequestAppListDate");
    defaults()->setDate(1700000000, "MistakeSwitchConfigRequestDate");
    defaults()->setBool(true, "VelmoraIsLoadLocalJsonPluginListData");
  }
  static bool datesKept() { return defaults()->dateForKey("VelmoraRequestAppListDate").has_value(); }

  std::string bundle;
  std::shared_ptr<vmr::testing::HostPluginCenter> plugins = std::make_shared<vmr::testing::HostPluginCenter>();
  std::shared_ptr<vmr::testing::HostMessageCenter> messages = std::make_shared<vmr::testing::HostMessageCenter>();
  std::shared_ptr<vmr::testing::HostPanel> panel = std::make_shared<vmr::testing::HostPanel>();
};

// ---- the settings file, one start per case

struct VersionCase {
  const char* name;
  std::optional<std::string> stored;
  bool kept;
};

class VelmoraLibVersionTest : public VelmoraLibStartUpTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VelmoraLibVersionTest, TheVersionDecidesWhetherDownloadDatesAreForgotten) {
  writeSettings(settingsWith("VelmoraSdkVersionKey", "3.1.0-Beta"));
  plantDownloadDates();
  if (GetParam().stored) defaults()->setString(*GetParam().stored, VelmoraLib::kCoverInstallationKey);
  VelmoraLib::share();
  EXPECT_EQ(datesKept(), GetParam().kept);
  EXPECT_EQ(defaults()->boolForKey("VelmoraIsLoadLocalJsonPluginListData"), GetParam().kept);
  EXPECT_EQ(defaults()->stringForKey(VelmoraLib::kCoverInstallationKey), "3.1.0-Beta");
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkVersion(), "3.1.0-Beta");
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkReleaseDate(), "2026-01-10");
}

INSTANTIATE_TEST_SUITE_P(Starts, VelmoraLibVersionTest,
                         ::testing::Values(VersionCase{"FirstStart", std::nullopt, false},
                                           VersionCase{"SameVersionInOtherCase", "3.1.0-BETA", true},
                                           VersionCase{"OtherVersion", "3.0.9", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LogSwitchCase {
  const char* name;
  std::string value;
  bool on;
};

class VelmoraLibLogSwitchTest : public VelmoraLibStartUpTest, public ::testing::WithParamInterface<LogSwitchCase> {};

TEST_P(VelmoraLibLogSwitchTest, TheLogSwitchAndTheEnvironmentComeFromTheSettings) {
  Json settings = settingsWith("VelmoraSdkLogSwitchKey", GetParam().value);
  settings["VelmoraSdkEnvironmentKey"] = "3";
  writeSettings(settings);
  VelmoraLib::share();
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->isOpenLog(), GetParam().on);
  EXPECT_EQ(VmrEnvTools::sharedVmrEnvTools()->envFlag(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Values, VelmoraLibLogSwitchTest,
                         ::testing::Values(LogSwitchCase{"Zero", "0", false}, LogSwitchCase{"Empty", "", false},
                                           LogSwitchCase{"Two", "2", true}, LogSwitchCase{"Letters", "x", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class VelmoraLibSettingsFileTest : public VelmoraLibStartUpTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VelmoraLibSettingsFileTest, AMissingOrUnreadableSettingsFileCountsAsEmpty) {
  const bool unreadable = GetParam();
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(2);
  writeSettings(std::nullopt);
  if (unreadable) platform::FileManager::writeAtomically(bundle + "/" + VelmoraLib::kSettingsFileName, "<plist><dict>");
  plantDownloadDates();
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  platform::log::Capture log;
  VelmoraLib::share();
  EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->isOpenLog());
  EXPECT_EQ(VmrEnvTools::sharedVmrEnvTools()->envFlag(), 2u);
  EXPECT_TRUE(datesKept());
  EXPECT_EQ(defaults()->stringForKey(VelmoraLib::kCoverInstallationKey), "");
  EXPECT_EQ(log.contains("配置文件无法读取"), unreadable);
}

INSTANTIATE_TEST_SUITE_P(Files, VelmoraLibSettingsFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Unreadable" : "Missing"); });

// The construction's steps, each seen by its effect: the web cache gets the
// settings' version (read before it); the records stay empty through the
// steps and are the same objects afterwards.
TEST_F(VelmoraLibStartUpTest, ConstructionSetsUpEveryPiece) {
  std::shared_ptr<AppInfo> recordDuringSteps;
  VelmoraLib::setInitialisation([&](VelmoraLib& lib) {
    VelmoraLib::initialise(lib);
    recordDuringSteps = lib.appInfo();
  });
  auto lib = VelmoraLib::share();
  ASSERT_TRUE(recordDuringSteps);
  EXPECT_EQ(recordDuringSteps->appId, "");
  EXPECT_EQ(lib->appInfo(), recordDuringSteps);
  EXPECT_TRUE(KVFoundationSecurity::isSwapped());
  auto webCache = KVWebCacheManager::shareInstance();
  EXPECT_EQ(webCache->appId(), VelmoraLib::kWebCacheId);
  EXPECT_EQ(webCache->appVersion(), "2.0.1");
  EXPECT_EQ(webCache->encryptKey().size(), 36u);
  const std::string base = VmrTools::baseFolderPath();
  EXPECT_TRUE(platform::FileManager::fileExistsAtPath(base + "/db/velmora.sqlite"));
  EXPECT_TRUE(platform::FileManager::isDirectoryAtPath(base + "/imageResource"));
  EXPECT_FALSE(platform::FileManager::fileExistsAtPath(MergeMsgDataManager::oldStorePath()));

  // The memory warning empties whatever cache is the shared one then.
  class CountingCache : public platform::net::URLCache {
   public:
    CountingCache() : URLCache(1 << 20, 0, "") {}
    void removeAllCachedResponses() override { ++emptied; }
    int emptied = 0;
  };
  auto cache = std::make_shared<CountingCache>();
  platform::net::URLCache::setSharedURLCache(cache);
  platform::ui::Application::shared().simulateMemoryWarning();
  EXPECT_EQ(cache->emptied, 1);
}

TEST_F(VelmoraLibStartUpTest, EachEnvironmentCallLoadsAgainButTheLocalServicesStartOnce) {
  auto lib = VelmoraLib::share();
  lib->initVelmoraInfoWithEnv(1);
  EXPECT_TRUE(lib->isVelmoraInit());
  EXPECT_EQ(VmrEnvTools::sharedVmrEnvTools()->envFlag(), 1u);
  ASSERT_TRUE(waitFor([&] { return sdk->requestsFor("isOpen").size() == 1; }));
  platform::RunLoop::main().advance(VmrMistakeSwitchManager::kInterval + 1);
  lib->initVelmoraInfoWithEnv(3);
  EXPECT_EQ(VmrEnvTools::sharedVmrEnvTools()->envFlag(), 3u);
  ASSERT_TRUE(waitFor([&] { return sdk->requestsFor("isOpen").size() == 2; }));
  const auto asked = sdk->requestsFor("isOpen");
  EXPECT_EQ(asked[0].path, standin::SdkServer::actionPath("stg1", "isOpen"));
  EXPECT_EQ(asked[1].path, standin::SdkServer::actionPath("uat", "isOpen"));
  EXPECT_EQ(messages->inits, 1);
  EXPECT_EQ(messages->userIdPending, std::vector<bool>{true});  // the migration ran once
  EXPECT_EQ(plugins->pluginSeeds, 1);
  EXPECT_EQ(plugins->appSeeds, 1);

  // Two registrations: one posting reaches managerVelmoraView twice; with a
  // fresh refresh stamp each reach logs the skipped refresh.
  lib->createVelmoraView(nullptr, nullptr);
  // Every answer in (a switch answer posts the notification too) and the network monitor's first report made.
  ASSERT_TRUE(waitFor([] { return VmrModelManager::managersInFlight() == 0; }));
  platform::RunLoop::main().runUntilIdle();
  platform::UserDefaults::standard()->setDate(platform::clock::wallNow(), VelmoraLib::kRefreshDateKey);
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  platform::log::Capture log;
  platform::NotificationCenter::defaultCenter().post(VmrSwitchManager::kSwitchNotification);
  platform::RunLoop::main().runUntilIdle();
  int skipped = 0;
  for (const auto& line : log.lines()) skipped += line.find("在一分钟之内不重复请求") != std::string::npos;
  EXPECT_EQ(skipped, 2);
}

TEST_F(VelmoraLibStartUpTest, ASwitchedOffSdkNeverStartsItsLocalServices) {
  VmrSwitchDatabaseServer::updateVelmoraSwitchState("N");
  auto lib = VelmoraLib::share();
  lib->initVelmoraInfoWithEnv(0);
  lib->initVelmoraInfoWithEnv(0);
  EXPECT_TRUE(lib->isVelmoraInit());
  EXPECT_EQ(messages->inits, 0);
  EXPECT_EQ(plugins->pluginSeeds, 0);
  EXPECT_TRUE(messages->userIdPending.empty());
}

TEST_F(VelmoraLibStartUpTest, TheDebugLogSwitchReachesEveryLog) {
  auto lib = VelmoraLib::share();
  lib->openDebugLog(true);
  EXPECT_TRUE(VmrGlobalVar::sharedVmrGlobalVar()->isOpenLog());
  EXPECT_TRUE(JQCacheManager::share()->openLog());
  lib->openDebugLog(false);
  EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->isOpenLog());
  EXPECT_FALSE(JQCacheManager::share()->openLog());
  EXPECT_EQ(messages->logOpen, (std::vector<bool>{true, false}));
}

}  // namespace
