#include "plugin-sdk/core/migration/VmrDao.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/store/ObjectStoreHelper.h"
#include "plugin-sdk/core/migration/VmrMsgList.h"
#include "plugin-sdk/core/migration/VmrUserPullMsgTime.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

std::shared_ptr<VmrDao> VmrDao::sharedVmrDao() {
  static platform::ProcessInstance<VmrDao> instance;
  return instance.get([] { return std::shared_ptr<VmrDao>(new VmrDao()); });
}

std::string VmrDao::storePathForModel(const std::string& modelName) {
  return VmrTools::baseFolderPath() + "/db/" + modelName + ".sqlite";
}

void VmrDao::setupEnvModel(const std::string& modelName, const std::string& dbFileName) {
  modelName_ = modelName;
  dbFileName_ = dbFileName;
  const std::string path = storePathForModel(modelName);
  if (!platform::FileManager::fileExistsAtPath(path)) return;
  VMR_LOG("路径" + path);
  platform::store::ObjectStoreHelper::setShouldAutoCreateManagedObjectModel(false);
  platform::store::ObjectStoreHelper::setDefaultManagedObjectModel(managedObjectModel());
  if (!platform::store::ObjectStoreHelper::setupCoreDataStackWithStoreAtPath(path))
    VMR_LOG("旧数据库无法打开, 保留文件: " + path);
}

std::shared_ptr<const platform::store::ManagedObjectModel> VmrDao::managedObjectModel() const {
  static const auto model =
      platform::store::ManagedObjectModel::create({VmrMsgList::entity(), VmrUserPullMsgTime::entity()});
  return model;
}
