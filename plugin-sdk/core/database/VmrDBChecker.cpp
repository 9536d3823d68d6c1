/*
 * Runs a clean-up that a stored marker limits to one pass. The marker is compared without regard
 * to letter case, and a missing one counts as different.
 */
#include "plugin-sdk/core/database/VmrDBChecker.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Text.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/tools/VmrTools.h"

void VmrDBChecker::checkVersionUpdate() {
  auto marker = VmrUserDefaultsConfig::getStrData("VelmoraDelImgSRCVersionKey");
  if (marker && platform::text::equalsIgnoreCase(*marker, kCleanUpMarker)) return;
  removeFileAtPath(VmrTools::baseFolderPath() + "/imageResource");
  clearPluginAndAppVersion();
  // Stored last, so a start that ends midway leaves the old marker and the next start repeats the
  // work; repeating is harmless, as an absent folder is skipped and the list resets write the same
  // values.
  VmrUserDefaultsConfig::setStrData(kCleanUpMarker, "VelmoraDelImgSRCVersionKey");
}

void VmrDBChecker::clearPluginAndAppVersion() {
  auto pluginCenter = VmrPluginCenterSeam::shared();
  pluginCenter->updateIsLoadLocalJsonAppListData(false);
  pluginCenter->updateAppListDataVersion("");
  pluginCenter->updateIsLoadLocalJsonPluginListData(false);
  pluginCenter->updatePluginListDataVersion("");
}

void VmrDBChecker::removeFileAtPath(const std::string& path) {
  // An absent item is no error: on a first installation this returns without a warning in the log.
  if (!platform::FileManager::fileExistsAtPath(path)) return;
  auto status = platform::FileManager::removeItemAtPath(path);
  if (status) {
    VMR_LOG("成功移除文件");
  } else {
    VMR_LOG_WARNING("移除文件失败，错误信息：" + status.message);
  }
}
