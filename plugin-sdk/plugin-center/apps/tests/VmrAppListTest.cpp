/*
 * Exercises the app list from request to stored rows against a scripted server. The tests set a
 * reply, refresh, and then compare the request count, the stored ids and the number of
 * announcements. Moving the run loop's clock forward opens a new day, which the daily limit needs
 * before another request goes out.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListManager.h"
#include "plugin-sdk/plugin-center/testing/VmrPluginCenterTest.h"

namespace {

using platform::Json;
using standin::Reply;

class VmrAppListTest : public vmr::testing::VmrPluginCenterTest {
 protected:
  // The counter is set up before the test body runs, so it sees every announcement the test
  // causes.
  void SetUp() override {
    VmrPluginCenterTest::SetUp();
    announcements = countNotifications(VmrAppListManager::kGetAppListNotification);
  }
  // A new manager each time, so whatever carries over between refreshes comes from stored data and
  // not from the object. Replies and announcements arrive asynchronously, hence settle() before
  // any check.
  void refresh() {
    std::make_shared<VmrAppListManager>()->loadData();
    settle();
  }
  // Entries in fields override the defaults: app("a", {{"appName", "second"}}) keeps id a but is
  // not named "App a".
  static Json app(const std::string& id, Json fields = Json::object()) {
    Json object = {{"appId", id}, {"appName", "App " + id}, {"iosPkg", "pkg-" + id}, {"iosUrl", "https://a/" + id}};
    for (auto it = fields.begin(); it != fields.end(); ++it) object[it.key()] = it.value();
    return object;
  }
  // Each id is followed by a space, so rows a and b give "a b " and an empty table gives "".
  static std::string ids() {
    std::string text;
    for (const auto& item : std::make_shared<VmrAppListManager>()->queryAllAppItems()) text += item->appId + " ";
    return text;
  }
  std::size_t requests() const { return center->appListRequests().size(); }

  std::shared_ptr<int> announcements;
};

// The list holds a, b and a again; the second a is dropped, so its name "second" must not show up.
TEST_F(VmrAppListTest, AListIsStoredWithItsPicturesInOrder) {
  center->setAppList(Json::array({app("a", {{"bgImgs", Json::array({{{"imgId", "1"}, {"imgUrl", "http://i/1"}},
                                                                      {{"imgId", "2"}, {"imgUrl", "http://i/2"}}})},
                                             {"appSize", 12}}),
                                  app("b"), app("a", {{"appName", "second"}})}),
                     "v1");
  refresh();
  ASSERT_EQ(requests(), 1u);
  EXPECT_EQ(center->appListRequests()[0].formValue("bizSerNo"), "");
  EXPECT_EQ(ids(), "a b ");
  auto items = std::make_shared<VmrAppListManager>()->queryAllAppItems();
  EXPECT_EQ(items[0]->appName, "App a");
  // The server sent the number 12, not a string, and the stored size reads as "".
  EXPECT_EQ(items[0]->appSize, "");
  ASSERT_EQ(items[0]->bgImgs.size(), 2u);
  EXPECT_EQ(items[0]->bgImgs[0].imgUrl, "http://i/1");
  EXPECT_EQ(items[0]->bgImgs[1].imgUrl, "http://i/2");
  EXPECT_TRUE(items[1]->bgImgs.empty());
  // The table has no column of this name, so reading a row does not set it.
  EXPECT_EQ(items[1]->orderIndex, "");
  EXPECT_EQ(*announcements, 1);
}

// Two failures make two requests. The first list makes the third, the refresh after it makes none,
// and the new day brings the fourth.
TEST_F(VmrAppListTest, OncePerDayAfterAListAgainAfterAFailure) {
  center->setAppListReply(Reply::statusOnly(500));
  refresh();
  refresh();
  EXPECT_EQ(requests(), 2u);  // a failure stores no date
  center->setAppListReply(std::nullopt);
  center->setAppList(Json::array({app("a")}), "v1");
  refresh();
  refresh();
  EXPECT_EQ(requests(), 3u);
  platform::RunLoop::main().advance(13.5 * 3600);  // past midnight in the device's time zone
  refresh();
  EXPECT_EQ(requests(), 4u);
}

// "abc" and "ABC" differ only in case, so they count as the same version. The second list carries
// z instead of a, which would reveal a wrong replacement.
TEST_F(VmrAppListTest, AnUnchangedVersionKeepsTheTableAndStoresTheDate) {
  center->setAppList(Json::array({app("a")}), "abc");
  refresh();
  center->setAppList(Json::array({app("z")}), "ABC");
  // Without a new day the second refresh would send no request and the version check would not be
  // reached.
  platform::RunLoop::main().advance(24 * 3600);
  refresh();
  EXPECT_EQ(requests(), 2u);
  EXPECT_EQ(ids(), "a ");
  EXPECT_EQ(*announcements, 1);
  refresh();
  EXPECT_EQ(requests(), 2u);  // today's date stored
}

// Covers an empty list, data that is no array, broken JSON and an error code. The first two carry
// "v2", so a version stored by mistake would show against "v1".
TEST_F(VmrAppListTest, BadRepliesChangeNothing) {
  center->setAppList(Json::array({app("a")}), "v1");
  refresh();
  for (const Reply& reply : {Reply::json(R"({"code":"0","body":{"data":[],"dataVersion":"v2"}})"),
                             Reply::json(R"({"code":"0","body":{"data":"x","dataVersion":"v2"}})"),
                             Reply::text("{broken"), Reply::json(R"({"code":"3"})")}) {
    platform::RunLoop::main().advance(24 * 3600);
    center->setAppListReply(reply);
    const std::size_t before = requests();
    refresh();
    refresh();  // no date was stored: asked again
    // Both refreshes fall on the same day, so two more requests prove that the first stored no
    // date.
    EXPECT_EQ(requests(), before + 2);
    EXPECT_EQ(ids(), "a ");
    EXPECT_EQ(std::make_shared<VmrAppListManager>()->dataVersion(), "v1");
  }
  EXPECT_EQ(*announcements, 1);
}

TEST_F(VmrAppListTest, SeedOnce) {
  auto manager = std::make_shared<VmrAppListManager>();
  manager->loadLocalJsonAppListDataToDatabase();
  settle();
  EXPECT_EQ(ids(), "APP_HOME APP_CAR ");
  EXPECT_EQ(*announcements, 1);
  // The flag is now set, so this call neither inserts nor announces: the count stays 1.
  manager->loadLocalJsonAppListDataToDatabase();
  settle();
  EXPECT_EQ(*announcements, 1);
  EXPECT_EQ(ids(), "APP_HOME APP_CAR ");
}

TEST_F(VmrAppListTest, PicturesFromText) {
  EXPECT_TRUE(VmrAppListDatabaseServer::getVmrAppBgImgModelWithString("").empty());
  EXPECT_TRUE(VmrAppListDatabaseServer::getVmrAppBgImgModelWithString("not json").empty());
  EXPECT_TRUE(VmrAppListDatabaseServer::getVmrAppBgImgModelWithString("[]").empty());
  // The second picture has only its address and must still be kept.
  auto pictures = VmrAppListDatabaseServer::getVmrAppBgImgModelWithString(
      R"([{"imgId":"1","imgUrl":"u1","updateTime":"t"},{"imgUrl":"u2"}])");
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[1].imgUrl, "u2");
}

}  // namespace
