#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"
#include "plugin-sdk/plugin-center/content/VmrPluginListDescManager.h"
#include "plugin-sdk/plugin-center/content/VmrPluginListItemDescManager.h"
#include "plugin-sdk/plugin-center/testing/VmrPluginCenterTest.h"

namespace {

using platform::Json;
using standin::Reply;

class VmrPluginContentTest : public vmr::testing::VmrPluginCenterTest {
 protected:
  void SetUp() override {
    VmrPluginCenterTest::SetUp();
    renewals = countNotifications(VmrPluginListItemDescManager::kRenewPluginContentNotification);
  }
  // A content-bearing plug-in on the stand-in server.
  Json tile(const std::string& id, const std::string& hasMessage = "Y") {
    return plugin(id, {{"hasMessage", hasMessage},
                       {"url", server->url("/pages/" + id + "/index.html")},
                       {"messageUrl", center->contentUrl(id)},
                       {"updatedDate", "2026-01-02 03:04:05"}});
  }
  void store(const Json& list) {
    ASSERT_TRUE(VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer()->replaceWithItems(list));
  }
  static void logIn() {
    auto login = VelmoraLib::share()->loginInfo();
    login->ssoTicket = "TGT-content";
    login->sessionSecret = "secret";
  }
  static Json content(const std::string& id, const std::string& title) {
    return {{"resultCode", "0"}, {"pluginUid", id}, {"bizData", {{"disTitle", title}, {"disSubTitle", "s"}, {"disMsgCount", "3"}}}};
  }
  static Json shown(const std::string& id) {
    const Json& dic = VmrGlobalVar::sharedVmrGlobalVar()->pluginBizDataDic();
    auto it = dic.find(id);
    return it == dic.end() ? Json() : *it;
  }

  std::shared_ptr<int> renewals;
};

TEST_F(VmrPluginContentTest, AfterALoginEveryContentBearingPluginIsAsked) {
  store(Json::array({tile("a"), tile("b", "y"), tile("n", "N"), plugin("plain")}));
  center->setContent("a", content("a", "A title"));
  center->setContent("b", content("b", "B title"));
  VmrPluginListDescManager().requestAllPluginContent(0);
  settle();
  EXPECT_TRUE(center->contentRequests("a").empty());  // logged out: nothing
  logIn();
  VmrPluginListDescManager().requestAllPluginContent(0);
  settle();
  ASSERT_EQ(center->contentRequests("a").size(), 1u);
  EXPECT_EQ(center->contentRequests("b").size(), 1u);
  EXPECT_TRUE(center->contentRequests("n").empty());
  EXPECT_EQ(*renewals, 2);
  EXPECT_EQ(shown("a")["bizData"]["disTitle"], "A title");
  EXPECT_EQ(shown("b")["bizData"]["disTitle"], "B title");

  const auto request = center->contentRequests("a")[0];
  EXPECT_EQ(request.formValue("ssoTicket"), "TGT-content");
  EXPECT_EQ(request.formValue("appId"), "JQTEST_APP");
  auto list = platform::value::parseJsonArray(request.formValue("pluginList"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0]["pluginUid"], "a");
  EXPECT_EQ((*list)[0]["updateTime"], "2026-01-02 03:04:05");
  EXPECT_FALSE((*list)[0]["extParam"]["signature"].get<std::string>().empty());
  EXPECT_FALSE((*list)[0]["extParam"]["timestamp"].get<std::string>().empty());
}

TEST_F(VmrPluginContentTest, ClosingAPageAsksForThatPluginOnly) {
  logIn();
  store(Json::array({tile("Yes-1", "y"), tile("no", "N")}));
  center->setContent("Yes-1", content("Yes-1", "t"));
  VmrPluginListDescManager().requestOneSpecialPluginContent(0, "yes-1");
  VmrPluginListDescManager().requestOneSpecialPluginContent(0, "no");
  settle();
  EXPECT_EQ(center->contentRequests("Yes-1").size(), 1u);
  EXPECT_TRUE(center->contentRequests("no").empty());
  EXPECT_EQ(*renewals, 1);
  EXPECT_EQ(shown("Yes-1")["bizData"]["disTitle"], "t");
}

TEST_F(VmrPluginContentTest, RepliesWithoutContentKeepTheOldContent) {
  logIn();
  store(Json::array({tile("a")}));
  center->setContent("a", content("a", "old"));
  VmrPluginListDescManager().requestAllPluginContent(0);
  settle();
  ASSERT_EQ(*renewals, 1);
  for (const Reply& reply : {Reply::json(R"({"code":"0","body":[]})"), Reply::json(R"({"code":"0","body":[{}]})"),
                             Reply::json(R"({"code":"0","body":{"a":1}})"), Reply::json(R"({"code":"0","body":["x"]})"),
                             Reply::json(R"({"code":"7","body":[{"pluginUid":"a"}]})"), Reply::text("no json"),
                             Reply::statusOnly(500)}) {
    center->setContentReply("a", reply);
    VmrPluginListDescManager().requestAllPluginContent(0);
    settle();
  }
  EXPECT_EQ(center->contentRequests("a").size(), 8u);
  EXPECT_EQ(*renewals, 1);
  EXPECT_EQ(shown("a")["bizData"]["disTitle"], "old");
}

TEST_F(VmrPluginContentTest, AForeignContentHostIsNotAsked) {
  logIn();
  Json foreign = tile("f");
  foreign["url"] = "https://plugins.example.invalid/f/index.html";
  Json insecure = tile("g");
  insecure["messageUrl"] = "ftp://127.0.0.1/g";
  store(Json::array({foreign, insecure}));
  center->setContent("f", content("f", "t"));
  VmrPluginListDescManager().requestAllPluginContent(0);
  settle();
  EXPECT_TRUE(center->contentRequests("f").empty());
  EXPECT_EQ(*renewals, 0);
  // The plug-in's base URL on the content host makes it its own.
  foreign["h5BaseUrl"] = server->url("/");
  store(Json::array({foreign}));
  VmrPluginListDescManager().requestAllPluginContent(0);
  settle();
  EXPECT_EQ(center->contentRequests("f").size(), 1u);
}

TEST_F(VmrPluginContentTest, TypeOneWaitsAfterContent) {
  logIn();
  store(Json::array({tile("a")}));
  center->setContent("a", content("a", "t"));
  auto item = VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer()->queryPluginListItemWithPluginId("a");
  VmrPluginListItemDescManager::initWithluginContent(1, item)->loadData();
  settle();
  VmrPluginListItemDescManager::initWithluginContent(1, item)->loadData();
  settle();
  EXPECT_EQ(center->contentRequests("a").size(), 1u);
  VmrPluginListItemDescManager::initWithluginContent(0, item)->loadData();
  settle();
  platform::RunLoop::main().advance(600);
  VmrPluginListItemDescManager::initWithluginContent(1, item)->loadData();
  settle();
  EXPECT_EQ(center->contentRequests("a").size(), 3u);
}

}  // namespace
