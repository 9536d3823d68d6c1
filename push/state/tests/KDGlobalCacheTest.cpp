#include "push/state/KDGlobalCache.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/ArchivePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "push/state/KDPreference.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::ArchiveValue;
using platform::Json;

class KDGlobalCacheTest : public platform::testing::PlatformTest {
 protected:
  static std::string filePath() { return KDPreference::sharedInstance()->fileUrl(); }
  static std::optional<platform::Data> fileBytes() { return platform::FileManager::contentsAtPath(filePath()); }
  // Puts a raw value under a key of the state file, past KDGlobalCache.
  static void putRaw(const std::string& key, const ArchiveValue& value) {
    ASSERT_TRUE(KDPreference::sharedInstance()->setObject(value, key));
  }
  // A relaunch: the stores forget what they hold in memory and read their files again.
  static void relaunch() { platform::UserDefaults::standard()->reloadFromDisk(); }
};

TEST_F(KDGlobalCacheTest, TheFileLivesInCachesUnderItsName) {
  EXPECT_EQ(filePath(), platform::sandbox::caches() + "/.kDrop_localData");
  KDGlobalCache::saveRegisted(true);
  auto file = platform::plist::readArchiveValueFile(filePath());
  ASSERT_TRUE(file);
  ASSERT_NE(file->find("RegisterKey"), nullptr);
  EXPECT_TRUE(*file->find("RegisterKey")->asBoolean());
}

TEST_F(KDGlobalCacheTest, EveryKeySurvivesARelaunch) {
  KDGlobalCache::cacheDeviceToken(std::string("ab01"));
  KDGlobalCache::isIgnoreGPS(true);
  KDGlobalCache::saveFrequencyTime(kStartWallTime);
  KDGlobalCache::saveOnceReported(true);
  KDGlobalCache::increaseAppLaunchedNum();
  KDGlobalCache::increaseAppLaunchedNum();
  KDGlobalCache::increaseAppQuitNum();
  KDGlobalCache::saveLocation(121.5, 31.25);
  KDGlobalCache::saveReaded(std::string("m1"));
  KDGlobalCache::saveReaded(std::string("m2"));
  KDGlobalCache::saveRegisted(true);
  KDGlobalCache::saveCustomViews(Json{{"home", "Home.home.open:.push"}});
  KDGlobalCache::saveUnUploadCustomViews(Json{{"news", "News.news.open:.present"}});
  KDGlobalCache::cacheUserTags({"vip", "北京"});
  KDGlobalCache::cacheUnUploadTags({"new"});

  relaunch();

  EXPECT_EQ(KDGlobalCache::deviceToken(), "ab01");
  EXPECT_TRUE(KDGlobalCache::currentGPSIgnore());
  EXPECT_EQ(KDGlobalCache::frequencyTime(), kStartWallTime);
  EXPECT_TRUE(KDGlobalCache::onceReported());
  EXPECT_EQ(KDGlobalCache::appLaunchedNum(), 2);
  EXPECT_EQ(KDGlobalCache::appQuitNum(), 1);
  EXPECT_EQ(KDGlobalCache::location(), "121.500000,31.250000");
  EXPECT_EQ(KDGlobalCache::loadReaded(), (std::vector<std::string>{"m1", "m2"}));
  EXPECT_TRUE(KDGlobalCache::loadRestered());
  EXPECT_EQ(KDGlobalCache::loadCustomViews(), (Json{{"home", "Home.home.open:.push"}}));
  EXPECT_EQ(KDGlobalCache::loadUnUploadCustomViews(), (Json{{"news", "News.news.open:.present"}}));
  EXPECT_EQ(KDGlobalCache::userTags(), (Json{{"vip", "1"}, {"北京", "1"}}));
  EXPECT_EQ(KDGlobalCache::unUploadUserTags(), (Json{{"new", "0"}}));
  EXPECT_EQ(KDGlobalCache::loadUnUploadTags(), std::vector<std::string>{"new"});
}

TEST_F(KDGlobalCacheTest, SaveReadedAddsEachIdOnceAndIgnoresNone) {
  KDGlobalCache::saveReaded(std::nullopt);
  EXPECT_FALSE(platform::FileManager::fileExistsAtPath(filePath()));
  EXPECT_FALSE(KDGlobalCache::loadReaded().has_value());

  KDGlobalCache::saveReaded(std::string("m1"));
  auto before = fileBytes();
  KDGlobalCache::saveReaded(std::string("m1"));
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(KDGlobalCache::loadReaded(), std::vector<std::string>{"m1"});

  KDGlobalCache::clearReaded();
  EXPECT_FALSE(KDGlobalCache::loadReaded().has_value());
}

TEST_F(KDGlobalCacheTest, EmptyStoresAnswerAsThePartsOfThePushClientExpect) {
  EXPECT_TRUE(KDGlobalCache::loadUnUploadTags().empty());
  EXPECT_FALSE(KDGlobalCache::unUploadUserTags().has_value());

  KDGlobalCache::deleteUserTags("absent");
  EXPECT_EQ(KDGlobalCache::userTags(), Json::object());

  KDGlobalCache::cacheUserTags({"a", "b"});
  KDGlobalCache::deleteUserTags("a");
  EXPECT_EQ(KDGlobalCache::userTags(), (Json{{"b", "1"}}));

  KDGlobalCache::saveCustomViews(nullptr);
  KDGlobalCache::saveCustomViews(Json::array({"x"}));
  EXPECT_FALSE(KDGlobalCache::loadCustomViews().has_value());
}

TEST_F(KDGlobalCacheTest, ARemovedFileMeansNotRegisteredAndNothingStored) {
  KDGlobalCache::saveRegisted(true);
  KDGlobalCache::saveReaded(std::string("m1"));
  KDGlobalCache::saveCustomViews(Json{{"a", "A.a.b.push"}});
  KDGlobalCache::cacheUserTags({"t"});
  KDGlobalCache::cacheUnUploadTags({"u"});
  ASSERT_TRUE(platform::FileManager::removeItemAtPath(filePath()));

  EXPECT_FALSE(KDGlobalCache::loadRestered());
  EXPECT_FALSE(KDGlobalCache::loadReaded());
  EXPECT_FALSE(KDGlobalCache::loadCustomViews());
  EXPECT_FALSE(KDGlobalCache::loadUnUploadCustomViews());
  EXPECT_FALSE(KDGlobalCache::userTags());
  EXPECT_FALSE(KDGlobalCache::unUploadUserTags());
}

TEST_F(KDGlobalCacheTest, ADamagedArchivedValueReadsAsMissingAndIsLogged) {
  ArchiveValue wrongKind = ArchiveValue::data(*platform::KeyedArchiver::archivedDataWithRootObject(
      ArchiveValue::array({ArchiveValue::text("m1")})));
  platform::Data cut = *platform::KeyedArchiver::archivedDataWithRootObject(ArchiveValue::textSet({"m1", "m2"}));
  cut.resize(cut.size() / 2);
  const std::pair<const char*, ArchiveValue> cases[] = {
      {"garbage bytes", ArchiveValue::data(platform::dataFromString("not an archive"))},
      {"archive cut short", ArchiveValue::data(cut)},
      {"an array where a set belongs", wrongKind},
      {"a text where an archive belongs", ArchiveValue::text("m1")},
  };
  KDGlobalCache::saveRegisted(true);
  for (const auto& [name, value] : cases) {
    putRaw("ReadIdKey", value);
    platform::log::Capture log;
    EXPECT_FALSE(KDGlobalCache::loadReaded().has_value()) << name;
    EXPECT_TRUE(log.contains("ReadIdKey")) << name;
    // Nothing else is lost, and the next save starts a sound set.
    EXPECT_TRUE(KDGlobalCache::loadRestered()) << name;
    KDGlobalCache::saveReaded(std::string("m9"));
    EXPECT_EQ(KDGlobalCache::loadReaded(), std::vector<std::string>{"m9"}) << name;
  }
}

TEST_F(KDGlobalCacheTest, ADamagedFileReadsAsEmptyAndIsLogged) {
  platform::FileManager::createDirectoryAtPath(platform::sandbox::caches());
  ASSERT_TRUE(platform::FileManager::writeAtomically(filePath(), std::string("<plist><dict><key>Reg")));
  platform::log::Capture log;
  EXPECT_FALSE(KDGlobalCache::loadRestered());
  EXPECT_TRUE(log.contains("damaged"));
  KDGlobalCache::saveRegisted(true);
  EXPECT_TRUE(KDGlobalCache::loadRestered());
}

TEST_F(KDGlobalCacheTest, UseCountsKeepWhatWasCountedWhileAReportRan) {
  for (int i = 0; i < 3; ++i) KDGlobalCache::increaseAppLaunchedNum();
  KDGlobalCache::increaseAppQuitNum();
  auto sentLaunched = KDGlobalCache::appLaunchedNum();
  auto sentQuit = KDGlobalCache::appQuitNum();
  KDGlobalCache::increaseAppLaunchedNum();  // while the report is on its way
  KDGlobalCache::subtractUseCounts(sentLaunched, sentQuit);
  EXPECT_EQ(KDGlobalCache::appLaunchedNum(), 1);
  EXPECT_EQ(KDGlobalCache::appQuitNum(), 0);
}

TEST_F(KDGlobalCacheTest, TwoThreadsWritingAtOnceLoseNothing) {
  constexpr int kEach = 500;
  auto writer = [](const std::string& prefix) {
    for (int i = 0; i < kEach; ++i) {
      KDGlobalCache::saveReaded(prefix + std::to_string(i));
      KDGlobalCache::cacheUserTags({prefix + "tag" + std::to_string(i)});
    }
  };
  std::thread a(writer, "a");
  std::thread b(writer, "b");
  a.join();
  b.join();
  EXPECT_EQ(KDGlobalCache::loadReaded()->size(), 2u * kEach);
  EXPECT_EQ(KDGlobalCache::userTags()->size(), 2u * kEach);
}

}  // namespace
