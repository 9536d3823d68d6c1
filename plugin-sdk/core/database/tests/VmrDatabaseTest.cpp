/*
 * Covers the two database steps of the SDK's start, each run twice to show that the second run
 * leaves the first one's result alone. Both work on real files below the base folder and on the
 * user defaults, so the checks look at the disk and at stored keys as well as at return values.
 */
#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/database/VmrDBChecker.h"
#include "plugin-sdk/core/database/VmrDataBase.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::FileManager;
using platform::UserDefaults;

class VmrDatabaseTest : public platform::testing::PlatformTest {};

TEST_F(VmrDatabaseTest, ASecondCreateKeepsTheFirstQueue) {
  auto db = VmrDataBase::sharedVmrDataBase();
  EXPECT_FALSE(db->queue());
  const std::string folder = VmrTools::baseFolderPath() + "/db";
  VmrTools::createDirIfNotExist(folder);
  db->createDB(folder, "/velmora.sqlite", 2);
  auto first = db->queue();
  ASSERT_TRUE(first);
  EXPECT_TRUE(FileManager::fileExistsAtPath(folder + "/velmora.sqlite"));
  // Folder, file name and version all differ here, yet the same pointer comes back and no second
  // file appears, so the arguments of a later call have no effect.
  db->createDB(VmrTools::baseFolderPath(), "/other.sqlite", 3);
  EXPECT_EQ(db->queue(), first);
  EXPECT_FALSE(FileManager::fileExistsAtPath(VmrTools::baseFolderPath() + "/other.sqlite"));
  bool ran = false;
  // The flag is read right after the call, so the block has to have run before inDatabase returns,
  // and with a database that is not null.
  EXPECT_TRUE(first->inDatabase([&](const auto& database) { ran = database != nullptr; }));
  EXPECT_TRUE(ran);
}

TEST_F(VmrDatabaseTest, FirstStartCleansUpAndASecondChangesNothing) {
  const std::string images = VmrTools::baseFolderPath() + "/imageResource";
  FileManager::createDirectoryAtPath(images);
  // With a file inside, the folder can go only if its contents are removed too.
  FileManager::writeAtomically(images + "/a.png", std::string("x"));
  auto defaults = UserDefaults::standard();
  // Each value is the opposite of what the clean-up writes, so the checks below cannot pass merely
  // because a key was unset.
  defaults->setBool(true, "VelmoraIsLoadLocalJsonPluginListData");
  defaults->setBool(true, "VelmoraIsLoadLocalJsonAppListData");
  defaults->setString("p9", "VelmoraPluginListDataVersion");
  defaults->setString("a9", "VelmoraAppListDataVersion");

  VmrDBChecker::checkVersionUpdate();
  EXPECT_FALSE(FileManager::fileExistsAtPath(images));
  EXPECT_FALSE(defaults->boolForKey("VelmoraIsLoadLocalJsonPluginListData"));
  EXPECT_FALSE(defaults->boolForKey("VelmoraIsLoadLocalJsonAppListData"));
  EXPECT_EQ(defaults->stringForKey("VelmoraPluginListDataVersion"), "");
  EXPECT_EQ(defaults->stringForKey("VelmoraAppListDataVersion"), "");
  EXPECT_EQ(defaults->stringForKey("VelmoraDelImgSRCVersionKey"), "2.0.0");

  // Puts back what the first run took away. The marker now reads "2.0.0", so the second run
  // returns at its first check; otherwise the folder and "p10" would be lost.
  FileManager::createDirectoryAtPath(images);
  defaults->setString("p10", "VelmoraPluginListDataVersion");
  VmrDBChecker::checkVersionUpdate();
  EXPECT_TRUE(FileManager::fileExistsAtPath(images));
  EXPECT_EQ(defaults->stringForKey("VelmoraPluginListDataVersion"), "p10");
}

}  // namespace
