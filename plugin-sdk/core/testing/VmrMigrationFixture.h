#pragma once
// The fixture of the older message store's migration: a message center that
// records what it is handed (or passes it on to the real one), and an old
// store of three messages and two pull times planted where the migration
// looks. Used by the migration's own tests and by the message center's test
// of the migration into its store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/migration/MergeMsgDataManager.h"
#include "plugin-sdk/core/migration/VmrDao.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "testing/support/PlatformTest.h"
#include "standin/deployment/OldStoreBuilder.h"

namespace vmr::testing {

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

inline platform::Json oldMessage(const std::string& id, long long time, const std::string& tag, int order) {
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
    standin::OldStoreBuilder builder(VmrDao::sharedVmrDao()->managedObjectModel());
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

}  // namespace vmr::testing
