#include <gtest/gtest.h>

#include <atomic>

#include "hybrid-framework/database/KVInterface_Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/catalogue/VmrCatalogueDatabaseServer.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"
#include "plugin-sdk/plugin-center/testing/VmrPluginCenterTest.h"

namespace {

using platform::Json;

class VmrPluginListDatabaseServerTest : public vmr::testing::VmrPluginCenterTest {
 protected:
  std::shared_ptr<VmrPluginListDatabaseServer> store() {
    return VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer();
  }
  static std::string ids(const VmrPluginListDatabaseServer::ItemList& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : " ") + item->pluginUid + ":" + item->orderIndex;
    return text;
  }
  // Makes the database refuse inserts of one id, as a full disk would refuse them.
  static void refuseInsertsOf(const std::string& pluginUid) {
    VmrCatalogueDatabaseServer::queue()->inDatabase([&](const std::shared_ptr<KVInterface_Database>& db) {
      ASSERT_TRUE(db->executeUpdate("CREATE TRIGGER refuse BEFORE INSERT ON VmrPluginList WHEN NEW.pluginUid = '" +
                                    pluginUid + "' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    });
  }
};

TEST_F(VmrPluginListDatabaseServerTest, RowsMapBackAndNumberInInsertionOrder) {
  VmrPluginListItem first;
  first.pluginUid = "a";
  first.bgImgs = {"http://p/1.png", "http://p/2.png"};
  first.orderIndex = "99";
  VmrPluginListItem second;
  second.pluginUid = "b";
  second.bgImgs = {""};
  ASSERT_TRUE(store()->insertItem(first));
  ASSERT_TRUE(store()->insertItem(second));
  EXPECT_FALSE(store()->insertItem(first));  // the id is taken
  auto items = store()->queryAllPluginItems();
  EXPECT_EQ(ids(items), "a:1 b:2");
  EXPECT_EQ(items[0]->bgImgs, std::vector<std::string>{"http://p/1.png"});
  EXPECT_EQ(items[1]->bgImgs, std::vector<std::string>{""});
  EXPECT_EQ(items[1]->colSpan, "1");
  EXPECT_EQ(store()->queryPluginListItemWithPluginId("b")->pluginUid, "b");
  EXPECT_FALSE(store()->queryPluginListItemWithPluginId("B"));
}

TEST_F(VmrPluginListDatabaseServerTest, ScenarioQueries) {
  ASSERT_TRUE(store()->replaceWithItems(Json::array({
      plugin("wall"),
      plugin("host", {{"displayScenarios", "F"}}),
      plugin("me-shown", {{"displayScenarios", "P"}, {"isHide", "N"}}),
      plugin("me-hidden", {{"displayScenarios", "P"}, {"isHide", "Y"}}),
      plugin("me-unset", {{"displayScenarios", "P"}}),
      plugin("new", {{"isNewPlugin", "Y"}}),
      plugin("new-lower", {{"isNewPlugin", "y"}}),
  })));
  EXPECT_EQ(ids(store()->queryParentPluginList()), "wall:1 new:6 new-lower:7");
  EXPECT_EQ(ids(store()->queryFPluginList()), "host:2");
  EXPECT_EQ(ids(store()->queryPersonalCenterPluginList()), "me-shown:3");
  EXPECT_EQ(ids(store()->queryNewPluginList()), "new:6");
}

TEST_F(VmrPluginListDatabaseServerTest, PersonalCentreRuleBothWays) {
  ASSERT_TRUE(store()->replaceWithItems(Json::array({plugin("old"), plugin("me", {{"displayScenarios", "P"}})})));
  // Without a "P" object the "P" rows stay and the new rows number after them.
  ASSERT_TRUE(store()->replaceWithItems(Json::array({plugin("x"), plugin("y")})));
  EXPECT_EQ(ids(store()->queryAllPluginItems()), "me:2 x:2 y:3");
  // With one, every old row goes.
  ASSERT_TRUE(store()->replaceWithItems(Json::array({plugin("z"), plugin("me2", {{"displayScenarios", "P"}})})));
  EXPECT_EQ(ids(store()->queryAllPluginItems()), "z:1 me2:2");
}

TEST_F(VmrPluginListDatabaseServerTest, OnlyTheFirstTopLevelOperationTileKeepsItsMark) {
  ASSERT_TRUE(store()->replaceWithItems(Json::array({
      plugin("plain"),
      plugin("op1", {{"isOperationMagnet", "y"}}),
      plugin("op2", {{"isOperationMagnet", "Y"}, {"pluginSet", Json::array({plugin("m", {{"isOperationMagnet", "Y"}})})}}),
  })));
  std::string marks;
  for (const auto& item : store()->queryAllPluginItems()) marks += item->pluginUid + "=" + item->isOperationMagnet + " ";
  EXPECT_EQ(marks, "plain=N op1=y op2=N m=Y ");
}

TEST_F(VmrPluginListDatabaseServerTest, MembersFollowTheirParentAndQuotesAreBound) {
  const std::string parentId = "it's-a-parent";
  ASSERT_TRUE(store()->replaceWithItems(Json::array({
      plugin(parentId, {{"pluginSet", Json::array({plugin("m1"), plugin("m2"), plugin("m3", {{"displayScenarios", "F"}})})}}),
      plugin("next"),
  })));
  EXPECT_EQ(ids(store()->queryAllPluginItems()), parentId + ":1 m1:2 m2:3 m3:4 next:5");
  EXPECT_EQ(ids(store()->querySubPluginListWithParentPluginUid(parentId)), "m1:2 m2:3");
  EXPECT_TRUE(store()->isParentPluginWithParentPluginUid(parentId));
  EXPECT_FALSE(store()->isParentPluginWithParentPluginUid("next"));
  EXPECT_EQ(ids(store()->queryParentPluginList()), parentId + ":1 next:5");
  EXPECT_EQ(store()->queryPluginListItemWithPluginId("m2")->parentPluginUid, parentId);
}

TEST_F(VmrPluginListDatabaseServerTest, ADuplicateIsSkippedAndAFailureKeepsTheOldList) {
  ASSERT_TRUE(store()->replaceWithItems(Json::array({plugin("a"), plugin("b")})));
  ASSERT_TRUE(store()->replaceWithItems(Json::array({plugin("c", {{"title", "first"}}), plugin("c", {{"title", "second"}}), plugin("d")})));
  EXPECT_EQ(ids(store()->queryAllPluginItems()), "c:1 d:2");
  EXPECT_EQ(store()->queryPluginListItemWithPluginId("c")->title, "first");

  refuseInsertsOf("refused");
  EXPECT_FALSE(store()->replaceWithItems(Json::array({plugin("e"), plugin("refused"), plugin("f")})));
  EXPECT_EQ(ids(store()->queryAllPluginItems()), "c:1 d:2");
  EXPECT_FALSE(store()->replaceWithItems(Json::object()));
}

TEST_F(VmrPluginListDatabaseServerTest, SeedOfTheTestStagesOnceAndOnlyOnce) {
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(1);
  std::atomic<int> completions{0};
  store()->loadLocalJsonPluginListDataToDatabaseCallback([&] { ++completions; });
  platform::waitForWorkerQueues();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(VmrGlobalVar::sharedVmrGlobalVar()->isPluginListLocalData());
  EXPECT_TRUE(store()->isLoadLocalJsonPluginListData());
  auto items = store()->queryAllPluginItems();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back()->pluginUid, "PLG_TEST_ONLY");
  EXPECT_NE(items.front()->url.find("plugins-test."), std::string::npos);

  store()->loadLocalJsonPluginListDataToDatabaseCallback([&] { ++completions; });
  platform::waitForWorkerQueues();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(store()->queryAllPluginItems().size(), items.size());
}

TEST_F(VmrPluginListDatabaseServerTest, SeedFileNames) {
  struct Case {
    const char* appId;
    unsigned env;
    std::vector<std::string> names;
  } cases[] = {
      {"JQ01", 0, {"JQ01_PluginList.json", "Default_PluginList.json"}},
      {"JQ01", 3, {"JQ01_PluginList.json", "Default_PluginList.json"}},
      {"JQ01", 2, {"JQ01_PluginList.json", "Default_PluginList_test.json"}},
      {"../x", 0, {"Default_PluginList.json"}},
      {"a/b", 1, {"Default_PluginList_test.json"}},
      {"a\\b", 0, {"Default_PluginList.json"}},
  };
  for (const auto& c : cases) {
    VelmoraLib::share()->appInfo()->appId = c.appId;
    VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(c.env);
    EXPECT_EQ(VmrPluginListDatabaseServer::seedFileNames(), c.names) << c.appId << " " << c.env;
  }
}

TEST_F(VmrPluginListDatabaseServerTest, AStaleTableVersionDropsTheTable) {
  ASSERT_TRUE(store()->replaceWithItems(Json::array({plugin("a")})));
  store()->updatePluginListTableVersion("0.9");
  ASSERT_TRUE(store()->createTable());
  EXPECT_TRUE(store()->queryAllPluginItems().empty());
  EXPECT_EQ(store()->pluginListTableVersion(), "1.0");
}

}  // namespace
