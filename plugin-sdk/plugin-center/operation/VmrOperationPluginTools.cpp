#include "plugin-sdk/plugin-center/operation/VmrOperationPluginTools.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/tools/VmrTools.h"

std::string VmrOperationPluginTools::operationResourcePath() { return VmrTools::baseFolderPath() + "/operationResource"; }
std::string VmrOperationPluginTools::zipPath() { return operationResourcePath() + "/operation.zip"; }
std::string VmrOperationPluginTools::tempHtmlResourcePath() { return operationResourcePath() + "/tempHtmlResource"; }
std::string VmrOperationPluginTools::htmlResourcePath() { return operationResourcePath() + "/htmlResource"; }
std::string VmrOperationPluginTools::indexHtmlPath() { return htmlResourcePath() + "/index.html"; }

std::shared_ptr<platform::DispatchQueue> VmrOperationPluginTools::fileQueue() {
  // Never destroyed: work queued on it may still run while the process exits.
  static auto* queue = new std::shared_ptr<platform::DispatchQueue>(
      platform::DispatchQueue::createSerial("velmora.operationPlugin.files"));
  return *queue;
}

std::vector<std::string> VmrOperationPluginTools::getAllFilesFromDirPath(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& name : platform::FileManager::contentsOfDirectoryAtPath(folder).value_or(std::vector<std::string>{}))
    if (platform::FileManager::fileExistsAtPath(folder + "/" + name)) names.push_back(name);
  return names;
}

bool VmrOperationPluginTools::removeFileAtPath(const std::string& path) {
  if (!platform::FileManager::fileExistsAtPath(path)) return true;
  auto status = platform::FileManager::removeItemAtPath(path);
  if (status) {
    VMR_LOG("成功移除文件");
    return true;
  }
  VMR_LOG_WARNING("移除文件失败，错误信息：" + status.message);
  return false;
}

bool VmrOperationPluginTools::deleteHtmlResourceFiles() {
  bool ok = true;
  const std::string folder = htmlResourcePath();
  for (const auto& name : getAllFilesFromDirPath(folder)) ok = removeFileAtPath(folder + "/" + name) && ok;
  VmrUserDefaultsConfig::setStrData("", kVersionKey);
  return ok;
}

void VmrOperationPluginTools::postCheckOperationPluginStatusNotification() {
  platform::Notification notification;
  notification.name = kCheckOperationPluginStatusNotification;
  platform::NotificationCenter::defaultCenter().postAsyncOnMain(std::move(notification));
}

void VmrOperationPluginTools::deleteInstalledPackageAndNotify() {
  fileQueue()->async([] {
    deleteHtmlResourceFiles();
    postCheckOperationPluginStatusNotification();
  });
}

std::string VmrOperationPluginTools::installedVersion() {
  return VmrUserDefaultsConfig::getStrData(kVersionKey).value_or("");
}
