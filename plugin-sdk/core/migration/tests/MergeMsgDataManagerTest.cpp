// The older message store's migration against a recording message center.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectStoreHelper.h"
#include "plugin-sdk/core/migration/MergeMsgDataManager.h"
#include "plugin-sdk/core/migration/VmrDao.h"
#include "plugin-sdk/core/migration/VmrHelp.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrMigrationFixture.h"

namespace {

using vmr::testing::MergeMsgDataManagerTest;

TEST_F(MergeMsgDataManagerTest, WithoutAnOldStoreOnlyTheUserIdFlagIsPassed) {
  start();
  platform::UserDefaults::standard()->setString("Y", MergeMsgDataManager::kUserIdStatusKey);
  start();
  platform::UserDefaults::standard()->setString("N", MergeMsgDataManager::kUserIdStatusKey);
  start();
  EXPECT_EQ(center->userIdPending, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(center->messages.empty());
  EXPECT_FALSE(platform::FileManager::fileExistsAtPath(path));
  EXPECT_FALSE(platform::store::ObjectStoreHelper::defaultContext());
}

TEST_F(MergeMsgDataManagerTest, CopiesMessagesUnchangedAndPullTimesAsPrivateThenRemovesTheFiles) {
  plantStore(2);  // the last message and the first pull time still in "-wal"
  start();
  EXPECT_EQ(savedIds(), (std::vector<std::string>{"m-1", "m-2", "m-3"}));
  ASSERT_EQ(center->messages.size(), 3u);
  const VmrMsgModel& first = center->messages[0];
  EXPECT_EQ(first.vmr_exParams, "{\"a\":\"it's\",\"b\":[1,2]}");
  EXPECT_EQ(first.vmr_msgTime, 20260101090000);
  EXPECT_EQ(first.vmr_orderIndex, 1);
  EXPECT_EQ(first.vmr_msgTitle, "title m-1");
  EXPECT_EQ(first.vmr_actionType, "");  // not held by the old store
  ASSERT_EQ(center->times.size(), 2u);
  EXPECT_EQ(center->times[0].vorbId, "v-1");
  EXPECT_EQ(center->times[0].time, "20260101000000");
  EXPECT_FALSE(center->times[0].isPublic);
  EXPECT_FALSE(center->times[1].isPublic);
  EXPECT_FALSE(oldFilesLeft());

  center->messages.clear();
  start();
  EXPECT_TRUE(center->messages.empty());
}

TEST_F(MergeMsgDataManagerTest, SortKeysTakeTheLastKeysDirection) {
  plantStore();
  VmrDao::sharedVmrDao()->setupEnvModel(VmrDao::kModelName, "");
  auto ids = [](const std::vector<VmrMsgList>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m.valueForKey("vmr_pullMessageId").get<std::string>());
    return out;
  };
  using Help = VmrHelp<VmrMsgList>;
  using P = platform::store::Predicate;
  EXPECT_EQ(ids(Help::syncContentsOfFilterForTable(std::nullopt, Help::SortKeys{"-vmr_msgTime", "vmr_tag"}, 0, 0)),
            (std::vector<std::string>{"m-2", "m-1", "m-3"}));
  EXPECT_EQ(ids(Help::syncContentsOfFilterForTable(std::nullopt, Help::SortKeys{"vmr_msgTime", "-vmr_tag"}, 0, 0)),
            (std::vector<std::string>{"m-3", "m-1", "m-2"}));
  EXPECT_EQ(ids(Help::syncContentsOfFilterForTable(Help::Filter{{"vmr_tag", P::Comparison::Equal, "t1"}}, std::nullopt,
                                                   0, 1)),
            (std::vector<std::string>{"m-2"}));
  // Offset and limit apply only with a filter.
  EXPECT_EQ(ids(Help::syncContentsOfFilterForTable(std::nullopt, std::nullopt, 1, 1)).size(), 3u);
  EXPECT_TRUE(
      Help::syncContentsOfFilterForTable(Help::Filter{{"vmr_tag", P::Comparison::Equal, "none"}}, std::nullopt, 0, 0)
          .empty());
  EXPECT_TRUE(Help::syncContentsOfFilterForTable(std::nullopt, Help::SortKeys{"ZVMR_TAG; --"}, 0, 0).empty());
}

TEST_F(MergeMsgDataManagerTest, ABrokenStoreIsKeptAndNothingIsHandedOver) {
  platform::FileManager::writeAtomically(path, std::string(8192, '\x7f'));
  platform::log::Capture log;
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  start();
  EXPECT_TRUE(center->messages.empty());
  EXPECT_TRUE(platform::FileManager::fileExistsAtPath(path));
  EXPECT_TRUE(log.contains("保留旧文件"));
}

}  // namespace
