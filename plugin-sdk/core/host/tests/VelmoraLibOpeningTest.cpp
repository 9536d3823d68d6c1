#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/host/tests/VmrHostRecorders.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;

std::shared_ptr<VmrPluginListItem> plugin(const std::string& id, const std::string& url, const std::string& scenario) {
  auto item = std::make_shared<VmrPluginListItem>();
  item->pluginUid = id;
  item->url = url;
  item->displayScenarios = scenario;
  return item;
}

class VelmoraLibOpeningTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    plugins->catalogue = {plugin("host-1", "https://h.example.com/p/index.html?from=host", "f"),
                          plugin("host-2", "https://h.example.com/q/index.html", "F"),
                          plugin("sdk-1", "https://s.example.com/index.html", "")};
    plugins->firstLevel = {plugins->catalogue[1], plugins->catalogue[2]};
    VmrPluginCenterSeam::install(plugins);
    VmrPanelSeam::install(panel);
    VmrPageCommandSeam::install(pageCommands);
    lib = VelmoraLib::share();
  }

  std::shared_ptr<VelmoraLib> lib;
  std::shared_ptr<platform::ui::ViewController> host = platform::ui::ViewController::create();
  std::shared_ptr<vmr::testing::HostPluginCenter> plugins = std::make_shared<vmr::testing::HostPluginCenter>();
  std::shared_ptr<vmr::testing::HostPanel> panel = std::make_shared<vmr::testing::HostPanel>();
  std::shared_ptr<vmr::testing::HostPageCommands> pageCommands = std::make_shared<vmr::testing::HostPageCommands>();
};

TEST_F(VelmoraLibOpeningTest, AHostPluginOpensWithItsIdAndTheExtraValueEachTimeTheSame) {
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  platform::log::Capture log;
  lib->openPluginWithId("host-1", "a b&c", host);
  lib->openPluginWithId("host-1", "a b&c", host);
  const std::string expected = "https://h.example.com/p/index.html?from=host&pluginId=host-1&extraParamValue=a%20b%26c";
  EXPECT_EQ(plugins->opened, (std::vector<std::string>{expected, expected}));
  EXPECT_EQ(plugins->catalogue[0]->url, "https://h.example.com/p/index.html?from=host");
  EXPECT_EQ(plugins->openedOn[0], host);
  EXPECT_EQ(plugins->openedWithLogin, (std::vector<bool>{true, true}));
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  EXPECT_EQ(state->extraParamToH5FromHostApp(), "a b&c");
  EXPECT_EQ(state->vmrWebViewOpenType(), 1u);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find("a b&c"), std::string::npos) << line;
    EXPECT_EQ(line.find("extraParamValue"), std::string::npos) << line;
  }
  EXPECT_TRUE(log.contains("host-1"));
}

TEST_F(VelmoraLibOpeningTest, OpeningRulesByIdAndExtraValue) {
  struct Case {
    const char* name;
    std::string id, extra;
    std::vector<std::string> opened;
  } cases[] = {
      {"a blank extra value",
       "host-2",
       " ",
       {"https://h.example.com/q/index.html?pluginId=host-2&extraParamValue=%20"}},
      {"no extra value", "host-2", "", {"https://h.example.com/q/index.html"}},
      {"no id takes the first of the first level", "", "", {"https://h.example.com/q/index.html"}},
      {"an SDK plug-in", "sdk-1", "x", {}},
      {"an unknown id", "none", "x", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plugins->opened.clear();
    lib->openPluginWithId(c.id, c.extra, host);
    EXPECT_EQ(plugins->opened, c.opened);
  }
  plugins->firstLevel.clear();
  plugins->opened.clear();
  lib->openPluginWithId("", "x", host);
  EXPECT_TRUE(plugins->opened.empty());
}

TEST_F(VelmoraLibOpeningTest, HandOffsAndTheLoadingViewGoToTheirNeighbours) {
  lib->onBackToHostAppNativeHandleType(2, Json{{"ok", true}});
  ASSERT_EQ(pageCommands->answers.size(), 1u);
  EXPECT_EQ(pageCommands->answers[0], (Json{{"type", 2}, {"value", {{"ok", true}}}}));
  EXPECT_TRUE(lib->setPluginValue("v", "p1_k"));
  EXPECT_FALSE(lib->setPluginValue("v", "nokey"));
  EXPECT_EQ(lib->getPluginValueForKey("p1_k"), Json("v"));
  EXPECT_FALSE(lib->getPluginValueForKey("p1_other"));

  lib->showLoadingGameViewOnView(platform::ui::View::create(), true);
  lib->removeLoadingGameView();
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"loading with close", "hide loading"}));

  // Without page commands installed nothing is stored or read.
  VmrPageCommandSeam::install(nullptr);
  EXPECT_FALSE(lib->setPluginValue("v", "p1_k"));
  EXPECT_FALSE(lib->getPluginValueForKey("p1_k"));
}

}  // namespace
