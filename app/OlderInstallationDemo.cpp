// An older installation brought up to date: a home of its own in which an
// older SDK left its message store, and the plug-in SDK's start-up there,
// which migrates the store. The SDK is one per process and this run's has
// long started, so the start-up runs in a second process of the
// application (agent-app --home <fresh home> --older-installation); the
// step waits for it and removes the home afterwards.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/base/KVVector.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Sandbox.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/migration/MergeMsgDataManager.h"
#include "plugin-sdk/core/migration/VmrDao.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/message-center/core/VMMsgcenter.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/SdkServer.h"
#include "standin/deployment/OldStoreBuilder.h"

// POSIX leaves the declaration of this variable to the program. It is handed to posix_spawn so
// that the child gets the parent's environment.
extern char** environ;

namespace app {
namespace {

// The ids here and below are used both to plant the old rows and to look them up after the
// migration, so both sides agree.
constexpr const char* kUserId = "C-DEMO";
const char* const kVorbIds[] = {"V20000002", "V20000003"};

// The older SDK's store: three messages and two pull times.
bool plantOlderStore() {
  platform::FileManager::createDirectoryAtPath(VmrTools::baseFolderPath() + "/db");
  // The builder takes its model from the SDK's own VmrDao, so the entity and attribute names used
  // below have to exist in that model.
  standin::OldStoreBuilder builder(VmrDao::sharedVmrDao()->managedObjectModel());
  const char* titles[] = {"保单即将到期", "新客户待回访", "续保成功"};
  // Gives OLD-1 to OLD-3 with times one second apart, 20251201090000 to 20251201090002, and order
  // indexes from 1. migratedMessages builds the same three ids again, so a change to the count or
  // the pattern has to be made in both places.
  for (int i = 0; i < 3; ++i)
    builder.add("VmrMsgList", {{"vmr_pullMessageId", "OLD-" + std::to_string(i + 1)},
                               {"vmr_msgTitle", titles[i]},
                               {"vmr_msgContent", std::string("旧版本消息：") + titles[i]},
                               {"vmr_msgTime", 20251201090000LL + i},
                               {"vmr_userId", kUserId},
                               {"vmr_isReaded", "1"},
                               {"vmr_orderIndex", i + 1}});
  builder
      .add("VmrUserPullMsgTime",
           {{"vmr_vorbId", kVorbIds[0]}, {"vmr_pullMsgTime", "20251201000000"}, {"vmr_orderIndex", 1}})
      .add("VmrUserPullMsgTime",
           {{"vmr_vorbId", kVorbIds[1]}, {"vmr_pullMsgTime", "20251130000000"}, {"vmr_orderIndex", 2}});
  return builder.writeTo(MergeMsgDataManager::oldStorePath(), 1);
}

int migratedMessages() {
  int found = 0;
  // Asks the message center and not the old store, so a hit means the row is in the new one.
  // Several rows for one id still count once; a successful call without rows does not count.
  for (int i = 1; i <= 3; ++i) {
    _jq_vm::tagVMMsgDBOperationParams params;
    params.pullMessageId = _jq_kv::KVString::FromUtf8("OLD-" + std::to_string(i));
    params.userId = _jq_kv::KVString::FromUtf8(kUserId);
    _jq_kv::KVVector<_jq_vm::tagVMMsgData> rows;
    if (_jq_vm::VMMsgcenter::GetInstance()->GetMsgDataByPullmsgidAndUserId(params, rows) && rows.GetCount() > 0)
      ++found;
  }
  return found;
}

int migratedPullTimes() {
  int found = 0;
  for (const char* vorbId : kVorbIds) {
    _jq_vm::tagVMMsgDBOperationParams params;
    params.vorbId = _jq_kv::KVString::FromUtf8(vorbId);
    _jq_kv::KVString time;
    // An empty time counts as not migrated. The value itself is not compared with the planted one.
    if (_jq_vm::VMMsgcenter::GetInstance()->GetMsgPullTimeDataByVorbId(params, time) && !time.IsEmpty()) ++found;
  }
  return found;
}

bool oldFilesLeft() {
  // SQLite in write-ahead mode keeps "-shm" and "-wal" files beside the database. One remaining
  // file of the three is enough to answer true.
  for (const char* suffix : {"", "-shm", "-wal"})
    if (platform::FileManager::fileExistsAtPath(MergeMsgDataManager::oldStorePath() + suffix)) return true;
  return false;
}

}  // namespace

int runOlderInstallation(standin::LocalServer& server) {
  // The older SDK's files are there before the SDK first starts.
  const bool planted = plantOlderStore();
  standin::SdkServer sdk(server);
  useStandInHosts(sdk);
  // The installs come before share() and the initialisation, so that the message center and the
  // plug-in center are registered when the SDK's start-up runs.
  VelmoraLib::installInitialisation();
  VmrMessageCenterManager::install();
  VmrPluginCenter::install();
  auto lib = VelmoraLib::share();
  useStandInConfiguration(sdk);
  lib->initVelmoraInfoWithEnv(1);
  settleSdk();
  // Counted after settleSdk has let the start-up's work run; counting earlier could miss rows
  // still being migrated.
  const int messages = migratedMessages();
  const int pullTimes = migratedPullTimes();
  const bool left = oldFilesLeft();
  say(std::string("older installation: ") + (planted ? "its message store planted" : "NO message store planted") +
      " in a fresh home before the SDK started; the start-up migrated " + std::to_string(messages) +
      " of 3 messages and " + std::to_string(pullTimes) + " of 2 pull times into the message center; old files gone: " +
      (left ? "no" : "yes"));
  // Returns 0 when the store was planted, all 3 messages and 2 pull times were found and no old
  // file is left, otherwise 1, in the manner of an exit status.
  return planted && messages == 3 && pullTimes == 2 && !left ? 0 : 1;
}

void showOlderInstallation() {
  namespace fs = std::filesystem;
  // mkdtemp replaces the six X in place and creates the folder. The string therefore has to be
  // writable, and it holds the real path from then on, for the child's argument and the removal
  // alike.
  std::string home = platform::sandbox::tmp() + "/older-installation-XXXXXX";
  if (!::mkdtemp(home.data())) {
    say("older installation: no fresh home could be made");
    return;
  }
  // The list must end with a null pointer, and home must not change before the spawn, as the array
  // points into its buffer. The cast below is needed because posix_spawn takes pointers to
  // non-const char; it does not alter the strings.
  const char* argv[] = {"agent-app", "--home", home.c_str(), "--older-installation", nullptr};
  pid_t child = 0;
  int status = 0;
  // On Linux /proc/self/exe leads to the running executable, so the child is the same program
  // whatever the working directory. posix_spawn returns 0 on success and an error number
  // otherwise.
  const bool started =
      ::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0;
  // The short circuit keeps waitpid from being called without a child. The wait blocks until the
  // child ends; one killed by a signal fails WIFEXITED and is reported as not finished.
  const bool finished = started && ::waitpid(child, &status, 0) == child && WIFEXITED(status);
  // Nothing is printed here on success, since runOlderInstallation prints its own result in the
  // child. WEXITSTATUS has a meaning just for a normal exit, hence the test of finished before it.
  if (!finished || WEXITSTATUS(status) != 0)
    say(std::string("older installation: the start-up in its own home ") +
        (finished ? "ended with status " + std::to_string(WEXITSTATUS(status)) : std::string("did not finish")));
  // With an error_code the removal does not throw, and a path that does not exist is no error. The
  // ".keychain" path lies beside the home, not inside it, so it needs a removal of its own.
  std::error_code error;
  fs::remove_all(home, error);
  fs::remove_all(home + ".keychain", error);
}

}  // namespace app
