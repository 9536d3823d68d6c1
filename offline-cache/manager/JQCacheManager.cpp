/*
 * Keeps a site's offline web files up to date and reports the outcome as one code. A start records
 * its names, tells the cache which site it serves, may install the copy shipped in the app bundle,
 * then fetches the version file and, if its digest differs from the local manifest's, the
 * manifest. Each start takes a new number, and late callbacks that carry an older one do nothing.
 * The settings and the finish block sit behind one mutex, and cacheFinishWithResultType hands over
 * the block.
 */
#include "offline-cache/manager/JQCacheManager.h"

#include "offline-cache/download/JQCacheDownload.h"
#include "offline-cache/download/JQCacheLog.h"
#include "offline-cache/download/JQMD5.h"
#include "offline-cache/manager/JQCacheManifest.h"
#include "offline-cache/manager/JQCacheVersion.h"
#include "offline-cache/manager/JQCacheWorkingCopy.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"

using platform::Data;
using platform::Json;
using platform::FileManager;

namespace {

// The text of a JSON document, scalars at the top level allowed, with the platform's nesting limit.
std::optional<Json> parseJSON(const Data& data) { return platform::value::parseJson(data); }

std::optional<std::string> textFor(const Json& dictionary, const char* key) {
  if (!dictionary.is_object()) return std::nullopt;
  auto it = dictionary.find(key);
  if (it == dictionary.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::string appVersion() {
  auto value = platform::Bundle::mainBundle()->objectForInfoDictionaryKey("CFBundleVersion");
  return value && value->is_string() ? value->get<std::string>() : "";
}

// The shipped copy of the root in the main bundle, when there is one.
std::optional<std::string> shippedFolder(const std::string& rootDirectory) {
  auto path = platform::Bundle::mainBundle()->pathForResource(rootDirectory, "");
  if (!path || !FileManager::isDirectoryAtPath(*path)) return std::nullopt;
  return path;
}

}  // namespace

std::shared_ptr<JQCacheManager> JQCacheManager::share() {
  static platform::ProcessInstance<JQCacheManager> instance;
  bool made = false;
  auto manager = instance.get([] { return std::shared_ptr<JQCacheManager>(new JQCacheManager()); }, &made);
  // Set only for the call that makes the manager, so a later share() neither installs the URL
  // cache again nor undoes a log switch the application has made.
  if (made) {
    platform::net::URLCache::setSharedURLCache(manager->cache_);
    manager->openLog(true);
  }
  return manager;
}

JQCacheManager::JQCacheManager()
    : cache_(JQCache::share()), copyQueue_(platform::DispatchQueue::createSerial("offline-cache.install")) {}

bool JQCacheManager::openLog() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return openLog_;
}

void JQCacheManager::openLog(bool on) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    openLog_ = on;
  }
  platform::log::setEnabled(jqcache::kLog, on);
}

std::string JQCacheManager::rootDirectory() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rootDirectory_;
}
std::string JQCacheManager::domain() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return domain_;
}
std::string JQCacheManager::webVersionFileName() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return webVersionFileName_;
}
std::string JQCacheManager::manifestFileName() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return manifestFileName_;
}
Json JQCacheManager::webVersionDictionary() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return webVersionDictionary_;
}

bool JQCacheManager::isCurrent(std::uint64_t start) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // If start 2 begins while a download of start 1 is running, start_ is 2 and the late callback,
  // still carrying 1, is turned away.
  return start == start_;
}

std::optional<std::string> JQCacheManager::workingCopyFile(const std::string& name) const {
  // rootDirectory() takes mutex_, which is not recursive, so this and the methods that use it must
  // not be called with the lock held.
  return JQCacheWorkingCopy::pathFor(rootDirectory(), name);
}

// ---- the start ----

void JQCacheManager::startWebCacheWithRootDirectory(const std::string& rootDirectory, const std::string& domain,
                                                    const std::string& webVersionFileName,
                                                    const std::string& manifestFileName, bool downloadWebVersion,
                                                    FinishBlock finish) {
  const std::string versionName = webVersionFileName.empty() ? kDefaultWebVersionFileName : webVersionFileName;
  const std::string manifestName = manifestFileName.empty() ? kDefaultManifestFileName : manifestFileName;
  const bool safe = JQCacheWorkingCopy::isSafeName(rootDirectory) && JQCacheWorkingCopy::isSafeName(versionName) &&
                    JQCacheWorkingCopy::isSafeName(manifestName);
  // Trailing slashes go, since the download addresses are built as domain, one slash, file name.
  std::string site = domain;
  while (!site.empty() && site.back() == '/') site.pop_back();

  std::uint64_t start;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The number and the settings change under one lock, so once the number reads as current the
    // names are the new ones too. Replacing resultBlock_ also drops a block still waiting from an
    // earlier start; it is not called.
    start = ++start_;
    rootDirectory_ = safe ? rootDirectory : "";
    domain_ = safe ? site : "";
    webVersionFileName_ = versionName;
    manifestFileName_ = manifestName;
    webVersionDictionary_ = Json::object();
    resultBlock_ = std::move(finish);
  }
  if (!safe) {
    JQCACHE_LOG_WARNING("refused the start: the root or a file name is not one plain path component");
    cache_->beginSite({});
    return cacheFinishWithResultType(start, JQCacheFinishCode::VersionNotFetched);
  }
  cache_->beginSite({site, rootDirectory, versionName, manifestName});
  JQCACHE_LOG(rootDirectory + "缓存根目录:" + JQCacheWorkingCopy::folder(rootDirectory).value_or(""));
  // Without a server check the code is Current, and the finish step takes the listing from the
  // manifest on disk if the cache has none.
  if (!downloadWebVersion) return cacheFinishWithResultType(start, JQCacheFinishCode::Current);

  const auto stored = getStoredVersion();
  const std::string app = appVersion();
  JQCACHE_LOG("沙盒版本:" + stored.value_or("(null)") + "   壳版本:" + app);
  // The shipped copy is looked at only when no version is stored or the application is newer than
  // the stored one; otherwise the files on disk go straight to the server check.
  if (stored && !JQCacheVersion::isNewer(app, *stored)) return checkSourceAndDownload(start, app);

  const auto shipped = shippedFolder(rootDirectory);
  const auto shippedVersion = shipped ? FileManager::contentsAtPath(*shipped + "/" + versionName) : std::nullopt;
  if (!shippedVersion) return checkSourceAndDownload(start, app);
  const auto shippedJSON = parseJSON(*shippedVersion);
  const auto shippedDigest = shippedJSON ? textFor(*shippedJSON, "mfMD5") : std::nullopt;
  const auto localDigest = getLocalManifetMD5();
  // Both digests have to exist and agree for the install to be skipped. With no local manifest, or
  // no mfMD5 in the shipped file, the shipped copy replaces the working copy.
  if (shippedDigest && localDigest && *shippedDigest == *localDigest) return checkSourceAndDownload(start, app);
  copyClentCacheToDocument(start, *shipped, app);
}

void JQCacheManager::checkSourceAndDownload(std::uint64_t start, const std::string& appVersion) {
  chectCacheSource();
  saveVerion(appVersion);
  downloadWebVersion(start);
}

void JQCacheManager::chectCacheSource() {
  const std::string root = rootDirectory();
  const auto folder = JQCacheWorkingCopy::folder(root);
  if (!folder) return;
  if (!FileManager::fileExistsAtPath(*folder) && !shippedFolder(root)) FileManager::createDirectoryAtPath(*folder, true);
  addSkipBackupAttributeToItemAtURL(*folder);
  // An empty file marks a fresh working copy: getStoredVersion takes size 0 as no version and does
  // not set the file aside as damaged.
  const std::string plist = *folder + "/" + kVersionPlistName;
  if (!FileManager::fileExistsAtPath(plist)) FileManager::writeAtomically(plist, Data());
}

bool JQCacheManager::addSkipBackupAttributeToItemAtURL(const std::string& path) {
  // Every system version keeps the flag the same way here: the platform's
  // exclude-from-backup attribute of the item.
  const auto status = FileManager::setExcludedFromBackup(path, true);
  if (!status) {
    const auto slash = path.rfind('/');
    JQCACHE_LOG_WARNING("Error excluding " + path.substr(slash == std::string::npos ? 0 : slash + 1) + " from backup " +
                status.message);
  }
  return static_cast<bool>(status);
}

void JQCacheManager::copyClentCacheToDocument(std::uint64_t start, const std::string& shippedFolder,
                                              const std::string& appVersion) {
  const auto folder = JQCacheWorkingCopy::folder(rootDirectory());
  if (!folder) return;
  std::weak_ptr<JQCacheManager> weak = weak_from_this();
  // The serial queue keeps the installs of two starts from overlapping. The old folder is removed
  // first, so that its files do not linger beside the shipped ones. The manager is held weakly, so
  // a queued copy does not keep it alive.
  copyQueue_->async([weak, start, folder = *folder, shippedFolder, appVersion] {
    // clearAllCached, then the copy.
    if (FileManager::fileExistsAtPath(folder)) FileManager::removeItemAtPath(folder);
    JQCACHE_LOG("拷贝壳中缓存文件到沙盒中");
    FileManager::copyItemAtPath(shippedFolder, folder);
    platform::DispatchQueue::main()->async([weak, start, appVersion] {
      auto self = weak.lock();
      if (!self || !self->isCurrent(start)) return;
      // Saved only after the copy: a version written earlier would have been deleted with the old
      // folder.
      self->saveVerion(appVersion);
      self->downloadWebVersion(start);
    });
  });
}

std::optional<std::string> JQCacheManager::getStoredVersion() const {
  const auto path = workingCopyFile(kVersionPlistName);
  if (!path || !FileManager::fileExistsAtPath(*path)) return std::nullopt;
  const auto plist = platform::plist::readFile(*path);
  if (!plist) {
    // An empty file is what a fresh working copy holds; anything else unreadable is damage.
    if (FileManager::fileSizeAtPath(*path).value_or(0) > 0) {
      JQCACHE_LOG_WARNING("root.plist is damaged; kept aside, the shipped copy is installed again");
      FileManager::setAsideDamagedFile(*path);
    }
    return std::nullopt;
  }
  return textFor(*plist, "version");
}

void JQCacheManager::saveVerion(const std::string& version) {
  if (const auto path = workingCopyFile(kVersionPlistName)) platform::plist::writeFile(*path, Json{{"version", version}});
}

// ---- the server check ----

void JQCacheManager::downloadWebVersion(std::uint64_t start) {
  std::weak_ptr<JQCacheManager> weak = weak_from_this();
  JQCacheDownload::downloadWithURL(domain() + "/" + webVersionFileName(), [weak, start](bool isFail, const Data& data) {
    auto self = weak.lock();
    if (self && self->isCurrent(start)) self->webVersionDownloaded(start, isFail, data);
  });
}

void JQCacheManager::webVersionDownloaded(std::uint64_t start, bool isFail, const Data& data) {
  if (isFail) return cacheFinishWithResultType(start, JQCacheFinishCode::VersionNotFetched);
  auto version = parseJSON(data);
  // The HTTP status is not examined, so an error page in HTML ends here as VersionNotJSON.
  if (!version) return cacheFinishWithResultType(start, JQCacheFinishCode::VersionNotJSON);
  const auto serverDigest = textFor(*version, "mfMD5");
  // The local side is the digest of the manifest file on disk, not the mfMD5 of a saved version
  // file. If the manifest download fails after the version file was saved, the next start still
  // sees the difference and tries again.
  const auto localDigest = getLocalManifetMD5();
  JQCACHE_LOG("webVersion.json文件下载成功 webVersion :" + serverDigest.value_or("(null)"));
  JQCACHE_LOG("Local WebVersion---" + localDigest.value_or("(null)"));
  // A digest missing on either side counts as different, so a first run goes on to the manifest.
  if (serverDigest && localDigest && *serverDigest == *localDigest) {
    JQCACHE_LOG("本地缓存版本和服务器缓存版本一致");
    return cacheFinishWithResultType(start, JQCacheFinishCode::Current);
  }
  JQCACHE_LOG("本地缓存版本和服务器缓存版本不一致，需要更新");
  {
    // The lock ends with this block because saveWebVersion and downloadManifest call getters that
    // take it again.
    std::lock_guard<std::mutex> lock(mutex_);
    webVersionDictionary_ = std::move(*version);
  }
  saveWebVersion(data);
  downloadManifest(start);
}

void JQCacheManager::saveWebVersion(const Data& data) {
  if (const auto path = workingCopyFile(webVersionFileName())) FileManager::writeAtomically(*path, data);
}

void JQCacheManager::downloadManifest(std::uint64_t start) {
  std::weak_ptr<JQCacheManager> weak = weak_from_this();
  JQCacheDownload::downloadWithURL(domain() + "/" + manifestFileName(), [weak, start](bool isFail, const Data& data) {
    auto self = weak.lock();
    if (!self || !self->isCurrent(start)) return;
    if (isFail) return self->cacheFinishWithResultType(start, JQCacheFinishCode::ManifestDownloadFailed);
    JQCACHE_LOG("manifest.json文件下载成功");
    // Only the string "0" lets the update go on. The number 0, another text or no support entry
    // gives UpdateNotSupported, and the manifest just received is not saved.
    if (textFor(self->webVersionDictionary(), "support") != "0")
      return self->cacheFinishWithResultType(start, JQCacheFinishCode::UpdateNotSupported);
    self->updataLocalManifestWithServerManifest(start, data);
  });
}

void JQCacheManager::updataLocalManifestWithServerManifest(std::uint64_t start, const Data& data) {
  JQCACHE_LOG("更新本地缓存文件__开始");
  const auto manifest = parseJSON(data);
  if (!manifest) {
    JQCACHE_LOG_WARNING("从服务端下载的manifest.json转json解析出错:not JSON");
    return cacheFinishWithResultType(start, JQCacheFinishCode::ManifestNotJSON);
  }
  const Json* serverNodes = JQCacheManifest::wwwroot(*manifest);
  if (!serverNodes) {
    JQCACHE_LOG_WARNING("从服务端下载的manifest.json转json解析出错:no \"wwwroot\" list");
    return cacheFinishWithResultType(start, JQCacheFinishCode::ManifestNotJSON);
  }
  // Read before saveManifest overwrites the file, as the walk needs the old list beside the
  // server's. localNodes stays null when there is no usable local manifest.
  const auto local = getLocalManifestJSON();
  const Json* localNodes = local ? JQCacheManifest::wwwroot(*local) : nullptr;
  const std::string root = rootDirectory();
  JQCache::Listing listing;
  // The walk fills listing and hands the callback paths to remove. A path for which pathFor gives
  // no place in the working copy is skipped.
  JQCacheManifest::loopUpdataCachedFileWithServerManifest(*serverNodes, localNodes, "", listing,
                                                          [&root](const std::string& path) {
                                                            if (auto file = JQCacheWorkingCopy::pathFor(root, path))
                                                              if (FileManager::fileExistsAtPath(*file))
                                                                FileManager::removeItemAtPath(*file);
                                                          });
  // With the listing set here, the finish step does not build one from disk. The manifest is saved
  // after the removals: were the process to stop among them, the old digest would still differ and
  // the next start would repeat the update.
  cache_->setListing(std::move(listing));
  saveManifest(data);
  cacheFinishWithResultType(start, JQCacheFinishCode::Current);
  JQCACHE_LOG("更新本地缓存文件__完成");
}

std::optional<Json> JQCacheManager::getLocalManifestJSON() const {
  const auto path = workingCopyFile(manifestFileName());
  if (!path) return std::nullopt;
  const auto bytes = FileManager::contentsAtPath(*path);
  // A missing file and one that is not JSON look alike to callers: both give nothing.
  return bytes ? parseJSON(*bytes) : std::nullopt;
}

void JQCacheManager::saveManifest(const Data& data) {
  // The server's bytes are written as they came. Parsing them and writing them out again could
  // change spacing or key order, and with it the digest getLocalManifetMD5 takes from the file.
  if (const auto path = workingCopyFile(manifestFileName())) FileManager::writeAtomically(*path, data);
}

std::optional<std::string> JQCacheManager::getLocalManifetMD5() const {
  const auto path = workingCopyFile(manifestFileName());
  return path ? JQMD5::md5ForFileContent(*path) : std::nullopt;
}

void JQCacheManager::cacheFinishWithResultType(std::uint64_t start, JQCacheFinishCode code) {
  if (!isCurrent(start)) return;
  // Current is also reached by starts that fetched no manifest. They take the listing from the
  // local one; if there is none, an empty listing is set.
  if (code == JQCacheFinishCode::Current && !cache_->hasListing()) {
    JQCache::Listing listing;
    if (const auto local = getLocalManifestJSON())
      if (const Json* nodes = JQCacheManifest::wwwroot(*local)) JQCacheManifest::getURLsFromManifest(*nodes, "", listing);
    cache_->setListing(std::move(listing));
  }
  FinishBlock block;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken out under the lock and called outside it, so the block can read settings or start
    // again without a deadlock, and a second finish of the same start calls nothing.
    block = std::move(resultBlock_);
    resultBlock_ = nullptr;
  }
  if (block) block(static_cast<int>(code));
}

// ---- targets and files ----

void JQCacheManager::addTarget(std::shared_ptr<JQCacheProtocal> target, const std::string& domain) {
  cache_->addTarget(std::move(target), domain);
}

void JQCacheManager::removeTarget(const std::shared_ptr<JQCacheProtocal>&) {}

void JQCacheManager::createCacheForURL(const std::string& path, const Data& fileData) {
  // The root is read at the call, so the file goes with the root of the latest start.
  JQCacheWorkingCopy::writeFile(rootDirectory(), path, fileData);
}
