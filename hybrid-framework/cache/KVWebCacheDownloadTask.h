#pragma once
// One background download of a plug-in's cache: it asks the manifest server
// for the plug-in's version, stores a new manifest in the plug-in's download
// area (webcache/<pluginId>_tmp), downloads the files the manifest lists
// (normally zip packages) into it, verifies and unpacks each, and installs
// the whole download into the plug-in's folder.
//
// Statuses reported to the status block (kvtask): 1 version request failed,
// 2 new version with files pending, 3 a file failed (request, download or
// checksum), 4 progress (with the fraction of all files' bytes), 8 the
// installation failed, 9 done. A task ends with one final report of 1, 3, 8
// or 9; after it, its other downloads are cancelled and nothing more is
// reported. Files downloaded before an interruption stay in the download
// area and are continued (or, complete, verified and unpacked) next time.
//
// The task's HTTP client runs at most 2 requests at once; its completions and
// the status reports run on the task's own serial queue.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hybrid-framework/cache/KVWebCacheOperation.h"
#include "hybrid-framework/cache/KVWebCacheTypes.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/HTTPClient.h"

class KVWebCacheDownloadTask : public std::enable_shared_from_this<KVWebCacheDownloadTask> {
 public:
  static constexpr int kMaxRequestsPerTask = 2;

  static std::shared_ptr<KVWebCacheDownloadTask> create();
  ~KVWebCacheDownloadTask();

  // Prepares the version request; YES when it could be. Needs the plug-in id
  // (a safe name) and the URL.
  bool createDownloadTask(const std::string& pluginId, const std::string& pluginVersion,
                          const std::string& versionUrl, bool downloadCacheFiles,
                          KVWebCacheTaskStatusBlock resultBlock);
  // Hands every prepared request to the task's HTTP client.
  void startTask();
  // Prepares and starts the file downloads: file URL -> checksum, and the
  // total bytes of all files (the denominator of progress).
  bool startZipFileDownload(const std::map<std::string, std::string>& files, std::int64_t allFileBytes);
  // The summed sizes of the zip files at any depth in the download area.
  std::int64_t downloadedZipBytes() const;
  // Cancels the task's requests; nothing more is reported.
  void cancel();

  std::string pluginId() const;
  std::string pluginVersion() const;
  kvtask status() const;
  bool isIncrementUpdate() const;
  bool downloadCacheFiles() const;
  platform::Json manifestDictonary() const;
  std::int64_t downloadedFileBytes() const;
  // The queue marks a task once when it starts it.
  bool markStarted() { return !started_.exchange(true); }
  bool hasStarted() const { return started_.load(); }

  // ---- class operations
  // The JSON body of a version request; nothing when the version text does
  // not read as a decimal number.
  static std::optional<platform::Json> createPluginVersionRequestHead(const std::string& pluginId,
                                                                      const std::string& pluginVersion);
  // The version-only request of enabling, outside the download queue: the
  // block gets the entry and 2 when the plug-in's cache is usable, else
  // nothing (or the entry) and 3. Completions run on the main queue.
  static bool downloadManifestData(const std::string& pluginId, const std::string& pluginVersion,
                                   const std::string& versionUrl, KVWebCacheResultBlock resultBlock);
  // Judges a version answer and returns a task status (see the .cpp).
  static kvtask finishedVersionDataDownload(const std::string& pluginId, platform::Json& pluginDictonary,
                                         bool isZipModel);
  static platform::Json manifestDictioanryMutableCopy(const platform::Json& entry) { return entry; }
  // File URL -> checksum of every file object not marked "YES" with a
  // non-empty "uri" and "checksum".
  static std::map<std::string, std::string> getUnDownloadFileDictionary(const std::string& pluginId,
                                                                         const platform::Json& manifest);
  // Completes a downloaded file: verifies <pluginId>_tmp/<name> against its
  // file object, unpacks it (zip packages only) and marks it "YES".
  static bool modifyManifestFileDownloadSign(platform::Json& manifest, const std::string& pluginId,
                                             const std::string& fileName);
  // Installs a finished download: 9 when installed, 8 when not. An increment
  // that does not install reports 8 too (not 9, which would tell the caller
  // the plug-in is current when it is not); it stays in the download area and
  // the next version answer installs it.
  static kvtask finishedFileDataDownload(const std::string& pluginId, bool isIncremental);
  // The name a file URL is stored under (its last path component); empty
  // when that is no safe name.
  static std::string fileNameForUrl(const std::string& url);

  enum class Completion { Completed, ChecksumMismatch, UnpackFailed, NotFound };
  static Completion completeDownloadedFile(platform::Json& manifest, const std::string& pluginId,
                                           const std::string& fileName);

 private:
  KVWebCacheDownloadTask();
  void versionCompleted(const std::optional<platform::Json>& entry, kvevent event);
  void fileEvent(const std::string& url, const std::string& name, const std::optional<std::string>& path, kvevent event,
                 std::int64_t bytes);
  // Reports to the status block unless the task has ended; a final status ends it.
  void report(const std::optional<platform::Json>& dictionary, kvtask status, float progress = 0);
  void fail(kvtask status);
  float progressLocked();

  mutable std::mutex mutex_;
  std::string pluginId_;
  std::string pluginVersion_;
  std::string versionUrl_;
  bool downloadCacheFiles_ = false;
  KVWebCacheTaskStatusBlock resultBlock_;
  kvtask status_ = kvtask::kCreated;
  bool isIncrementUpdate_ = false;
  platform::Json manifestDictonary_ = platform::Json::object();
  std::int64_t downloadedFileBytes_ = 0;
  std::int64_t totalBytes_ = 0;
  std::map<std::string, std::string> pendingFiles_;     // URL -> checksum, not yet complete
  std::map<std::string, std::int64_t> bytesInFlight_;   // URL -> bytes so far
  float reportedProgress_ = 0;
  bool ended_ = false;

  std::mutex operationLock_;
  std::vector<std::shared_ptr<KVWebCacheOperation>> operations_;

  std::shared_ptr<platform::DispatchQueue> queue_;
  std::shared_ptr<platform::net::HTTPClient> manager_;
  std::atomic<bool> started_{false};
};
