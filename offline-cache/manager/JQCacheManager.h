#pragma once
// The offline web cache's facade. It keeps the working copy of a web root
// under Documents/<root> in step with the web server: after an app update it
// installs the copy shipped in the main bundle (its folder of the root's
// name), compares the server's version file with the local manifest, and
// when they differ fetches the manifest, deletes every local file whose entry
// changed (each is fetched again on its first request, through JQCache) and
// records the new list of files. Creating the shared manager installs
// JQCache as the process's shared URL cache and switches the log on.
//
// A start reports once through its finish block, with a JQCacheFinishCode:
// at once when no server check is asked (and for refused names), otherwise
// on the main thread when the check ends. Files: Documents/<root>/root.plist
// ({"version": the bundle's "CFBundleVersion" that last started the cache}),
// the last differing server version file and the applied manifest under
// their own names, and the web files by manifest path.
//
// Threads: start, addTarget and removeTarget run on the main thread; the
// property reads and createCacheForURL may run on any thread.
//
// Deviations, where the plain rules would fail:
// - Names from outside are checked before use: the root and the two file
//   names must each be one safe path component, or the start finishes with 1
//   touching no file (an empty root would make the working copy Documents
//   itself), and JQCache serves nothing until a later start.
// - App versions compare numerically by component (JQCacheVersion: "1.10"
//   is newer than "1.9"); root.plist keeps the text.
// - A start replaces the previous one whole: the replaced start's download
//   results and copy completion are dropped (they would act on the new root
//   and domain), so each finish block is called once, with its own code.
// - Installing the shipped copy removes the old working copy and copies the
//   shipped one on one serial background queue, so the installs of two quick
//   starts never interleave.
// - A manifest that is not an object with a "wwwroot" array finishes with 4
//   and keeps the local manifest (an error body would otherwise replace it
//   and unlist every file).
// - The manifest's files go to JQCache in one step once the walk is done,
//   not one by one while it runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "offline-cache/url-cache/JQCache.h"
#include "offline-cache/url-cache/JQCacheProtocal.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Types.h"

// How a start ended; the finish block gets the number.
enum class JQCacheFinishCode : int {
  Current = 0,                 // no check asked, the versions agree, or the update was applied
  // The version file was not fetched: its download failed, or the start was
  // refused because the root or a file name is not one plain path component
  // (callers get one of the six codes, so a refusal shares this one).
  VersionNotFetched = 1,
  VersionNotJSON = 2,
  ManifestDownloadFailed = 3,
  ManifestNotJSON = 4,         // also: not an object with a "wwwroot" array
  UpdateNotSupported = 5,      // the version file's "support" is not the text "0"
};

class JQCacheManager : public std::enable_shared_from_this<JQCacheManager> {
 public:
  using FinishBlock = std::function<void(int code)>;

  static constexpr const char* kDefaultWebVersionFileName = "webVersion.json";
  static constexpr const char* kDefaultManifestFileName = "manifest.json";
  static constexpr const char* kVersionPlistName = "root.plist";

  static std::shared_ptr<JQCacheManager> share();

  bool openLog() const;
  void openLog(bool on);

  // Starts the cache for a web root: `rootDirectory` names the bundle folder
  // and the folder under Documents, `domain` is the root's address on the
  // server (a trailing "/" is dropped); empty file names take the defaults.
  void startWebCacheWithRootDirectory(const std::string& rootDirectory, const std::string& domain,
                                      const std::string& webVersionFileName, const std::string& manifestFileName,
                                      bool downloadWebVersion, FinishBlock finish);

  // Requests whose URL begins with `domain` go to the target first (one
  // target per prefix; a later one replaces it; it stays for the process).
  void addTarget(std::shared_ptr<JQCacheProtocal> target, const std::string& domain);
  // Does nothing: a registered target stays registered.
  void removeTarget(const std::shared_ptr<JQCacheProtocal>& target);

  // Writes a web file of the working copy (manifest path, data) atomically,
  // creating missing folders. An unsafe path is refused.
  void createCacheForURL(const std::string& path, const platform::Data& fileData);
  // The digest of the local manifest file; nothing when it is missing or empty.
  std::optional<std::string> getLocalManifetMD5() const;

  std::string rootDirectory() const;
  std::string domain() const;
  std::string webVersionFileName() const;
  std::string manifestFileName() const;
  // The parsed server version file of the running update.
  platform::Json webVersionDictionary() const;

  JQCacheManager(const JQCacheManager&) = delete;
  JQCacheManager& operator=(const JQCacheManager&) = delete;

 private:
  JQCacheManager();

  // The steps of a start; `start` is its number, and a step of a start that
  // was replaced does nothing.
  bool isCurrent(std::uint64_t start) const;
  void chectCacheSource();
  void copyClentCacheToDocument(std::uint64_t start, const std::string& shippedFolder, const std::string& appVersion);
  bool addSkipBackupAttributeToItemAtURL(const std::string& path);
  std::optional<std::string> getStoredVersion() const;
  void saveVerion(const std::string& version);
  void checkSourceAndDownload(std::uint64_t start, const std::string& appVersion);
  void downloadWebVersion(std::uint64_t start);
  void webVersionDownloaded(std::uint64_t start, bool isFail, const platform::Data& data);
  void saveWebVersion(const platform::Data& data);
  void downloadManifest(std::uint64_t start);
  void updataLocalManifestWithServerManifest(std::uint64_t start, const platform::Data& data);
  std::optional<platform::Json> getLocalManifestJSON() const;
  void saveManifest(const platform::Data& data);
  void cacheFinishWithResultType(std::uint64_t start, JQCacheFinishCode code);

  std::optional<std::string> workingCopyFile(const std::string& name) const;

  std::shared_ptr<JQCache> cache_;
  std::shared_ptr<platform::DispatchQueue> copyQueue_;

  mutable std::mutex mutex_;
  bool openLog_ = true;
  std::string rootDirectory_;
  std::string domain_;
  std::string webVersionFileName_ = kDefaultWebVersionFileName;
  std::string manifestFileName_ = kDefaultManifestFileName;
  platform::Json webVersionDictionary_ = platform::Json::object();
  FinishBlock resultBlock_;
  std::uint64_t start_ = 0;  // the latest start's number
};
