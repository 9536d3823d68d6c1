/*
 * Puts the request configuration on disk from two sources, the bundle's seed and a download, in
 * the same order: make the folder, write atomically, then drop the document cached in VmrEnvTools.
 * Dropping comes after a successful write, so a failed one leaves the old file and the old
 * document in use together. The seed's version is recorded after that, and it is what keeps a
 * later start of the same version from overwriting a download.
 */
#include "plugin-sdk/core/env/VmrOnlineConfigURLDatabaseServer.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {
constexpr const char* kSeedVersionKey = "VelmoraSdkVersionData";
}  // namespace

void VmrOnlineConfigURLDatabaseServer::loadLocalXmlOnlineConfigDataToDatabase() {
  auto defaults = platform::UserDefaults::standard();
  const std::string version = VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkVersion();
  auto stored = defaults->objectForKey(kSeedVersionKey);
  // An empty version matches nothing, so the seed is copied again, as it is when the stored value
  // is not text. Letter case is ignored: "2.0.1-RC" and "2.0.1-rc" count as the same version.
  if (!version.empty() && stored && stored->json() && stored->json()->is_string() &&
      platform::text::equalsIgnoreCase(stored->json()->get<std::string>(), version)) {
    VMR_LOG("sdk版本一样不做xml文件的读取和存储");
    return;
  }
  VmrTools::createDirIfNotExist(VmrEnvTools::requestConfigFolder());
  auto seed = VmrTools::bundlePathForFileName(VmrEnvTools::kConfigFileName);
  if (!seed) {
    VMR_LOG(std::string("bundle中不存在：") + VmrEnvTools::kConfigFileName);
    return;
  }
  platform::FileStatus error;
  auto contents = platform::FileManager::contentsAtPath(*seed, &error);
  if (contents) error = platform::FileManager::writeAtomically(VmrEnvTools::requestConfigPath(), *contents);
  // FileStatus converts to true on success. If the read failed, the write was skipped and error
  // still holds the read's message, so one branch logs either failure.
  if (!contents || !error) {
    VMR_LOG_WARNING("拷贝请求配置文件到沙盒出错：" + error.message);
    return;
  }
  VmrEnvTools::sharedVmrEnvTools()->setInterface_Xml(nullptr);
  defaults->setString(version, kSeedVersionKey);
  defaults->synchronize();
  VMR_LOG("拷贝请求配置文件到沙盒成功");
}

bool VmrOnlineConfigURLDatabaseServer::replaceLocalCopy(const platform::Data& contents) {
  VmrTools::createDirIfNotExist(VmrEnvTools::requestConfigFolder());
  auto status = platform::FileManager::writeAtomically(VmrEnvTools::requestConfigPath(), contents);
  if (!status) {
    VMR_LOG_WARNING("请求URL配置信息写入文件失败：" + status.message);
    return false;
  }
  VmrEnvTools::sharedVmrEnvTools()->setInterface_Xml(nullptr);
  return true;
}
