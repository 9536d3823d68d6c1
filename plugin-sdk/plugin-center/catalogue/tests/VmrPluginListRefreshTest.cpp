#include <gtest/gtest.h>

#include "hybrid-framework/database/KVInterface_Database.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/catalogue/VmrCatalogueDatabaseServer.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "platform/foundation/DispatchQueue.h"
#include "plugin-sdk/plugin-center/testing/VmrPluginCenterTest.h"

namespace {

using platform::Json;
using standin::Reply;

// A host that records when it heard of new plug-in models.
class Host : public OnVelmoraBusinessDelegate {
 public:
  void onUpdatePluginModels() override {
    std::string models;
    for (const auto& item : VelmoraLib::share()->getAllPluginModelsArray()) models += item->pluginUid + " ";
    calls.push_back({platform::RunLoop::isMainThread(), *draws, models});
  }
  struct Call {
    bool onMain;
    int drawsBefore;
    std::string models;  // what getAllPluginModelsArray gave the host then
  };
  std::vector<Call> calls;
  std::shared_ptr<int> draws;
};

// A host that takes only the view callbacks.
class ViewHost : public OnVelmoraUIChangeDelegate {};

class VmrPluginListRefreshTest : public vmr::testing::VmrPluginCenterTest {
 protected:
  void SetUp() override {
    VmrPluginCenterTest::SetUp();
    draws = countNotifications(VmrPluginListManager::kDrawMainViewNotification);
    userConfigs = countNotifications(VmrPluginListManager::kUserConfigInfoNotification);
    host = std::make_shared<Host>();
    host->draws = draws;
    VelmoraLib::share()->setDelegate(host);
  }
  void refresh() {
    std::make_shared<VmrPluginListManager>()->loadData();
    settle();
  }
  std::shared_ptr<VmrPluginListDatabaseServer> store() {
    return VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer();
  }
  std::size_t requests() const { return center->pluginListRequests().size(); }
  static std::string ids() {
    std::string text;
    for (const auto& item : VmrPluginListManager::getPluginList()) text += item->pluginUid + " ";
    return text;
  }
  static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

  std::shared_ptr<int> draws, userConfigs;
  std::shared_ptr<Host> host;
};

TEST_F(VmrPluginListRefreshTest, ANewListIsStoredAndAnnounced) {
  center->setPluginList(Json::array({plugin("a"), plugin("b")}), "v1");
  refresh();
  ASSERT_EQ(requests(), 1u);
  EXPECT_EQ(center->pluginListRequests()[0].formValue("dataVersion"), "");
  EXPECT_EQ(center->pluginListRequests()[0].formValue("appId"), "JQTEST_APP");
  EXPECT_EQ(ids(), "a b ");
  EXPECT_EQ(store()->dataVersion(), "v1");
  EXPECT_TRUE(store()->pluginListRequestStatus());
  EXPECT_EQ(store()->requestDataDate(), platform::clock::wallNow());
  EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->isPluginListLocalData());
  EXPECT_EQ(*draws, 1);
  EXPECT_EQ(*userConfigs, 1);
  ASSERT_EQ(host->calls.size(), 1u);
  EXPECT_TRUE(host->calls[0].onMain);
  EXPECT_EQ(host->calls[0].drawsBefore, 1);  // after the notifications
}

TEST_F(VmrPluginListRefreshTest, TheHostReadsItsFirstLevelPluginsFromTheStore) {
  VmrPluginCenter::install();
  const Json hostPlugin = {{"displayScenarios", "F"}};
  struct Case {
    Json list;
    const char* version;
    const char* models;  // the host plug-ins, in the catalogue's order
  } cases[] = {
      {Json::array({plugin("a", hostPlugin), plugin("b"), plugin("c", hostPlugin), plugin("d", {{"displayScenarios", "P"}})}), "v1",
       "a c "},
      {Json::array({plugin("e", hostPlugin), plugin("c", hostPlugin), plugin("b")}), "v2", "e c "},
      {Json::array({plugin("b")}), "v3", ""},
  };
  for (const Case& c : cases) {
    center->setPluginList(c.list, c.version);
    advance(600);
    refresh();
    ASSERT_FALSE(host->calls.empty()) << c.version;
    EXPECT_EQ(host->calls.back().models, c.models) << c.version;
    std::string now;
    for (const auto& item : VelmoraLib::share()->getAllPluginModelsArray()) now += item->pluginUid + " ";
    EXPECT_EQ(now, c.models) << c.version;
  }

  VmrPluginCenterSeam::install(nullptr);  // no plug-in center: no plug-ins
  EXPECT_TRUE(VelmoraLib::share()->getAllPluginModelsArray().empty());
}

TEST_F(VmrPluginListRefreshTest, ThrottledFor600sAfterAListAnd60sAfterAFailure) {
  center->setPluginList(Json::array({plugin("a")}), "v1");
  refresh();
  advance(599);
  refresh();
  EXPECT_EQ(requests(), 1u);
  advance(1);
  center->setPluginListReply(Reply::statusOnly(500));
  refresh();
  EXPECT_EQ(requests(), 2u);
  EXPECT_FALSE(store()->pluginListRequestStatus());
  advance(59);
  refresh();
  EXPECT_EQ(requests(), 2u);
  advance(2);
  refresh();
  EXPECT_EQ(requests(), 3u);
  EXPECT_EQ(center->pluginListRequests()[2].formValue("dataVersion"), "v1");
  EXPECT_EQ(ids(), "a ");
}

TEST_F(VmrPluginListRefreshTest, TheSameVersionInAnotherCaseReplacesNothingButChecksTheOperationTile) {
  center->setPluginList(Json::array({plugin("op", {{"isOperationMagnet", "Y"}}), plugin("a")}), "abc");
  refresh();
  EXPECT_EQ(center->operationRequests().size(), 1u);
  center->setPluginList(Json::array({plugin("z")}), "ABC");
  advance(600);
  refresh();
  EXPECT_EQ(requests(), 2u);
  EXPECT_EQ(ids(), "op a ");
  EXPECT_EQ(*draws, 1);
  EXPECT_EQ(host->calls.size(), 1u);
  EXPECT_EQ(center->operationRequests().size(), 2u);
  EXPECT_EQ(center->operationRequests()[1].formValue("pluginId"), "op");
  EXPECT_EQ(center->operationRequests()[1].formValue("command"), "magneticPostOperation");
}

TEST_F(VmrPluginListRefreshTest, ANewListFetchesTheYzipPackagesAhead) {
  VmrPluginCenter::install();
  KVInterface_HybridCache::initCache("pc-test", "1.0.0", "pc-test-cache-key");
  center->setPluginList(Json::array({plugin("zip1", {{"h5Cacheable", "YZIP"}}), plugin("plain", {{"h5Cacheable", "Y"}})}),
                        "v1");
  refresh();
  ASSERT_TRUE(waitFor([&] { return !sdk->requestsFor("getNewWebCacheManifest").empty(); }));
  platform::waitForWorkerQueues();
  const auto asked = sdk->requestsFor("getNewWebCacheManifest");
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].body.find("zip1"), std::string::npos);
}

TEST_F(VmrPluginListRefreshTest, AListWithoutOperationTileChecksNothing) {
  center->setPluginList(Json::array({plugin("a"), plugin("b", {{"isOperationMagnet", "N"}})}), "v1");
  refresh();
  EXPECT_TRUE(center->operationRequests().empty());
}

TEST_F(VmrPluginListRefreshTest, BadRepliesKeepTheList) {
  center->setPluginList(Json::array({plugin("a")}), "v1");
  refresh();
  struct Case {
    const char* name;
    Reply reply;
    bool dateMoves;
  } cases[] = {
      {"empty data", Reply::json(R"({"code":"0","body":{"data":[],"dataVersion":"v2"}})"), false},
      {"no data", Reply::json(R"({"code":"0","body":{"dataVersion":"v2"}})"), false},
      {"data no array", Reply::json(R"({"code":"0","body":{"data":{"pluginUid":"x"},"dataVersion":"v2"}})"), false},
      {"error code", Reply::json(R"({"code":"1","body":{"data":[{"pluginUid":"x"}],"dataVersion":"v2"}})"), true},
      {"no JSON", Reply::text("<html>busy</html>"), true},
      {"HTTP failure", Reply::statusOnly(503), true},
  };
  double date = *store()->requestDataDate();
  for (auto& c : cases) {
    advance(600);
    center->setPluginListReply(c.reply);
    const std::size_t before = requests();
    refresh();
    ASSERT_EQ(requests(), before + 1) << c.name;
    EXPECT_EQ(ids(), "a ") << c.name;
    EXPECT_EQ(store()->dataVersion(), "v1") << c.name;
    EXPECT_FALSE(store()->pluginListRequestStatus()) << c.name;
    if (c.dateMoves) date = platform::clock::wallNow();
    EXPECT_EQ(*store()->requestDataDate(), date) << c.name;
  }
  EXPECT_EQ(*draws, 1);
}

TEST_F(VmrPluginListRefreshTest, AReplacementFailingPartWayKeepsTheOldListAndVersion) {
  center->setPluginList(Json::array({plugin("a"), plugin("b")}), "v1");
  refresh();
  VmrCatalogueDatabaseServer::queue()->inDatabase([](const std::shared_ptr<KVInterface_Database>& db) {
    ASSERT_TRUE(db->executeUpdate(
        "CREATE TRIGGER refuse BEFORE INSERT ON VmrPluginList WHEN NEW.pluginUid = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  });
  center->setPluginList(Json::array({plugin("c"), plugin("bad"), plugin("d")}), "v2");
  advance(600);
  refresh();
  EXPECT_EQ(ids(), "a b ");
  EXPECT_EQ(store()->dataVersion(), "v1");
  EXPECT_FALSE(store()->pluginListRequestStatus());
  EXPECT_EQ(*draws, 1);
  EXPECT_EQ(host->calls.size(), 1u);
  advance(60);
  refresh();
  EXPECT_EQ(center->pluginListRequests().back().formValue("dataVersion"), "v1");
}

TEST_F(VmrPluginListRefreshTest, AMissingVersionIsForgotten) {
  center->setPluginList(Json::array({plugin("a")}), "v1");
  refresh();
  center->setPluginListReply(Reply::json(R"({"code":"0","body":{"data":[{"pluginUid":"b"}]}})"));
  advance(600);
  refresh();
  EXPECT_EQ(ids(), "b ");
  EXPECT_FALSE(store()->dataVersion());
}

TEST_F(VmrPluginListRefreshTest, AHostWithoutTheBusinessProtocolHearsNothing) {
  auto viewHost = std::make_shared<ViewHost>();
  VelmoraLib::share()->setDelegate(viewHost);
  center->setPluginList(Json::array({plugin("a")}), "v1");
  refresh();
  EXPECT_EQ(*draws, 1);
  EXPECT_TRUE(host->calls.empty());
}

TEST_F(VmrPluginListRefreshTest, SeedingOnceAnnouncesTheSeed) {
  auto manager = std::make_shared<VmrPluginListManager>();
  manager->loadLocalJsonPluginListDataToDatabase();
  settle();
  EXPECT_EQ(*draws, 1);
  EXPECT_EQ(*userConfigs, 1);
  EXPECT_EQ(host->calls.size(), 1u);
  EXPECT_FALSE(VmrPluginListManager::getParentPluginList().empty());
  EXPECT_FALSE(VmrPluginListManager::getPersonalCenterPluginList().empty());
  manager->loadLocalJsonPluginListDataToDatabase();
  settle();
  EXPECT_EQ(*draws, 1);
}

}  // namespace
