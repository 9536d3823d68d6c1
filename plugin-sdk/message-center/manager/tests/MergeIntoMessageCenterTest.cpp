// The older message store's migration into the real message center's store.
#include <gtest/gtest.h>

#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/FileManager.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrMigrationFixture.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/message-center/core/VMMsgcenter.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"

namespace {

using vmr::testing::MergeMsgDataManagerTest;

// A failed save keeps the files; the next start completes the copy and stores
// nothing twice.
TEST_F(MergeMsgDataManagerTest, AFailedSaveKeepsTheFilesAndTheNextStartStoresNothingTwice) {
  vmr::testing::installMainBundle({{"KDropAppID", "app-1"}});
  _jq_kv::KVMessageObservable::Init();
  VmrMessageCenterManager::install();
  // The fixture's center wraps the real one. The real seam must be taken before the next line
  // installs the wrapper, or the wrapper would become its own inner center and call itself.
  center->inner = VmrMessageCenterSeam::shared();
  VmrMessageCenterSeam::install(center);
  ASSERT_TRUE(center->inner->Init());
  VmrGlobalVar::sharedVmrGlobalVar()->setClientNo("C-1");

  plantStore();
  // Only m-2 is refused, so the first start leaves m-1 stored and the old files in place.
  center->refuse = "m-2";
  start();
  EXPECT_TRUE(platform::FileManager::fileExistsAtPath(path));
  EXPECT_TRUE(VmrMessageCenterManager::msgIdExistsAtDB("m-1"));
  EXPECT_FALSE(VmrMessageCenterManager::msgIdExistsAtDB("m-2"));

  // On the second start m-1 meets its own row. saveMsgData answers YES for a stored message, so
  // the copy can finish, and the loop below finds one row for each id.
  center->refuse.clear();
  start();
  EXPECT_FALSE(oldFilesLeft());
  for (const char* id : {"m-1", "m-2", "m-3"}) {
    auto rows = VmrMessageCenterManager::msgIdExistsAtDB(id);
    ASSERT_TRUE(rows) << id;
    EXPECT_EQ(rows->size(), 1u) << id;
  }
  // The pull time is read from the store by vorbId, so the check doesn't depend on the current
  // login.
  _jq_vm::tagVMMsgDBOperationParams params;
  params.vorbId = _jq_kv::KVString("v-1");
  _jq_kv::KVString time;
  ASSERT_TRUE(_jq_vm::VMMsgcenter::GetInstance()->GetMsgPullTimeDataByVorbId(params, time));
  EXPECT_EQ(time.ToUtf8(), "20260101000000");
}

}  // namespace
