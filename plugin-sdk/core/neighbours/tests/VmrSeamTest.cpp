#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "testing/support/PlatformTest.h"

namespace {

class VmrSeamTest : public platform::testing::PlatformTest {};

TEST_F(VmrSeamTest, DefaultsActAsAnEmptySystem) {
  auto plugins = VmrPluginCenterSeam::shared();
  EXPECT_TRUE(plugins->getPluginList().empty());
  EXPECT_FALSE(plugins->getPluginListItemPluginId("p1"));
  plugins->openWebViewWithPluginModel(std::make_shared<VmrPluginListItem>(), true);
  EXPECT_TRUE(plugins->presentedViewControllers().empty());

  auto messages = VmrMessageCenterSeam::shared();
  bool called = false;
  messages->updateMsgStatus("m1", 2, [&](bool) { called = true; });
  messages->requestMessageList(false, [&](const std::optional<platform::Json>&, int, bool) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_EQ(messages->getPullMsgTime(0), "");
  EXPECT_EQ(messages->getMessageListCount(true), 0u);

  VmrPanelSeam::shared()->hideLoadingGameView();
}

TEST_F(VmrSeamTest, CatalogueFlagsAndVersionsGoToUserDefaults) {
  auto plugins = VmrPluginCenterSeam::shared();
  plugins->updateIsLoadLocalJsonAppListData(true);
  plugins->updateAppListDataVersion("v7");
  plugins->updatePluginListDataVersion("");
  auto defaults = platform::UserDefaults::standard();
  EXPECT_TRUE(defaults->boolForKey("VelmoraIsLoadLocalJsonAppListData"));
  EXPECT_EQ(plugins->appListDataVersion(), "v7");
  EXPECT_EQ(defaults->stringForKey("VelmoraPluginListDataVersion"), "");
}

class RecordingPluginCenter : public VmrPluginCenterSeam {
 public:
  PluginList getPluginList() override { return {std::make_shared<VmrPluginListItem>()}; }
};

TEST_F(VmrSeamTest, AnInstalledNeighbourServesUntilTheDefaultIsPutBack) {
  VmrPluginCenterSeam::install(std::make_shared<RecordingPluginCenter>());
  EXPECT_EQ(VmrPluginCenterSeam::shared()->getPluginList().size(), 1u);
  VmrPluginCenterSeam::install(nullptr);
  EXPECT_TRUE(VmrPluginCenterSeam::shared()->getPluginList().empty());
}

}  // namespace
