#include "plugin-sdk/plugin-center/operation/VmrOperationPluginGetZipPackageManager.h"

#include "hybrid-framework/cache/KVZipArchive.h"
#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Text.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginTools.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginZipPackageNetworkServer.h"

using Tools = VmrOperationPluginTools;

namespace {

// Empties a folder; NO when an entry stays.
bool emptyFolder(const std::string& folder) {
  bool ok = true;
  for (const auto& name : Tools::getAllFilesFromDirPath(folder)) ok = Tools::removeFileAtPath(folder + "/" + name) && ok;
  return ok;
}

// Moves every entry of `from` into `to` under its name, replacing an entry there.
bool moveEntries(const std::string& from, const std::string& to) {
  for (const auto& name : Tools::getAllFilesFromDirPath(from)) {
    const std::string target = to + "/" + name;
    if (!Tools::removeFileAtPath(target)) return false;
    auto status = platform::FileManager::moveItemAtPath(from + "/" + name, target);
    if (!status) {
      VMR_LOG_WARNING("moving an unpacked entry failed: " + status.message);
      return false;
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<VmrOperationPluginGetZipPackageManager> VmrOperationPluginGetZipPackageManager::initWithURLString(
    const std::string& url, const std::string& md5, const std::string& version) {
  return std::make_shared<VmrOperationPluginGetZipPackageManager>(url, md5, version);
}

VmrOperationPluginGetZipPackageManager::VmrOperationPluginGetZipPackageManager(std::string url, std::string md5,
                                                                               std::string version)
    : url_(std::move(url)), md5_(std::move(md5)), version_(std::move(version)) {}

std::shared_ptr<VmrNetworkServer> VmrOperationPluginGetZipPackageManager::networkServer() {
  if (!network_) network_ = std::make_shared<VmrOperationPluginZipPackageNetworkServer>(url_);
  return network_;
}

void VmrOperationPluginGetZipPackageManager::hanleResponseFileData(const std::optional<platform::Data>& data) {
  VMR_LOG("请求运营磁贴FileData数据成功");
  auto self = std::static_pointer_cast<VmrOperationPluginGetZipPackageManager>(shared_from_this());
  Tools::fileQueue()->async([self, data = data.value_or(platform::Data{})] {
    if (self->handleRequestOperationZipData(data)) {
      VmrUserDefaultsConfig::setStrData(self->version_, Tools::kVersionKey);
    } else {
      Tools::removeFileAtPath(Tools::zipPath());
      emptyFolder(Tools::tempHtmlResourcePath());
      Tools::deleteHtmlResourceFiles();
    }
    Tools::postCheckOperationPluginStatusNotification();
  });
}

void VmrOperationPluginGetZipPackageManager::handleResponseErrorInfo(const std::optional<platform::Json>& info) {
  VMR_LOG_WARNING("运营磁贴数据请求失败 errorInfo " + errorSummary(info));
  Tools::deleteInstalledPackageAndNotify();
}

void VmrOperationPluginGetZipPackageManager::createOperationPluginDir() {
  VmrTools::createDirIfNotExist(Tools::operationResourcePath());
  VmrTools::createDirIfNotExist(Tools::tempHtmlResourcePath());
  VmrTools::createDirIfNotExist(Tools::htmlResourcePath());
}

bool VmrOperationPluginGetZipPackageManager::unzipFile(const std::string& zipPath, const std::string& folder) {
  const auto result = KVZipArchive::unzip(zipPath, folder);
  if (result == KVZipArchive::Result::CannotOpen) VMR_LOG_WARNING("解压失败");
  if (result != KVZipArchive::Result::Ok)
    VMR_LOG(std::string("the operation package was not unpacked: ") + KVZipArchive::describe(result));
  return result == KVZipArchive::Result::Ok;
}

bool VmrOperationPluginGetZipPackageManager::handleRequestOperationZipData(const platform::Data& data) {
  const std::string md5 = KVInterface_Crypt::Encode_md5_NSData(data).value_or("");
  if (md5.empty() || !platform::text::equalsIgnoreCase(md5, md5_)) {
    VMR_LOG_WARNING("运营磁贴压缩包md5验证失败");
    return false;
  }
  createOperationPluginDir();
  auto status = platform::FileManager::writeAtomically(Tools::zipPath(), data);
  if (!status) {
    VMR_LOG_WARNING("数据写入.zip文件失败:" + status.message);
    return false;
  }
  VMR_LOG("数据成功写入.zip文件");
  if (!emptyFolder(Tools::tempHtmlResourcePath())) return false;
  if (!unzipFile(Tools::zipPath(), Tools::tempHtmlResourcePath())) return false;
  if (!Tools::deleteHtmlResourceFiles()) return false;
  if (!moveEntries(Tools::tempHtmlResourcePath(), Tools::htmlResourcePath())) return false;
  return Tools::removeFileAtPath(Tools::zipPath());
}
