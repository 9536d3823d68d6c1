#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectStoreHelper.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/migration/MergeMsgDataManager.h"
#include "plugin-sdk/core/migration/VmrDao.h"
#include "plugin-sdk/core/migration/VmrHelp.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/message-center/core/VMMsgcenter.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "testing/support/PlatformTest.h"
#include "testing/support/oldstore/OldStoreBuilder.h"

namespace {

using platform::Json;

// The message center as the migration sees it: what it was handed, and
// whether to refuse one message id (as a failing store would).
class RecordingMessageCenter : public VmrMessageCenterSeam {
 public:
  void setUpdateOldMsgDataUserIdStatus(bool pending) override { userIdPending.push_back(pending); }
  bool saveMsgData(const VmrMsgModel& message) override {
    if (inner && message.vmr_pullMessageId != refuse) return inner->saveMsgData(message);
    messages.push_back(message);
    return message.vmr_pullMessageId != refuse;
  }
  void saveMsgTime(const std::string& time, const std::string& vorbId, bool isPublic, StateResult result) override {
    if (inner) return inner->saveMsgTime(time, vorbId, isPublic, std::move(result));
    times.push_back({time, vorbId, isPublic});
    result(true);
  }
  struct Time {
    std::string time, vorbId;
    bool isPublic;
  };
  std::shared_ptr<VmrMessageCenterSeam> inner;  // the real message center, when set
  std::string refuse;
  std::vector<bool> userIdPending;
  std::vector<VmrMsgModel> messages;
  std::vector<Time> times;
};

Json oldMessage(const std::string& id, long long time, const std::string& tag, int order) {
  return {{"vmr_pullMessageId", id}, {"vmr_msgTime", time},           {"vmr_tag", tag},
          {"vmr_orderIndex", order}, {"vmr_userId", "C-1"},           {"vmr_appId", "app-1"},
          {"vmr_isReaded", "1"},     {"vmr_msgTitle", "title " + id}, {"vmr_exParams", "{\"a\":\"it's\",\"b\":[1,2]}"}};
}

class MergeMsgDataManagerTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    center = std::make_shared<RecordingMessageCenter>();
    VmrMessageCenterSeam::install(center);
    path = MergeMsgDataManager::oldStorePath();
    platform::FileManager::createDirectoryAtPath(VmrTools::baseFolderPath() + "/db");
  }

  // An old store of three messages (order 3, 1, 2) and two pull times; `inLog` rows left in "-wal".
  void plantStore(std::size_t inLog = 0) {
    platform::testing::OldStoreBuilder builder(VmrDao::sharedVmrDao()->managedObjectModel());
    builder.add("VmrMsgList", oldMessage("m-3", 20260103090000, "t1", 3))
        .add("VmrMsgList", oldMessage("m-1", 20260101090000, "t2", 1))
        .add("VmrMsgList", oldMessage("m-2", 20260101090000, "t1", 2))
        .add("VmrUserPullMsgTime",
             {{"vmr_vorbId", "v-1"}, {"vmr_pullMsgTime", "20260101000000"}, {"vmr_orderIndex", 1}})
        .add("VmrUserPullMsgTime",
             {{"vmr_vorbId", "v-2"}, {"vmr_pullMsgTime", "20251231000000"}, {"vmr_orderIndex", 2}});
    ASSERT_TRUE(builder.writeTo(path, inLog));
  }
  // A start of the SDK: the store opened, then the migration.
  static void start() {
    VmrDao::sharedVmrDao()->setupEnvModel(VmrDao::kModelName, "");
    MergeMsgDataManager::mergerOldToNewMsgAndPullTime();
  }
  bool oldFilesLeft() const {
    for (const char* suffix : {"", "-shm", "-wal"})
      if (platform::FileManager::fileExistsAtPath(path + suffix)) return true;
    return false;
  }
  std::vector<std::string> savedIds() const {
    std::vector<std::string> out;
    for (const auto& m : center->messages) out.push_back(m.vmr_pullMessageId);
    return out;
  }

  std::shared_ptr<RecordingMessageCenter> center;
  std::string path;
};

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

// Against the real message center: a failed save keeps the files; the next
// start completes the copy and stores nothing twice.
TEST_F(MergeMsgDataManagerTest, AFailedSaveKeepsTheFilesAndTheNextStartStoresNothingTwice) {
  vmr::testing::installMainBundle({{"KDropAppID", "app-1"}});
  _jq_kv::KVMessageObservable::Init();
  VmrMessageCenterManager::install();
  center->inner = VmrMessageCenterSeam::shared();
  VmrMessageCenterSeam::install(center);
  ASSERT_TRUE(center->inner->Init());
  VmrGlobalVar::sharedVmrGlobalVar()->setClientNo("C-1");

  plantStore();
  center->refuse = "m-2";
  start();
  EXPECT_TRUE(platform::FileManager::fileExistsAtPath(path));
  EXPECT_TRUE(VmrMessageCenterManager::msgIdExistsAtDB("m-1"));
  EXPECT_FALSE(VmrMessageCenterManager::msgIdExistsAtDB("m-2"));

  center->refuse.clear();
  start();
  EXPECT_FALSE(oldFilesLeft());
  for (const char* id : {"m-1", "m-2", "m-3"}) {
    auto rows = VmrMessageCenterManager::msgIdExistsAtDB(id);
    ASSERT_TRUE(rows) << id;
    EXPECT_EQ(rows->size(), 1u) << id;
  }
  _jq_vm::tagVMMsgDBOperationParams params;
  params.vorbId = _jq_kv::KVString("v-1");
  _jq_kv::KVString time;
  ASSERT_TRUE(_jq_vm::VMMsgcenter::GetInstance()->GetMsgPullTimeDataByVorbId(params, time));
  EXPECT_EQ(time.ToUtf8(), "20260101000000");
}

}  // namespace
