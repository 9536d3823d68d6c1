#include "hybrid-framework/cache/KVWebCacheManager.h"

#include "hybrid-framework/cache/KVWebCache.h"
#include "hybrid-framework/cache/KVWebCacheDownloadQueue.h"
#include "hybrid-framework/cache/KVWebCacheDownloadTask.h"
#include "hybrid-framework/cache/KVWebCachePaths.h"
#include "hybrid-framework/cache/KVWebCacheSettings.h"
#include "hybrid-framework/cache/KVWebFileCache.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"

using platform::Json;
namespace text = platform::text;

std::shared_ptr<KVWebCacheManager> KVWebCacheManager::shareInstance() {
  static platform::ProcessInstance<KVWebCacheManager> instance;
  bool made = false;
  auto manager = instance.get([] { return std::shared_ptr<KVWebCacheManager>(new KVWebCacheManager()); }, &made);
  if (made) {
    KVWebFileCache::createWebCacheDictionary();
    KVWebCache::sharedInstance();
    manager->setOpenLog(true);
  }
  return manager;
}

bool KVWebCacheManager::openLog() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return openLog_;
}

void KVWebCacheManager::setOpenLog(bool on) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    openLog_ = on;
  }
  platform::log::setEnabled(kvwebcache::kLog, on);
  KVWebCache::sharedInstance()->setOpenLog(on);
}

std::string KVWebCacheManager::appId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return appId_;
}
void KVWebCacheManager::setAppId(const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  appId_ = value;
}
std::string KVWebCacheManager::appVersion() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return appVersion_;
}
void KVWebCacheManager::setAppVersion(const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  appVersion_ = value;
}
std::string KVWebCacheManager::encryptKey() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return encryptKey_;
}
void KVWebCacheManager::setEncryptKey(const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  encryptKey_ = value;
}

// Enabling plug-in P for domain D:
// - "update" mode when D does not contain "kvhackfile://", the update flag is
//   set and D begins with "http" or "www" (any case): the server is asked
//   whether the version the serving cache holds for P (or "0") still stands;
//   the block gets the plug-in's entry and 2 when a new manifest was stored or
//   the version stands, else 3.
// - "local" mode otherwise: the block gets nothing and 2 at once when a
//   readable manifest of P is on the device, else 3.
// From now on the serving cache answers only under D.
bool KVWebCacheManager::enablePluginWebCache(const std::string& domain, const std::string& manifestURL,
                                             const std::string& pluginId, bool updateVersion,
                                             KVWebCacheResultBlock resultBlock) {
  if (domain.empty() || pluginId.empty() || !KVWebCachePaths::isSafeName(pluginId)) return false;
  if (encryptKey().empty()) return false;
  const std::string url = manifestURL.empty() ? KVWebCacheSettings::builtInManifestURL() : manifestURL;
  auto cache = KVWebCache::sharedInstance();
  cache->setDomain(domain);

  const std::string lower = text::toLowerAscii(domain);
  const bool update = !text::contains(lower, "kvhackfile://") && updateVersion &&
                      (text::hasPrefix(lower, "http") || text::hasPrefix(lower, "www"));
  if (!update) {
    const bool loaded = cache->loadWebCacheVersionData(pluginId).has_value();
    if (resultBlock) resultBlock(std::nullopt, loaded ? KVWebCacheResult::KVWEBCACHERESULT_SUCCESS : KVWebCacheResult::KVWEBCACHERESULT_FAILED);
    return true;
  }
  const std::string current = cache->loadWebCacheVersionData(pluginId).value_or("0");
  return KVWebCacheDownloadTask::downloadManifestData(
      pluginId, current, url,
      [pluginId, block = std::move(resultBlock)](const std::optional<Json>& entry, KVWebCacheResult result) {
        if (result == KVWebCacheResult::KVWEBCACHERESULT_SUCCESS) KVWebCache::sharedInstance()->loadWebCacheVersionData(pluginId);
        if (block) block(entry, result);
      });
}

bool KVWebCacheManager::downloadPluginCacheFile(const std::string& manifestURL, const std::string& pluginId,
                                                KVWebCacheResultBlock resultBlock) {
  if (pluginId.empty() || !KVWebCachePaths::isSafeName(pluginId)) return false;
  if (KVWebCacheDownloadQueue::sharedInstance()->findPluginInDownloadTaskQueue(pluginId) ||
      KVWebCache::sharedInstance()->isCurrentWebCachePlugin(pluginId)) {
    if (resultBlock) resultBlock(std::nullopt, KVWebCacheResult::KVWEBCACHERESULT_PROGRESS);
    return true;
  }
  const std::string url = manifestURL.empty() ? KVWebCacheSettings::builtInManifestURL() : manifestURL;
  const std::string version = KVWebFileCache::readPluginVersion(pluginId, encryptKey());
  return createPluginWebCacheDownloadTask(url, pluginId, version, true, std::move(resultBlock));
}

bool KVWebCacheManager::createPluginWebCacheDownloadTask(const std::string& manifestURL, const std::string& pluginId,
                                                         const std::string& pluginVersion, bool downloadCacheFiles,
                                                         KVWebCacheResultBlock resultBlock) {
  if (manifestURL.empty() || pluginId.empty() || encryptKey().empty()) return false;
  auto queue = KVWebCacheDownloadQueue::sharedInstance();
  if (queue->findPluginInDownloadTaskQueue(pluginId)) return true;
  const std::string version = pluginVersion.empty() ? "0" : pluginVersion;

  std::weak_ptr<KVWebCacheDownloadQueue> weakQueue = queue;
  auto status = [weakQueue, pluginId, downloadCacheFiles, block = std::move(resultBlock)](
                    const std::optional<Json>&, kvtask taskStatus, float progress) {
    auto queue = weakQueue.lock();
    if (!queue) return;
    KVWebCacheResult code = KVWebCacheResult::KVWEBCACHERESULT_INVALID;
    Json dictionary = Json::object();
    bool remove = true;
    switch (taskStatus) {
      case kvtask::kNewVersion:
        remove = !downloadCacheFiles;
        code = downloadCacheFiles ? KVWebCacheResult::KVWEBCACHERESULT_INVALID : KVWebCacheResult::KVWEBCACHERESULT_PROGRESS;
        break;
      case kvtask::kDownloading:
        remove = false;
        code = KVWebCacheResult::KVWEBCACHERESULT_PROGRESS;
        dictionary["downloadProgress"] = progress;
        break;
      case kvtask::kDone:
        code = KVWebCacheResult::KVWEBCACHERESULT_SUCCESS;
        dictionary["downloadProgress"] = 1.0;
        break;
      case kvtask::kVersionFailed:
      case kvtask::kFileFailed:
      case kvtask::kInstallFailed:
        code = KVWebCacheResult::KVWEBCACHERESULT_FAILED;
        break;
      default:
        code = KVWebCacheResult::KVWEBCACHERESULT_INVALID;
        break;
    }
    if (taskStatus != kvtask::kDownloading) {
      if (remove) queue->removeDownloadTaskFromQueue(pluginId);
      queue->startDownloadTaskFromQueue();
    }
    if (block) block(dictionary, code);
  };

  auto task = KVWebCacheDownloadTask::create();
  if (!task->createDownloadTask(pluginId, version, manifestURL, downloadCacheFiles, std::move(status))) return false;
  queue->addDownloadTaskToQueue(task);
  queue->startDownloadTaskFromQueue();
  return true;
}
