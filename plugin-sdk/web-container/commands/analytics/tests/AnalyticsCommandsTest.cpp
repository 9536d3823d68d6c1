// The analytics and app-list commands, called from a page in the web
// container; the app catalogue request against the stand-in.
#include <string>

#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/Application.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"
#include "plugin-sdk/web-container/commands/analytics/VmrAppLoadingList.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "standin/servers/PluginCenterServer.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;

namespace {

class AnalyticsCommandsTest : public vmr::testing::VmrContainerTest {
 protected:
  void SetUp() override {
    VmrContainerTest::SetUp();
    ASSERT_TRUE(page->open());
  }
  // The one answer as [function, value], a JSON text parsed.
  Json one(const std::string& method, const Json& arguments) {
    page->clearRecorded();
    page->callnative(method, arguments);
    waitFor([&] { return !page->recorded().empty(); });
    const Json got = page->recorded();
    if (got.size() != 1) return got;
    Json value = got[0][2];
    auto parsed = Json::parse(value.get<std::string>(), nullptr, false);
    if (!parsed.is_discarded() && parsed.is_structured()) value = parsed;
    return Json::array({got[0][0], value});
  }
  static std::optional<platform::AnalyticsClient::Event> lastEvent(const std::string& name) {
    std::optional<platform::AnalyticsClient::Event> found;
    for (const auto& event : platform::AnalyticsClient::shared().events())
      if (event.name == name) found = event;
    return found;
  }
};

TEST_F(AnalyticsCommandsTest, ShortArraysAndMissingParametersAreReported) {
  expectRefusedWith1004({
      {"saveTalkingData", Json::array({"ok", "fail"})},
      {"saveTalkingData", Json::array({"ok", "fail", "text"})},
      {"saveTalkingData", Json::array({"ok", "fail", {{"event", "e"}}})},
      {"saveTalkingData", Json::array({"ok", "fail", {{"event", ""}, {"label", "l"}}})},
      {"setCloseTalkingDataParams", Json::array({"ok", "fail", Json::array()})},
      {"requestAppLoadingList", Json::array({"ok", "fail"})},
      {"getAppLoadingList", Json::array({"ok", "fail"})},
  });
  EXPECT_FALSE(lastEvent("e"));
}

TEST_F(AnalyticsCommandsTest, EventsCarryThePluginIdAndPageInformationGoesToTheContainer) {
  EXPECT_EQ(one("saveTalkingData", Json::array({"ok", "fail", {{"event", "投保"}, {"label", "提交"}}})),
            Json::array({"ok", {{"successMsg", "talkingData记录成功"}}}));
  auto event = lastEvent("投保");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->label, "提交");
  EXPECT_EQ(event->parameters["Pluginid"], "harness");

  EXPECT_EQ(one("saveTalkingData", Json::array({"ok", "fail", {{"event", 7}, {"label", "l"}, {"map", {{"step", "2"}}}}})),
            Json::array({"ok", {{"successMsg", "talkingData记录成功"}}}));
  event = lastEvent("7");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->parameters["step"], "2");

  EXPECT_EQ(one("setCloseTalkingDataParams",
                Json::array({"ok", "fail", {{"page", "报价"}, {"count", 5}, {"empty", ""}, {"list", {1}}}})),
            Json::array({"ok", {{"successMsg", "记录页面信息成功"}}}));
  EXPECT_EQ(page->controller()->webPageInfoDic(), Json({{"page", "报价"}, {"count", ""}, {"empty", ""}, {"list", ""}}));
}

TEST_F(AnalyticsCommandsTest, TheAppCatalogueIsRequestedUntilOneIsStored) {
  standin::PluginCenterServer catalogue(*sdk);
  catalogue.setAppList(Json::array({{{"appId", "a"}, {"appName", "A"}, {"iosPkg", "pkg-a"}}}), "v7");
  VmrPluginCenter::install();
  EXPECT_EQ(one("requestAppLoadingList", Json::array({"ok", "fail", Json::object()})), Json::array({"fail", "1"}));
  waitFor([] { return VmrModelManager::managersInFlight() == 0; });
  EXPECT_EQ(catalogue.appListRequests().size(), 1u);
  EXPECT_EQ(one("requestAppLoadingList", Json::array({"ok", "fail", Json::object()})), Json::array({"ok", "0"}));
  EXPECT_EQ(catalogue.appListRequests().size(), 1u);
}

TEST_F(AnalyticsCommandsTest, TheAppListComesFromTheBundleThenFromItsFile) {
  platform::ui::Application::shared().setInstalledURLSchemes({"velmora-car"});
  ASSERT_FALSE(platform::FileManager::fileExistsAtPath(VmrAppLoadingList::filePath()));
  Json got = one("getAppLoadingList", Json::array({"ok", "fail", Json::object()}));
  ASSERT_EQ(got[0], "ok");
  ASSERT_EQ(got[1].size(), 2u);
  EXPECT_EQ(got[1][0]["iosPkg"], "velmora-home");
  EXPECT_EQ(got[1][0]["isInstalled"], "N");
  EXPECT_EQ(got[1][1]["isInstalled"], "Y");
  EXPECT_EQ(got[1][1]["appName"], "车无忧") << "other keys pass through";
  auto stored = platform::FileManager::stringWithContentsOfFile(VmrAppLoadingList::filePath());
  ASSERT_TRUE(stored);
  EXPECT_EQ(Json::parse(*stored), got[1]);

  // Later calls read the file, with the installation states of now.
  platform::FileManager::writeAtomically(VmrAppLoadingList::filePath(),
                                         R"([{"iosPkg":"velmora-car","isInstalled":"N"},{"iosPkg":"other"}])");
  platform::ui::Application::shared().setInstalledURLSchemes({"other"});
  EXPECT_EQ(one("getAppLoadingList", Json::array({"ok", "fail", Json::object()})),
            Json::array({"ok", Json::array({{{"iosPkg", "velmora-car"}, {"isInstalled", "N"}},
                                            {{"iosPkg", "other"}, {"isInstalled", "Y"}}})}));

  // An empty or unreadable list: "1", and the file stays.
  for (const char* text : {"[]", "not json"}) {
    platform::FileManager::writeAtomically(VmrAppLoadingList::filePath(), text);
    EXPECT_EQ(one("getAppLoadingList", Json::array({"ok", "fail", Json::object()})), Json::array({"fail", "1"}));
    EXPECT_EQ(platform::FileManager::stringWithContentsOfFile(VmrAppLoadingList::filePath()), text);
  }
}

}  // namespace
