/*
 * Tests the catalogue's whole path: request, reply, archive, stored version and the list read
 * back, along with bundle pictures and the address check. The fixture points the settings at a
 * test server offering version "7" with two apps. Tests then change the server's answer, run a
 * load on the main run loop and compare the file, the version and the records. Since the code
 * under test is reached through shared instances, the tests work on the same objects the module
 * uses.
 */
#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "share-module/data/JQLoadDataFromNetWork.h"
#include "share-module/data/JQShareBundle.h"
#include "share-module/data/JQShareSettings.h"
#include "share-module/data/JQtAllShareAppInformationTool.h"
#include "share-module/data/JQwriteCoreDataTool.h"
#include "share-module/testing/ShareCatalogueTest.h"
#include "standin/servers/ShareCatalogueServer.h"

namespace {

using platform::Json;
using standin::ShareCatalogueServer;
using Records = std::vector<std::shared_ptr<JQappModer>>;

std::vector<std::string> names(const Records& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r->appName);
  return out;
}

// Adds the default catalogue and shortcuts for loading and for looking at what is stored.
class CatalogueDataTest : public sharetest::ShareCatalogueTest {
 protected:
  // The base set-up runs first because the lines after it use server_ and catalogue_.
  void SetUp() override {
    ShareCatalogueTest::SetUp();
    ASSERT_TRUE(JQShareSettings::shared()->setServerAddress(server_->baseUrl()));
    // The second app has a namesake in the shipped list and the first has none, which lets the
    // placeholder checks cover both cases.
    catalogue_->setCatalogue("7", Json::array({ShareCatalogueServer::app("s1", "远程理财", "金融", "恒信保险", "说明一"),
                                               ShareCatalogueServer::app("s2", "保单管家", "金融", "恒信保险")}));
  }

  // One load, waited for; true when its success callback ran.
  bool load() {
    // Either callback ends the wait, but only success sets ok, so a false result means the failure
    // callback ran or the wait ran out.
    bool done = false, ok = false;
    JQLoadDataFromNetWork::Manger()->LoadDataFromNetWrokSuccess([&] { done = ok = true; },
                                                                [&](int) { done = true; });
    // The run loop has to turn here because the connection delivers on the main queue. A wait that
    // runs out is recorded as a test failure of its own.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return done; }, 10));
    return ok;
  }
  static Records read() { return JQwriteCoreDataTool::Manager()->ReadCoreData(); }
  static std::optional<platform::Data> fileBytes() {
    return platform::FileManager::contentsAtPath(JQwriteCoreDataTool::filePath());
  }
  // The key is spelled out rather than taken from kVersionKey, so changing the constant would be
  // noticed.
  static std::optional<std::string> storedVersion() {
    return platform::UserDefaults::standard()->stringForKey("dataVersion");
  }

};

TEST_F(CatalogueDataTest, ANewInstallShowsTheShippedListAndAReplyShowsFromTheNextReading) {
  // No load has run and no version is stored, so this reading takes the shipped branch.
  Records first = read();
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[0]->appName, "安心理财");
  EXPECT_EQ(first[0]->imasPlaceholer, first[0]->imgs);
  EXPECT_FALSE(first[0]->imgs.empty());

  // The reply does not alter the records in first; it shows only in a new reading.
  ASSERT_TRUE(load());
  EXPECT_EQ(storedVersion(), "7");
  Records next = read();
  EXPECT_EQ(names(next), (std::vector<std::string>{"远程理财", "保单管家"}));
  // The shipped namesake gives the placeholders; an app without one keeps them empty.
  EXPECT_EQ(next[1]->iosUrlPlaceholder, "https://apps.agent-app.example/ios/a5");
  EXPECT_EQ(next[1]->appNamePlaceholder, "保单管家");
  // The name "app5_logo" comes from the shipped entry's own pictures, which become the
  // placeholders of the downloaded record.
  EXPECT_EQ(next[1]->imasPlaceholer[0].imgUrl, "app5_logo");
  EXPECT_TRUE(next[0]->iosUrlPlaceholder.empty());
  EXPECT_TRUE(next[0]->imasPlaceholer.empty());
}

TEST_F(CatalogueDataTest, AnEqualVersionLeavesTheFileAsItWas) {
  ASSERT_TRUE(load());
  auto before = fileBytes();
  // The content differs but the version does not. Versions are what is compared, so "s9" must
  // never reach the file, while the load still counts as a success.
  catalogue_->setCatalogue("7", Json::array({ShareCatalogueServer::app("s9", "别的应用", "食", "乐行科技")}));
  ASSERT_TRUE(load());
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(names(read()), (std::vector<std::string>{"远程理财", "保单管家"}));
  // The stored version goes with the next request.
  EXPECT_EQ(catalogue_->requests().back().formValue("dataVersion"), "7");
}

// The first item carries both descriptions, and "description" must win over "companyDescription".
// The second has only the latter, which must then be kept.
TEST_F(CatalogueDataTest, TheReplysDescriptionGoesToTheRecordOfItsItemAndNothingStaysSelected) {
  Json described = ShareCatalogueServer::app("s1", "远程理财", "金融", "恒信保险", "来自回复");
  described["companyDescription"] = "来自映射";
  // A selection sent by the server must not survive into the stored records.
  described["isSeleted"] = true;
  Json plain = ShareCatalogueServer::app("s2", "保单管家", "金融", "恒信保险");
  // With "description" left in, this item would not test the fallback.
  plain.erase("description");
  plain["companyDescription"] = "映射里的说明";
  catalogue_->setCatalogue("8", Json::array({described, plain}));
  ASSERT_TRUE(load());
  Records stored = read();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->companyDescription, "来自回复");
  EXPECT_EQ(stored[1]->companyDescription, "映射里的说明");
  for (const auto& r : stored) EXPECT_FALSE(r->isSeleted()) << r->appName;
}

TEST_F(CatalogueDataTest, TwoLoadsWhileOneRunsSendOneRequest) {
  // The delay keeps the first request running while the second load is asked for.
  catalogue_->setDelay(0.3);
  int successes = 0;
  JQLoadDataFromNetWork::Manger()->LoadDataFromNetWrokSuccess([&] { ++successes; }, nullptr);
  JQLoadDataFromNetWork::Manger()->LoadDataFromNetWrokSuccess([&] { ++successes; }, nullptr);
  // The wait ends at the first success; the count below shows that the ignored load's callback was
  // not called as well.
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return successes > 0; }, 10));
  EXPECT_EQ(catalogue_->requests().size(), 1u);
  EXPECT_EQ(successes, 1);
  // The loader must be idle again afterwards, or later loads would be ignored.
  EXPECT_FALSE(JQLoadDataFromNetWork::Manger()->isLoading());
}

TEST_F(CatalogueDataTest, AFailureAndEveryBadReplyChangeNothingStored) {
  ASSERT_TRUE(load());
  auto before = fileBytes();
  // Version "9" differs from the stored "7", so a reply taken by mistake would change both the
  // file and the version. With an equal version the file would stay the same anyway and the
  // comparison would prove nothing.
  catalogue_->setCatalogue("9", Json::array({ShareCatalogueServer::app("s9", "新应用", "食", "乐行科技")}));
  const std::pair<const char*, ShareCatalogueServer::Answer> cases[] = {
      {"an error status", ShareCatalogueServer::Answer::ErrorStatus},
      {"no JSON", ShareCatalogueServer::Answer::NoJson},
      {"no dataApp", ShareCatalogueServer::Answer::NoDataApp},
      {"an empty dataApp", ShareCatalogueServer::Answer::EmptyDataApp},
      {"no dataVersion", ShareCatalogueServer::Answer::NoDataVersion},
  };
  // The cases run in sequence on the same stored state, so each also shows that the one before
  // left the loader ready for another request.
  for (const auto& [name, answer] : cases) {
    catalogue_->setAnswer(answer);
    EXPECT_FALSE(load()) << name;
    EXPECT_EQ(fileBytes(), before) << name;
    EXPECT_EQ(storedVersion(), "7") << name;
  }
  // With the server stopped the request itself fails, which covers the path without any HTTP
  // reply.
  server_->stop();
  EXPECT_FALSE(load());
  EXPECT_EQ(storedVersion(), "7");
  EXPECT_EQ(names(read()), (std::vector<std::string>{"远程理财", "保单管家"}));
}

TEST_F(CatalogueDataTest, TheFormCarriesTheHostsIdentitiesEscapedInOrder) {
  JQHostIdentity identity;
  identity.deviceId = "device-1";
  // The value holds characters with a meaning in form encoding: "&" and "=" separate fields, "+"
  // stands for a space and "%" starts an escape. Unescaped, it would not come back whole.
  identity.userId = "a&b=c+d%";
  identity.appId = "agent";
  JQShareSettings::shared()->setHostIdentity(identity);
  // The load's result is not checked, since only the request it sent matters here.
  load();
  auto sent = catalogue_->requests().at(0);
  // Ten identity fields and "dataVersion" make 11. Most identities are unset here, which shows
  // that empty ones are still sent by name.
  ASSERT_EQ(sent.form.size(), 11u);
  std::vector<std::string> order;
  for (const auto& [key, value] : sent.form) order.push_back(key);
  EXPECT_EQ(order, (std::vector<std::string>{"deviceId", "deviceType", "appVersion", "sdkVersion", "osVersion", "userId",
                                             "appId", "fromAppId", "ruqPartyNo", "clientNo", "dataVersion"}));
  EXPECT_EQ(sent.formValue("userId"), "a&b=c+d%");
  // Nothing has been stored yet, so the version goes out empty rather than being left out.
  EXPECT_EQ(sent.formValue("dataVersion"), "");
  EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
  // Header names are compared without regard to case and counted, so a second length header under
  // another spelling would be caught.
  int lengths = 0;
  for (const auto& [name, value] : sent.headers)
    if (platform::text::toLowerAscii(name) == "content-length") {
      ++lengths;
      EXPECT_EQ(value, std::to_string(sent.body.size()));
    }
  EXPECT_EQ(lengths, 1);
}

TEST_F(CatalogueDataTest, EveryFieldSurvivesTheArchive) {
  auto record = JQappModer::create();
  int n = 0;
  // Each text field gets its own value, "值1" to "值20", so two fields swapped in the archive would
  // show up as a difference.
  for (std::string* field :
       {&record->androidAppSize, &record->androidIsShow, &record->androidPkg, &record->androidUrl, &record->androidVersion,
        &record->appId, &record->iosUrl, &record->iosUrlPlaceholder, &record->appName, &record->appNamePlaceholder,
        &record->category, &record->categoryPlaceholder, &record->company, &record->companyPlaceholer,
        &record->companyDescription, &record->companyDescriptionPlaceholder, &record->index, &record->iosIsShow,
        &record->isRecommend, &record->primaryColor})
    *field = "值" + std::to_string(++n);
  record->imgs = {JQImage{"i1", JQImage::kLogo, "http://x/1.png", "t1"}};
  record->imasPlaceholer = {JQImage{"p1", JQImage::kIcon, "app1_icon", "t2"}};
  record->setIsSeleted(true);
  auto encoded = record->encode();
  // 20 texts, 2 picture lists and the selection flag make 23.
  EXPECT_EQ(encoded.keys().size(), 23u);
  EXPECT_NE(encoded.find("_isSeleted"), nullptr);
  EXPECT_EQ(*encoded.find("_isSeleted")->asInteger(), 1);

  ASSERT_TRUE(JQwriteCoreDataTool::Manager()->WriteToLocaCoreData({record}));
  platform::UserDefaults::standard()->setString("3", "dataVersion");
  // Reading also fills placeholders from the shipped list. The name here is "值9", the ninth
  // field's value, and the comparison below relies on no shipped app having it; otherwise its
  // placeholders would be overwritten.
  Records back = JQwriteCoreDataTool::Manager()->HasLoadDataFromNetWork();
  ASSERT_EQ(back.size(), 1u);
  // Comparing the encoded forms covers every field at once.
  EXPECT_TRUE(back[0]->encode() == encoded);
  EXPECT_FALSE(JQwriteCoreDataTool::Manager()->WriteToLocaCoreData({}));
}

TEST_F(CatalogueDataTest, ADamagedArchiveGivesAnEmptyListAndALogLine) {
  ASSERT_TRUE(load());
  auto whole = *fileBytes();
  // Half of the bytes stay, so the file exists and can be read but its content is incomplete.
  platform::Data cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
  ASSERT_TRUE(platform::FileManager::writeAtomically(JQwriteCoreDataTool::filePath(), cut));
  // Capturing starts after the damage is done, so the line found comes from the reading below.
  platform::log::Capture log;
  // The version is still stored, so the list is empty rather than the shipped one.
  EXPECT_TRUE(read().empty());
  EXPECT_TRUE(log.contains("the stored catalogue does not decode"));

  // A missing file takes the other failing branch, again without falling back to the shipped list.
  platform::FileManager::removeItemAtPath(JQwriteCoreDataTool::filePath());
  EXPECT_TRUE(read().empty());
}

TEST_F(CatalogueDataTest, BundlePicturesAreTakenAtTheirLargestScaleAndUncached) {
  auto tab = JQShareBundle::imagesNamedFromCustomBundle("sharejqsdk_menu_type_icon_select");
  ASSERT_TRUE(tab);
  // Scale 3 is tried first, so a result of 2 means no usable "@3x" picture was found for this
  // name.
  EXPECT_EQ(tab->scale(), 2);
  EXPECT_EQ(tab->size(), (platform::ui::Size{25, 25}));
  auto logo = JQShareBundle::imagesNamedFromCustomBundle("app1_logo");
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->scale(), 1);
  // The first picture is still held in logo, so a different pointer proves that a new object was
  // made.
  EXPECT_NE(JQShareBundle::imagesNamedFromCustomBundle("app1_logo"), logo);
  // The second name would lead back to a real picture through its path, yet names with path parts
  // must find nothing.
  for (const char* missing : {"absent", "../ShareJQ.bundle/app1_logo", ""})
    EXPECT_FALSE(JQShareBundle::imagesNamedFromCustomBundle(missing)) << missing;
  // The address is well formed and has a host, so it is the scheme alone that gets it refused.
  EXPECT_FALSE(JQShareSettings::shared()->setServerAddress("ftp://example.org"));
}

}  // namespace
