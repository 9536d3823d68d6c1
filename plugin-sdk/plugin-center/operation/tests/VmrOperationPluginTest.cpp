#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginManager.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginTools.h"
#include "plugin-sdk/plugin-center/testing/VmrPluginCenterTest.h"
#include "standin/servers/ZipPackage.h"

namespace {

using platform::FileManager;
using platform::Json;
using standin::Reply;
using standin::ZipPackage;
using Tools = VmrOperationPluginTools;

class VmrOperationPluginTest : public vmr::testing::VmrPluginCenterTest {
 protected:
  void SetUp() override {
    VmrPluginCenterTest::SetUp();
    notifications = countNotifications(Tools::kCheckOperationPluginStatusNotification);
    center->setOperationWindow("2026-01-01 00:00:00", "2026-02-01 00:00:00");
  }
  void check(bool listChanged) {
    auto manager = std::make_shared<VmrOperationPluginManager>();
    manager->setPluginId("op");
    manager->setPluginListChanged(listChanged);
    manager->loadData();
    settle();
  }
  static std::string package(const std::string& page) {
    return ZipPackage().addFile("index.html", page).addDirectory("img").addFile("img/a.txt", "a").bytes();
  }
  void install(const std::string& name, const std::string& page) {
    center->setOperationPackage(name, package(page));
    check(true);
  }
  static std::vector<std::string> installed() { return Tools::getAllFilesFromDirPath(Tools::htmlResourcePath()); }
  static std::string page() { return FileManager::stringWithContentsOfFile(Tools::indexHtmlPath()).value_or(""); }
  std::size_t downloads() const {
    std::size_t count = 0;
    for (const auto& request : center->packageRequests())
      if (request.path != "/operation/manifest.json") ++count;
    return count;
  }

  std::shared_ptr<int> notifications;
};

TEST_F(VmrOperationPluginTest, APackageIsDownloadedCheckedAndInstalled) {
  install("pkg-1.zip", "<p>one</p>");
  EXPECT_EQ(page(), "<p>one</p>");
  EXPECT_EQ(installed(), (std::vector<std::string>{"img", "index.html"}));
  EXPECT_EQ(Tools::installedVersion(), "pkg-1.zip");
  EXPECT_FALSE(FileManager::fileExistsAtPath(Tools::zipPath()));
  EXPECT_TRUE(Tools::getAllFilesFromDirPath(Tools::tempHtmlResourcePath()).empty());
  EXPECT_EQ(*notifications, 1);
  EXPECT_EQ(VmrUserDefaultsConfig::getStrData(Tools::kStartTimeKey), "2026-01-01 00:00:00");
  EXPECT_EQ(VmrUserDefaultsConfig::getStrData(Tools::kEndTimeKey), "2026-02-01 00:00:00");
  // The base URL without "/" reaches ".../manifest.json"; both POSTs carry no fields.
  auto requests = center->packageRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/operation/manifest.json");
  EXPECT_EQ(requests[1].path, "/operation/pkg-1.zip");
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_TRUE(request.form.empty());
  }
}

TEST_F(VmrOperationPluginTest, TheInstalledVersionInAnotherCaseDownloadsNothing) {
  install("pkg-1.zip", "<p>one</p>");
  center->setOperationPackage("PKG-1.ZIP", package("<p>other</p>"));
  check(false);
  EXPECT_EQ(downloads(), 1u);
  EXPECT_EQ(*notifications, 1);  // nothing changed: nothing posted
  check(true);
  EXPECT_EQ(downloads(), 1u);
  EXPECT_EQ(*notifications, 2);  // the list changed
  center->setOperationWindow("2026-01-01 00:00:00", "2026-03-01 00:00:00");
  check(false);
  EXPECT_EQ(downloads(), 1u);
  EXPECT_EQ(*notifications, 3);  // the window changed
  EXPECT_EQ(page(), "<p>one</p>");
}

TEST_F(VmrOperationPluginTest, EveryFailedInstallLeavesNothingInstalled) {
  struct Case {
    const char* name;
    std::function<void(standin::PluginCenterServer&)> arrange;
  } cases[] = {
      {"wrong MD5", [](auto& c) { c.setOperationPackage("pkg-2.zip", package("two"), std::string(32, 'a')); }},
      {"empty manifest", [](auto& c) { c.setManifestReply(Reply::text("")); }},
      {"manifest no object", [](auto& c) { c.setManifestReply(Reply::json("[1,2]")); }},
      {"manifest without md5", [](auto& c) { c.setManifestReply(Reply::json(R"({"name":"pkg-2.zip"})")); }},
      {"manifest failure", [](auto& c) { c.setManifestReply(Reply::statusOnly(500)); }},
      {"entry outside", [](auto& c) {
         c.setOperationPackage("pkg-2.zip", ZipPackage().addFile("index.html", "x").addFile("../evil.txt", "x").bytes());
       }},
      {"truncated zip", [](auto& c) {
         const std::string bytes = package("two");
         c.setOperationPackage("pkg-2.zip", bytes.substr(0, bytes.size() / 2));
       }},
      {"package failure", [](auto& c) {
         c.setOperationPackage("pkg-2.zip", package("two"));
         c.server().route("/operation/pkg-2.zip", Reply::statusOnly(404));
       }},
  };
  for (const auto& c : cases) {
    center->setManifestReply(std::nullopt);
    center->server().removeRoute("", "/operation/pkg-2.zip");
    install("pkg-1.zip", "<p>one</p>");
    ASSERT_EQ(page(), "<p>one</p>") << c.name;
    const int before = *notifications;
    c.arrange(*center);
    check(true);
    EXPECT_TRUE(installed().empty()) << c.name;
    EXPECT_EQ(Tools::installedVersion(), "") << c.name;
    EXPECT_EQ(*notifications, before + 1) << c.name;
    EXPECT_FALSE(FileManager::fileExistsAtPath(Tools::zipPath())) << c.name;
    EXPECT_FALSE(FileManager::fileExistsAtPath(Tools::operationResourcePath() + "/evil.txt")) << c.name;
    EXPECT_FALSE(FileManager::fileExistsAtPath(VmrTools::baseFolderPath() + "/evil.txt")) << c.name;
  }
}

TEST_F(VmrOperationPluginTest, StaleUnpackedFilesNeverReachTheInstall) {
  FileManager::createDirectoryAtPath(Tools::tempHtmlResourcePath());
  FileManager::writeAtomically(Tools::tempHtmlResourcePath() + "/stale.html", std::string("old"));
  install("pkg-1.zip", "<p>one</p>");
  EXPECT_EQ(installed(), (std::vector<std::string>{"img", "index.html"}));
}

TEST_F(VmrOperationPluginTest, IncompleteBaseDataDoesNothing) {
  struct Case {
    const char* name;
    Reply reply;
  } cases[] = {
      {"file base URL", Reply::json(R"({"code":"0","body":{"resourceBaseURL":"file:///etc","startTime":"a","endTime":"b"}})")},
      {"no start", Reply::json(R"({"code":"0","body":{"resourceBaseURL":"http://127.0.0.1:1/x","endTime":"b"}})")},
      {"base URL a number", Reply::json(R"({"code":"0","body":{"resourceBaseURL":7,"startTime":"a","endTime":"b"}})")},
      {"error code", Reply::json(R"({"code":"9","body":{}})")},
      {"failure", Reply::statusOnly(500)},
  };
  for (const auto& c : cases) {
    center->setOperationReply(c.reply);
    check(true);
    EXPECT_TRUE(center->packageRequests().empty()) << c.name;
    EXPECT_EQ(*notifications, 0) << c.name;
    EXPECT_FALSE(VmrUserDefaultsConfig::getStrData(Tools::kStartTimeKey)) << c.name;
  }
}

}  // namespace
