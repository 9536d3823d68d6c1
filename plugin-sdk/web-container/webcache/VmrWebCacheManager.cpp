/*
 * Reads the manifest address and the matching plug-in ids on the caller's thread, then moves to a
 * global queue that requests one download for each id and logs how it ended.
 */
#include "plugin-sdk/web-container/webcache/VmrWebCacheManager.h"

#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrLog.h"

std::shared_ptr<VmrWebCacheManager> VmrWebCacheManager::create() {
  return std::shared_ptr<VmrWebCacheManager>(new VmrWebCacheManager());
}

void VmrWebCacheManager::downLoadWebCacheInBackGround() {
  const double version = platform::DeviceProfile::current().systemVersionNumber();
  // An older system ends the run here, before the address or the plug-in list is read; 6.1, for
  // example, only leaves a log line.
  if (version < 7.0) {
    VMR_LOG(platform::format("系统版本低于ios7(%f)，不启用离线缓存YZIP方式", version));
    return;
  }
  const std::string manifestURL =
      VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kGetNewWebCacheManifest).value_or("");
  std::vector<std::string> pluginIds;
  // Empty entries are skipped and the mode is compared exactly, so "yzip" does not count. Only the
  // ids are kept, so the list items themselves never reach the other thread.
  for (const auto& item : VmrPluginCenterSeam::shared()->getPluginList())
    if (item && item->h5Cacheable == "YZIP") pluginIds.push_back(item->pluginUid);
  // The block owns copies and calls a static method, because this object and these locals may be
  // gone by the time it runs.
  platform::DispatchQueue::global()->async([manifestURL, pluginIds] { queueDownloads(manifestURL, pluginIds); });
}

void VmrWebCacheManager::queueDownloads(const std::string& manifestURL, const std::vector<std::string>& pluginIds) {
  for (const auto& pluginId : pluginIds) {
    // The id is copied into the callback, which can run after this loop has ended. The outcome is
    // only logged, with no retry here.
    KVInterface_HybridCache::downloadPluginCacheFile(
        manifestURL, pluginId, [pluginId](const std::optional<platform::Json>&, KVWebCacheResult result) {
          switch (result) {
            case KVWebCacheResult::KVWEBCACHERESULT_SUCCESS: VMR_LOG("YZIP预下载成功: " + pluginId); break;
            case KVWebCacheResult::KVWEBCACHERESULT_FAILED: VMR_LOG_WARNING("YZIP预下载失败: " + pluginId); break;
            case KVWebCacheResult::KVWEBCACHERESULT_INVALID: VMR_LOG("YZIP预下载无效: " + pluginId); break;
            // Progress is not an end result and may be reported repeatedly, so it is not logged.
            case KVWebCacheResult::KVWEBCACHERESULT_PROGRESS: break;
          }
        });
  }
}
