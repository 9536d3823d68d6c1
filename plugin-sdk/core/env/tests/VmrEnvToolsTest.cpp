/*
 * Tests the request configuration from lookup to download: URLs per environment, the seed from the
 * bundle, the daily limit and the refusal of bad files. Most checks compare against kConfig, a
 * small document in which "other" exists in prd alone and "missing" in no environment, so failed
 * lookups can be provoked on purpose. The environment, the cached document, the local file and the
 * defaults are shared state, so each test sets what it relies on before it looks anything up.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/env/VmrOnlineConfigURLManager.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"

namespace {

using platform::FileManager;
using platform::UserDefaults;
using standin::Reply;

// A document whose environments map the key "main" to their own base URL.
const std::string kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
  <host>
    <prd><main>https://b.example.com/p</main><other>https://o.example.com</other></prd>
    <stg1><main>https://stg1.example.com</main></stg1>
    <stg2><main>https://stg2.example.com</main></stg2>
    <uat><main>https://uat.example.com</main></uat>
  </host>
  <action>
    <getPluginList><action>/plugins/list.do</action><host>main</host></getPluginList>
    <getGenericCfg><action>/cfg</action><host>missing</host></getGenericCfg>
    <ruqLogin><action>/login</action><host>other</host></ruqLogin>
  </action>
</root>)";

class VmrEnvToolsTest : public vmr::testing::VmrServerTest {
 protected:
  std::shared_ptr<VmrEnvTools> env() { return VmrEnvTools::sharedVmrEnvTools(); }
  // A missing file reads as empty text, so a comparison with kConfig fails cleanly instead of
  // meeting an empty optional.
  std::string localCopy() { return FileManager::stringWithContentsOfFile(VmrEnvTools::requestConfigPath()).value_or(""); }
  // Starts a download and waits for the server to have answered it.
  void download() {
    // The count is taken before the start, so an earlier request cannot end the wait. The server
    // sees the request before the manager has handled the reply, hence the second wait, without
    // which the file and the date could be checked too soon.
    const std::size_t before = sdk->configRequests().size();
    std::make_shared<VmrOnlineConfigURLManager>()->loadFileData();
    ASSERT_TRUE(waitFor([&] { return sdk->configRequests().size() > before; }));
    waitFor([] { return VmrModelManager::managersInFlight() == 0; });
  }
  std::optional<double> downloadDate() { return UserDefaults::standard()->dateForKey("VelmoraRequestOnlineConfigURLDate"); }
};

// The first row shows the plain join: a base ending in "/p" followed by "/plugins/list.do". Rows 7
// and 1 give the same URL through the stg1 fallback, and -1 and 16 lie just outside the valid
// indexes 0 to 15.
TEST_F(VmrEnvToolsTest, ActionUrlsByEnvironment) {
  storeRequestConfig(kConfig);
  struct Case {
    unsigned env;
    int action;
    std::optional<std::string> url;
  } cases[] = {
      {0, VmrEnvTools::kGetPluginList, "https://b.example.com/p/plugins/list.do"},  // exactly B then P
      {3, VmrEnvTools::kGetPluginList, "https://uat.example.com/plugins/list.do"},
      {7, VmrEnvTools::kGetPluginList, "https://stg1.example.com/plugins/list.do"},
      {1, VmrEnvTools::kGetPluginList, "https://stg1.example.com/plugins/list.do"},
      {0, 16, std::nullopt},
      {0, -1, std::nullopt},
      {0, VmrEnvTools::kIsOpen, std::nullopt},         // not in the file
      {0, VmrEnvTools::kGetGenericCfg, std::nullopt},  // its server key is in no environment
      {0, VmrEnvTools::kRuqLogin, "https://o.example.com/login"},
      {2, VmrEnvTools::kRuqLogin, std::nullopt},       // "other" only in prd
  };
  for (const auto& c : cases) {
    env()->setVelmoraEnv(c.env);
    EXPECT_EQ(env()->getRequestUrlWithAction(c.action), c.url) << c.env << " " << c.action;
  }
  // Relies on the last row, which chose environment 2; a row added after it with another
  // environment changes this label.
  EXPECT_EQ(env()->envDesc(), "Stg2测试环境");
}

TEST_F(VmrEnvToolsTest, NoOrUnreadableLocalFileGivesNoUrl) {
  FileManager::removeItemAtPath(VmrEnvTools::requestConfigPath());
  // Removing the file is not enough: a document parsed earlier would still answer the lookup
  // without touching the disk.
  env()->setInterface_Xml(nullptr);
  EXPECT_FALSE(env()->getRequestUrlWithAction(VmrEnvTools::kGetPluginList));
  storeRequestConfig("<root><host>");  // truncated
  EXPECT_FALSE(env()->getRequestUrlWithAction(VmrEnvTools::kGetPluginList));
}

TEST_F(VmrEnvToolsTest, ValuesPerEnvironmentAndOutside) {
  const auto settings = VmrSettings::current();
  env()->setVelmoraEnv(3);
  EXPECT_EQ(env()->getThirdData(1), settings.environments[3].analyticsAppKey);
  EXPECT_EQ(env()->getThirdData(3), settings.environments[3].pkcs12Password);
  // Four values have the indexes 0 to 3, so 4 is the first one outside.
  EXPECT_FALSE(env()->getThirdData(4));
  env()->setVelmoraEnv(9);  // keeps the previous environment's values
  EXPECT_EQ(env()->envFlag(), 9u);
  EXPECT_EQ(env()->getThirdData(1), settings.environments[3].analyticsAppKey);
  EXPECT_EQ(env()->getRequestXMLHostPath(), "//host//stg1");
}

TEST_F(VmrEnvToolsTest, DownloadUrlByEnvironmentAndAlertOutside) {
  env()->setVelmoraEnv(0);
  EXPECT_EQ(env()->getRequestURLConfigPath(), sdk->productionConfigHost() + "sdkcfg/vmrc/VelmoraRequestConfig.xml");
  env()->setVelmoraEnv(2);
  EXPECT_EQ(env()->getRequestURLConfigPath(), sdk->testConfigHost() + "sdkcfg/vmrc/VelmoraRequestConfig.xml");
  env()->setVelmoraEnv(4);
  // Asking for the URL is what shows the alert, so this has to come before topAlert is read. 4 is
  // the first environment without a configuration address.
  EXPECT_FALSE(env()->getRequestURLConfigPath());
  auto alert = platform::ui::AlertRegistry::shared().topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "警告");
  EXPECT_EQ(alert->message(), "此环境的在线配置文件地址没有设置");
  EXPECT_TRUE(alert->answer("知道了"));
}

TEST_F(VmrEnvToolsTest, SeedIsCopiedOncePerSdkVersion) {
  // With the old copy gone, the text found below can only have come from the seed.
  FileManager::removeItemAtPath(VmrEnvTools::requestConfigPath());
  VmrGlobalVar::sharedVmrGlobalVar()->setVelMoraSdkVersion("2.0.1");
  auto manager = std::make_shared<VmrOnlineConfigURLManager>();
  manager->loadLocalXmlOnlineConfigData();
  EXPECT_NE(localCopy().find("sdk-prd.velmora.invalid"), std::string::npos);
  EXPECT_EQ(UserDefaults::standard()->stringForKey("VelmoraSdkVersionData"), "2.0.1");

  storeRequestConfig(kConfig);  // a later download
  VmrGlobalVar::sharedVmrGlobalVar()->setVelMoraSdkVersion("2.0.1");
  // States the stored version outright, so the skipped copy depends on this pair of equal versions
  // and not on what the earlier part of the test left behind.
  UserDefaults::standard()->setString("2.0.1", "VelmoraSdkVersionData");
  manager->loadLocalXmlOnlineConfigData();
  EXPECT_EQ(localCopy(), kConfig);  // same version: untouched
  VmrGlobalVar::sharedVmrGlobalVar()->setVelMoraSdkVersion("2.0.1-RC");
  UserDefaults::standard()->setString("2.0.1-rc", "VelmoraSdkVersionData");
  manager->loadLocalXmlOnlineConfigData();
  EXPECT_EQ(localCopy(), kConfig);  // another letter case only: untouched

  VmrGlobalVar::sharedVmrGlobalVar()->setVelMoraSdkVersion("2.1.0");
  // 2.1.0 differs from the stored version, so seeding is attempted, but it returns at the missing
  // bundle file, before the local copy or the stored version is touched.
  vmr::testing::installMainBundle(platform::Json::object(), false);  // no seed in the bundle
  manager->loadLocalXmlOnlineConfigData();
  EXPECT_EQ(localCopy(), kConfig);
  EXPECT_EQ(UserDefaults::standard()->stringForKey("VelmoraSdkVersionData"), "2.0.1-rc");  // tried again next start
}

TEST_F(VmrEnvToolsTest, DownloadOnceADayAndAgainAfterMidnight) {
  storeRequestConfig(kConfig);
  env()->setVelmoraEnv(0);
  // Loads the old document into the cache first. Without this lookup, the one after the download
  // would read the new file anyway and could not show that the cached document was dropped.
  EXPECT_EQ(env()->getRequestUrlWithAction(VmrEnvTools::kGetPluginList), "https://b.example.com/p/plugins/list.do");
  download();
  // The comparison is exact, so it needs a clock that stands still between the storing of the date
  // and this line.
  EXPECT_EQ(downloadDate(), platform::clock::wallNow());
  // Used without a restart.
  EXPECT_EQ(env()->getRequestUrlWithAction(VmrEnvTools::kGetPluginList), sdk->actionUrl("prd", "getPluginList"));
  const auto form = sdk->configRequests().back();
  EXPECT_EQ(form.method, "POST");
  EXPECT_EQ(form.formValue("deviceType"), "ios_iPhone 6S");

  // Calls loadFileData directly because download() waits for a new request and would fail here,
  // where none is sent.
  std::make_shared<VmrOnlineConfigURLManager>()->loadFileData();  // the same day: not sent
  EXPECT_EQ(VmrModelManager::managersInFlight(), 0u);
  EXPECT_EQ(sdk->configRequests().size(), 1u);

  // 10:30 in Shanghai; 13 h 31 min later it is 00:01 of the next day there
  // (still 16:01 of the same day in UTC).
  platform::RunLoop::main().advance(13 * 3600 + 31 * 60);
  // download() itself asserts that a new request arrived, so it fails if the date change is not
  // noticed.
  download();
  EXPECT_EQ(sdk->configRequests().size(), 2u);
}

// Each reply is bad in its own way: a web page, half a document, an environment missing, an action
// without a path, and an error status. Since none of them may store a date, every round can send
// its request on the same day; a date stored by mistake would also stop the next round.
TEST_F(VmrEnvToolsTest, BadDownloadsAreKeptOut) {
  storeRequestConfig(kConfig);
  env()->setVelmoraEnv(0);
  ASSERT_TRUE(env()->getRequestUrlWithAction(VmrEnvTools::kGetPluginList));
  const std::string full = sdk->configurationXml();
  // The 6 is the length of "</uat>", so the cut runs from the opening tag through the end of the
  // closing one.
  const std::string missingUat = std::string(full).replace(full.find("<uat>"), full.find("</uat>") + 6 - full.find("<uat>"), "");
  // 28 is the length of the replaced element: 8 for the opening tag, 11 for "/sdk/isOpen" and 9
  // for the closing tag.
  const std::string emptyAction = std::string(full).replace(full.find("<action>/sdk/isOpen</action>"), 28, "<action></action>");
  for (const Reply& reply : {Reply::text("<html><body>维护中</body></html>"), Reply::bytes(full.substr(0, full.size() / 2)),
                             Reply::bytes(missingUat), Reply::bytes(emptyAction), Reply::statusOnly(500)}) {
    sdk->setConfigurationReply(reply);
    download();
    EXPECT_EQ(localCopy(), kConfig);
    EXPECT_FALSE(downloadDate());
    // The file being unchanged is not enough; the lookup shows that the earlier configuration also
    // stays in use after the refusal.
    EXPECT_EQ(env()->getRequestUrlWithAction(VmrEnvTools::kGetPluginList), "https://b.example.com/p/plugins/list.do");
  }
  sdk->setConfigurationReply(Reply::bytes(""));  // an empty body changes nothing
  download();
  EXPECT_EQ(localCopy(), kConfig);
}

}  // namespace
