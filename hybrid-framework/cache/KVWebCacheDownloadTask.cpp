#include "hybrid-framework/cache/KVWebCacheDownloadTask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hybrid-framework/cache/KVWebCache.h"
#include "hybrid-framework/cache/KVWebCacheChecksum.h"
#include "hybrid-framework/cache/KVWebCacheManager.h"
#include "hybrid-framework/cache/KVWebCachePaths.h"
#include "hybrid-framework/cache/KVWebFileCache.h"
#include "hybrid-framework/facades/HardwareModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"

using platform::FileManager;
using platform::Json;
namespace net = platform::net;
using P = KVWebCachePaths;

namespace {

bool isFinal(kvtask status) {
  return status == kvtask::kVersionFailed || status == kvtask::kFileFailed || status == kvtask::kInstallFailed ||
         status == kvtask::kDone;
}

// A decimal number: digits with an optional sign and fraction.
std::optional<Json> decimalNumber(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0, fraction = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fraction;
  }
  if (i != text.size() || digits + fraction == 0) return std::nullopt;
  const double value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  if (value == std::trunc(value) && std::fabs(value) < 9e15) return Json(static_cast<std::int64_t>(value));
  return Json(value);
}

// The client of the version-only requests of enabling.
std::shared_ptr<net::HTTPClient> versionClient() {
  static platform::ProcessInstance<net::HTTPClient> client;
  return client.get([] {
    auto made = net::HTTPClient::create();
    made->setValidatesStatusCode(true);
    return made;
  });
}

bool isServed(const std::string& pluginId) { return KVWebCache::sharedInstance()->isCurrentWebCachePlugin(pluginId); }

bool allFilesComplete(const Json& manifest) {
  const Json files = platform::value::getArray(platform::value::getObject(manifest, "pluginStructure"), "files");
  for (const Json& file : files) {
    if (platform::value::getText(file, "downloadSign") != "YES") return false;
  }
  return true;
}

// Whether the download area holds a finished download: its manifest, when it
// has one, reads and marks every file complete.
bool downloadIsComplete(const std::string& pluginId) {
  const std::string path = P::downloadFolder(pluginId) + "/manifest.json";
  if (!FileManager::fileExistsAtPath(path)) return true;
  auto stored = FileManager::stringWithContentsOfFile(path);
  if (!stored) return false;
  auto manifest = KVWebFileCache::decryptManifest(*stored, KVWebCacheManager::shareInstance()->encryptKey());
  return manifest && allFilesComplete(*manifest);
}

Json* filesArray(Json& manifest) {
  if (!manifest.is_object()) return nullptr;
  auto structure = manifest.find("pluginStructure");
  if (structure == manifest.end() || !structure->is_object()) return nullptr;
  auto files = structure->find("files");
  if (files == structure->end() || !files->is_array()) return nullptr;
  return &*files;
}

}  // namespace

std::shared_ptr<KVWebCacheDownloadTask> KVWebCacheDownloadTask::create() {
  return std::shared_ptr<KVWebCacheDownloadTask>(new KVWebCacheDownloadTask());
}

KVWebCacheDownloadTask::KVWebCacheDownloadTask() = default;

KVWebCacheDownloadTask::~KVWebCacheDownloadTask() {
  if (manager_) manager_->cancelAllOperations();
}

std::string KVWebCacheDownloadTask::fileNameForUrl(const std::string& url) {
  auto parsed = platform::Url::parse(url);
  std::string name;
  if (parsed) {
    name = parsed->lastPathComponent();
  } else {
    const auto slash = url.rfind('/');
    name = slash == std::string::npos ? url : url.substr(slash + 1);
  }
  return P::isSafeName(name) ? name : std::string();
}

// ---- the version request -------------------------------------------------------

std::optional<Json> KVWebCacheDownloadTask::createPluginVersionRequestHead(const std::string& pluginId,
                                                                           const std::string& pluginVersion) {
  auto version = decimalNumber(pluginVersion);
  if (!version) return std::nullopt;
  auto manager = KVWebCacheManager::shareInstance();
  const std::string deviceId = platform::DeviceProfile::deviceIdentifier();
  const long seconds = static_cast<long>(static_cast<std::int32_t>(platform::clock::wallNow()));
  std::string shortVersion;
  if (auto bundle = platform::Bundle::mainBundle()) {
    if (auto value = bundle->objectForInfoDictionaryKey("CFBundleShortVersionString"); value && value->is_string())
      shortVersion = value->get<std::string>();
  }
  Json body = Json::object();
  body["requestId"] = platform::formatObjC("%@_%ld", deviceId, seconds);
  body["appId"] = manager->appId();
  body["AppVersion"] = manager->appVersion();
  body["extraInfo"] = {{"imei", deviceId},
                       {"model", HardwareModel::hardwareModel()},
                       {"os", "iOS"},
                       {"provider", HardwareModel::carrierName()},
                       {"systemVersion", shortVersion}};
  body["plugins"] = Json::array({{{"pluginId", pluginId}, {"pluginVersion", *version}}});
  return body;
}

bool KVWebCacheDownloadTask::downloadManifestData(const std::string& pluginId, const std::string& pluginVersion,
                                                  const std::string& versionUrl, KVWebCacheResultBlock resultBlock) {
  if (pluginId.empty() || versionUrl.empty() || !P::isSafeName(pluginId)) return false;
  auto body = createPluginVersionRequestHead(pluginId, pluginVersion);
  if (!body) return false;
  auto operation = KVWebCacheOperation::create();
  auto block = std::move(resultBlock);
  const bool created = operation->createPluginVersionRequestOperation(
      versionUrl, *body, [pluginId, block](const std::optional<Json>& entry, kvevent event) {
        if (event != kvevent::kVersionEntry || !entry) {
          if (block) block(std::nullopt, KVWebCacheResult::KVWEBCACHERESULT_FAILED);
          return;
        }
        Json judged = manifestDictioanryMutableCopy(*entry);
        const kvtask status = finishedVersionDataDownload(pluginId, judged, false);
        const bool usable = status == kvtask::kNewVersion || status == kvtask::kDone;
        if (block) block(judged, usable ? KVWebCacheResult::KVWEBCACHERESULT_SUCCESS : KVWebCacheResult::KVWEBCACHERESULT_FAILED);
      });
  if (!created) return false;
  return operation->start(*versionClient(), platform::DispatchQueue::main()) != nullptr;
}

// Judging a version answer E for plug-in P:
// - "resultCode" 20 or 21: the installed version stands; an increment left in
//   the download area is finished when its manifest marks every file complete,
//   and dropped otherwise (what a refused or broken download left is never
//   installed). Status 9.
// - another non-zero "resultCode": status 1.
// - 0: a new version. Every file object is marked "NO"; zip packages left in
//   the download area by an interrupted download are completed; E is stored
//   in the download area (zip mode) or as the plug-in's manifest. Status 2,
//   or, when leftovers were completed, P is not being served and (in zip
//   mode) no file is still pending, the install's status (9 or 8).
kvtask KVWebCacheDownloadTask::finishedVersionDataDownload(const std::string& pluginId, Json& entry, bool isZipModel) {
  if (!P::isSafeName(pluginId) || !entry.is_object()) return kvtask::kVersionFailed;
  const int resultCode = platform::value::getInt(entry, "resultCode", 0);
  const std::string download = P::downloadFolder(pluginId);
  if (resultCode == 20 || resultCode == 21) {
    if (FileManager::isDirectoryAtPath(download) && !downloadIsComplete(pluginId)) {
      // What an interrupted or refused download left: never installed.
      APP_LOG(kvwebcache::kLog, "the incomplete download left for " + pluginId + " is dropped");
      KVWebFileCache::removePluginDownloadFolder(pluginId);
    } else if (FileManager::isDirectoryAtPath(download)) {
      if (KVWebFileCache::moveDownloaedFilesToPluginFolder(pluginId))
        KVWebFileCache::removePluginDownloadFolder(pluginId);
      else
        APP_LOG_WARNING(kvwebcache::kLog, "the increment left for " + pluginId + " could not be installed yet");
    }
    return kvtask::kDone;
  }
  if (resultCode != 0) return kvtask::kVersionFailed;

  Json* files = filesArray(entry);
  if (files) {
    for (Json& file : *files) {
      if (file.is_object()) file["downloadSign"] = "NO";
    }
  }
  int completed = 0;
  if (files && FileManager::isDirectoryAtPath(download)) {
    for (const Json& file : Json(*files)) {
      const std::string name = fileNameForUrl(platform::value::getText(file, "uri"));
      if (name.empty() || !FileManager::fileExistsAtPath(download + "/" + name)) continue;
      const auto outcome = completeDownloadedFile(entry, pluginId, name);
      if (outcome == Completion::Completed) ++completed;
      // A package that verifies but does not unpack is fetched again.
      if (outcome == Completion::UnpackFailed) KVWebFileCache::removeDownloadedFile(pluginId, name);
    }
  }
  const std::string key = KVWebCacheManager::shareInstance()->encryptKey();
  if (!KVWebFileCache::saveDownloadedVersionFile(entry, pluginId, key, isZipModel)) return kvtask::kVersionFailed;
  if (completed == 0 || isServed(pluginId)) return kvtask::kNewVersion;
  if (isZipModel && !allFilesComplete(entry)) return kvtask::kNewVersion;
  if (!isZipModel) FileManager::removeItemAtPath(download + "/manifest.json");  // the one just stored stands
  const bool incremental =
      platform::value::getBool(platform::value::getObject(entry, "pluginStructure"), "incremental");
  return finishedFileDataDownload(pluginId, incremental);
}

std::map<std::string, std::string> KVWebCacheDownloadTask::getUnDownloadFileDictionary(const std::string& pluginId,
                                                                                        const Json& manifest) {
  (void)pluginId;
  std::map<std::string, std::string> pending;
  const Json files = platform::value::getArray(platform::value::getObject(manifest, "pluginStructure"), "files");
  for (const Json& file : files) {
    if (platform::value::getText(file, "downloadSign") == "YES") continue;
    const std::string uri = platform::value::getString(file, "uri");
    const std::string checksum = platform::value::getString(file, "checksum");
    if (!uri.empty() && !checksum.empty()) pending.emplace(uri, checksum);
  }
  return pending;
}

KVWebCacheDownloadTask::Completion KVWebCacheDownloadTask::completeDownloadedFile(Json& manifest,
                                                                                  const std::string& pluginId,
                                                                                  const std::string& fileName) {
  Json* files = filesArray(manifest);
  if (!files || !P::isSafeName(pluginId) || !P::isSafeName(fileName)) return Completion::NotFound;
  for (Json& file : *files) {
    if (fileNameForUrl(platform::value::getText(file, "uri")) != fileName) continue;
    const auto checksum = KVWebCacheChecksum::checksumOfFile(P::downloadFolder(pluginId) + "/" + fileName);
    if (!checksum || *checksum != platform::value::getText(file, "checksum")) return Completion::ChecksumMismatch;
    if (!KVWebFileCache::unzipDownloadedCacheFile(pluginId, fileName)) return Completion::UnpackFailed;
    file["downloadSign"] = "YES";
    return Completion::Completed;
  }
  return Completion::NotFound;
}

bool KVWebCacheDownloadTask::modifyManifestFileDownloadSign(Json& manifest, const std::string& pluginId,
                                                            const std::string& fileName) {
  return completeDownloadedFile(manifest, pluginId, fileName) == Completion::Completed;
}

kvtask KVWebCacheDownloadTask::finishedFileDataDownload(const std::string& pluginId, bool isIncremental) {
  if (isIncremental) {
    if (!KVWebFileCache::moveDownloaedFilesToPluginFolder(pluginId)) {
      APP_LOG_WARNING(kvwebcache::kLog, "increment install failed for " + pluginId);
      return kvtask::kInstallFailed;
    }
    KVWebFileCache::removePluginDownloadFolder(pluginId);
    return kvtask::kDone;
  }
  if (!KVWebFileCache::renameDownloadedCacheFile(pluginId)) {
    APP_LOG_WARNING(kvwebcache::kLog, "install failed for " + pluginId);
    return kvtask::kInstallFailed;
  }
  return kvtask::kDone;
}

// ---- the task --------------------------------------------------------------------

bool KVWebCacheDownloadTask::createDownloadTask(const std::string& pluginId, const std::string& pluginVersion,
                                                const std::string& versionUrl, bool downloadCacheFiles,
                                                KVWebCacheTaskStatusBlock resultBlock) {
  if (pluginId.empty() || versionUrl.empty() || !P::isSafeName(pluginId)) return false;
  auto body = createPluginVersionRequestHead(pluginId, pluginVersion);
  if (!body) return false;
  auto operation = KVWebCacheOperation::create();
  std::weak_ptr<KVWebCacheDownloadTask> weak = weak_from_this();
  if (!operation->createPluginVersionRequestOperation(versionUrl, *body,
                                                      [weak](const std::optional<Json>& entry, kvevent event) {
                                                        if (auto self = weak.lock()) self->versionCompleted(entry, event);
                                                      }))
    return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pluginId_ = pluginId;
    pluginVersion_ = pluginVersion;
    versionUrl_ = versionUrl;
    downloadCacheFiles_ = downloadCacheFiles;
    resultBlock_ = std::move(resultBlock);
  }
  queue_ = platform::DispatchQueue::createSerial("KVWebCacheDownloadTask." + pluginId);
  manager_ = net::HTTPClient::create();
  manager_->setMaxConcurrentOperationCount(kMaxRequestsPerTask);
  manager_->setValidatesStatusCode(true);
  manager_->setCompletionQueue(queue_);
  std::lock_guard<std::mutex> lock(operationLock_);
  operations_.push_back(std::move(operation));
  return true;
}

void KVWebCacheDownloadTask::startTask() {
  if (!manager_) return;
  std::lock_guard<std::mutex> lock(operationLock_);
  for (auto& operation : operations_) operation->start(*manager_, queue_);
  operations_.clear();
}

void KVWebCacheDownloadTask::cancel() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  {
    std::lock_guard<std::mutex> lock(operationLock_);
    operations_.clear();
  }
  if (manager_) manager_->cancelAllOperations();
}

void KVWebCacheDownloadTask::report(const std::optional<Json>& dictionary, kvtask status, float progress) {
  KVWebCacheTaskStatusBlock block;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ended_) return;
    status_ = status;
    if (isFinal(status)) ended_ = true;
    block = resultBlock_;
  }
  if (isFinal(status) && status != kvtask::kDone && manager_) manager_->cancelAllOperations();
  if (block) block(dictionary, status, progress);
}

void KVWebCacheDownloadTask::fail(kvtask status) { report(std::nullopt, status); }

void KVWebCacheDownloadTask::versionCompleted(const std::optional<Json>& entry, kvevent event) {
  auto self = shared_from_this();
  std::string pluginId;
  bool downloadFiles;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ended_) return;
    pluginId = pluginId_;
    downloadFiles = downloadCacheFiles_;
  }
  if (event != kvevent::kVersionEntry || !entry) return report(entry, kvtask::kVersionFailed);

  Json manifest = manifestDictioanryMutableCopy(*entry);
  const Json structure = platform::value::getObject(manifest, "pluginStructure");
  const bool incremental = platform::value::getBool(structure, "incremental");
  kvtask status = finishedVersionDataDownload(pluginId, manifest, true);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    isIncrementUpdate_ = incremental;
    manifestDictonary_ = manifest;
    status_ = status;
  }
  if (downloadFiles && status == kvtask::kNewVersion) {
    auto pending = getUnDownloadFileDictionary(pluginId, manifest);
    if (!pending.empty()) {
      startZipFileDownload(pending, platform::value::getInteger(structure, "size"));
      return;
    }
    status = finishedFileDataDownload(pluginId, incremental);
  }
  report(manifest, status, status == kvtask::kDone ? 1.0f : 0.0f);
}

bool KVWebCacheDownloadTask::startZipFileDownload(const std::map<std::string, std::string>& files,
                                                  std::int64_t allFileBytes) {
  std::string pluginId;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pluginId = pluginId_;
    totalBytes_ = allFileBytes;
    pendingFiles_ = files;
    bytesInFlight_.clear();
  }
  if (!manager_ || files.empty()) return false;
  const std::string download = P::downloadFolder(pluginId);
  if (!FileManager::createDirectoryAtPath(download, true)) {
    APP_LOG_WARNING(kvwebcache::kLog, "the download area of " + pluginId + " cannot be made");
    fail(kvtask::kFileFailed);
    return false;
  }
  std::weak_ptr<KVWebCacheDownloadTask> weak = weak_from_this();
  std::vector<std::shared_ptr<KVWebCacheOperation>> prepared;
  for (const auto& [url, checksum] : files) {
    const std::string name = fileNameForUrl(url);
    auto operation = KVWebCacheOperation::create();
    const bool created =
        !name.empty() &&
        operation->createPluginFileRequestOperation(
            url, pluginId, pluginVersion(), download + "/" + name,
            [weak, url = url, name](const std::optional<std::string>& path, kvevent event, std::int64_t bytes) {
              if (auto self = weak.lock()) self->fileEvent(url, name, path, event, bytes);
            });
    operation->setDeclaredBytes(allFileBytes);
    if (!created) {
      APP_LOG_WARNING(kvwebcache::kLog, "file request cannot be made: " + platform::loggableUrl(url));
      fail(kvtask::kFileFailed);
      return false;
    }
    prepared.push_back(std::move(operation));
  }
  {
    std::lock_guard<std::mutex> lock(operationLock_);
    for (auto& operation : prepared) operations_.push_back(std::move(operation));
  }
  startTask();
  return true;
}

float KVWebCacheDownloadTask::progressLocked() {
  std::int64_t bytes = downloadedFileBytes_;
  for (const auto& [url, soFar] : bytesInFlight_) bytes += soFar;
  float fraction = totalBytes_ > 0 ? static_cast<float>(static_cast<double>(bytes) / static_cast<double>(totalBytes_))
                                   : 0.0f;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  reportedProgress_ = std::max(reportedProgress_, fraction);
  return reportedProgress_;
}

void KVWebCacheDownloadTask::fileEvent(const std::string& url, const std::string& name,
                                       const std::optional<std::string>& path, kvevent event, std::int64_t bytes) {
  auto self = shared_from_this();
  std::string pluginId;
  std::string expected;
  float progress = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ended_) return;
    auto pending = pendingFiles_.find(url);
    if (pending == pendingFiles_.end()) return;  // already complete
    pluginId = pluginId_;
    expected = pending->second;
    if (event == kvevent::kFileProgress) {
      bytesInFlight_[url] = std::max<std::int64_t>(bytes, 0);
      const float before = reportedProgress_;
      progress = progressLocked();
      if (progress <= before) return;  // nothing new to tell
    }
  }
  if (event == kvevent::kFileProgress) return report(std::nullopt, kvtask::kDownloading, progress);
  if (event != kvevent::kFileComplete || !path) return fail(kvtask::kFileFailed);

  const auto checksum = KVWebCacheChecksum::checksumOfFile(*path);
  if (!checksum || *checksum != expected) {
    APP_LOG_WARNING(kvwebcache::kLog, "checksum mismatch: " + platform::loggableUrl(url));
    // A complete file with the wrong bytes would only be continued after its end next time.
    KVWebFileCache::removeDownloadedFile(pluginId, name);
    return fail(kvtask::kFileFailed);
  }
  Json manifest = manifestDictonary();
  const bool isZip = platform::text::hasSuffixIgnoreCase(name, ".zip");
  if (isZip) {
    const auto outcome = completeDownloadedFile(manifest, pluginId, name);
    if (outcome == Completion::UnpackFailed) {
      APP_LOG_WARNING(kvwebcache::kLog, "package refused: " + platform::loggableUrl(url));
      KVWebFileCache::removeDownloadedFile(pluginId, name);
      return fail(kvtask::kInstallFailed);
    }
    if (outcome == Completion::Completed) {
      KVWebFileCache::saveDownloadedVersionFile(manifest, pluginId, KVWebCacheManager::shareInstance()->encryptKey(),
                                                true);
    }
  }
  bool last;
  bool incremental;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    manifestDictonary_ = manifest;
    pendingFiles_.erase(url);
    bytesInFlight_.erase(url);
    downloadedFileBytes_ += bytes;
    last = pendingFiles_.empty();
    progress = progressLocked();
    incremental = isIncrementUpdate_;
  }
  if (!last) return report(std::nullopt, kvtask::kDownloading, progress);
  const kvtask status = finishedFileDataDownload(pluginId, incremental);
  report(std::nullopt, status, status == kvtask::kDone ? 1.0f : progress);
}

std::int64_t KVWebCacheDownloadTask::downloadedZipBytes() const {
  const std::string id = pluginId();
  std::int64_t total = 0;
  for (const auto& sub : KVWebFileCache::findZipFileInPluginDownloadFolder(id)) {
    if (auto size = FileManager::fileSizeAtPath(P::downloadFolder(id) + "/" + sub))
      total += static_cast<std::int64_t>(*size);
  }
  return total;
}

std::string KVWebCacheDownloadTask::pluginId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pluginId_;
}
std::string KVWebCacheDownloadTask::pluginVersion() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pluginVersion_;
}
kvtask KVWebCacheDownloadTask::status() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}
bool KVWebCacheDownloadTask::isIncrementUpdate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return isIncrementUpdate_;
}
bool KVWebCacheDownloadTask::downloadCacheFiles() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return downloadCacheFiles_;
}
Json KVWebCacheDownloadTask::manifestDictonary() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return manifestDictonary_;
}
std::int64_t KVWebCacheDownloadTask::downloadedFileBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return downloadedFileBytes_;
}
