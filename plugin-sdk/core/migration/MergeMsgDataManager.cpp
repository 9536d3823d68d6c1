#include "plugin-sdk/core/migration/MergeMsgDataManager.h"

#include <memory>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Value.h"
#include "platform/store/ObjectStoreHelper.h"
#include "plugin-sdk/core/migration/VmrDao.h"
#include "plugin-sdk/core/migration/VmrHelp.h"
#include "plugin-sdk/core/models/VmrMsgModel.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"

namespace {

// A value of the store as a text field takes it: null is the empty text.
platform::Json fieldValue(const platform::Json& stored, bool isText) {
  if (stored.is_null() && isText) return "";
  return stored;
}

std::string textOf(const platform::Json& value) {
  return value.is_string() ? value.get<std::string>() : platform::value::stringValue(value);
}

}  // namespace

std::string MergeMsgDataManager::oldStorePath() { return VmrDao::storePathForModel(VmrDao::kModelName); }

void MergeMsgDataManager::mergerOldToNewMsgAndPullTime() {
  auto messageCenter = VmrMessageCenterSeam::shared();
  messageCenter->setUpdateOldMsgDataUserIdStatus(VmrUserDefaultsConfig::getStrData(kUserIdStatusKey).value_or("") !=
                                                 "Y");
  const std::string path = oldStorePath();
  if (!platform::FileManager::fileExistsAtPath(path)) return;

  auto messages = getOldMsg();
  auto times = messages ? getOldPullMsgTime() : std::nullopt;
  if (!messages || !times) {
    VMR_LOG("旧数据库无法读取, 保留旧文件, 下次启动再迁移");
    return;
  }
  if (!messages->empty()) VMR_LOG("UndisplayMessage Count :" + std::to_string(messages->size()));
  const bool messagesSaved = mergerOldToNewMsg(*messages);
  const bool timesSaved = mergerOldToNewPullMsgTime(*times);
  if (!messagesSaved || !timesSaved) {
    VMR_LOG("旧数据未全部存入消息中心, 保留旧文件, 下次启动再迁移");
    return;
  }
  platform::store::ObjectStoreHelper::cleanUp();
  if (removeOldFileAtPath(path)) VMR_LOG("成功移除文件");
}

std::optional<std::vector<VmrMsgList>> MergeMsgDataManager::getOldMsg() {
  return VmrHelp<VmrMsgList>::fetchContentsOfFilterForTable(std::nullopt, std::nullopt, 0, 0);
}

std::optional<std::vector<VmrUserPullMsgTime>> MergeMsgDataManager::getOldPullMsgTime() {
  return VmrHelp<VmrUserPullMsgTime>::fetchContentsOfFilterForTable(std::nullopt, std::nullopt, 0, 0);
}

bool MergeMsgDataManager::mergerOldToNewMsg(const std::vector<VmrMsgList>& messages) {
  auto messageCenter = VmrMessageCenterSeam::shared();
  bool allSaved = true;
  std::size_t skipped = 0;
  for (const auto& old : messages) {
    VmrMsgModel model;
    for (const auto& attribute : VmrMsgList::entity().attributes())
      model.setValueForKey(attribute.name, fieldValue(old.valueForKey(attribute.name),
                                                      attribute.type == platform::store::AttributeType::String));
    if (model.vmr_pullMessageId.empty()) {
      ++skipped;
      continue;
    }
    if (!messageCenter->saveMsgData(model)) allSaved = false;
  }
  if (skipped) VMR_LOG("旧消息没有消息ID, 无法迁移: " + std::to_string(skipped));
  return allSaved;
}

bool MergeMsgDataManager::mergerOldToNewPullMsgTime(const std::vector<VmrUserPullMsgTime>& times) {
  auto messageCenter = VmrMessageCenterSeam::shared();
  bool allSaved = true;
  std::size_t skipped = 0;
  for (const auto& old : times) {
    const std::string time = textOf(fieldValue(old.valueForKey("vmr_pullMsgTime"), true));
    if (time.empty()) {
      ++skipped;
      continue;
    }
    // The message center answers before it returns; an answer that never comes counts as a failure.
    auto saved = std::make_shared<bool>(false);
    messageCenter->saveMsgTime(time, textOf(fieldValue(old.valueForKey("vmr_vorbId"), true)), false,
                               [saved](bool success) { *saved = success; });
    if (!*saved) allSaved = false;
  }
  if (skipped) VMR_LOG("旧拉取时间为空, 无法迁移: " + std::to_string(skipped));
  return allSaved;
}

bool MergeMsgDataManager::removeOldFileAtPath(const std::string& path) {
  std::string lastError;
  for (const char* suffix : {"", "-shm", "-wal"}) {
    const std::string file = path + suffix;
    if (!platform::FileManager::fileExistsAtPath(file)) continue;
    if (auto status = platform::FileManager::removeItemAtPath(file); !status) lastError = status.message;
  }
  if (lastError.empty()) return true;
  VMR_LOG_WARNING("移除文件失败，错误信息：" + lastError);
  return false;
}
