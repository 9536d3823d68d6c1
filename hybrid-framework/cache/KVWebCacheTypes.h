#pragma once
// Shared names of the plug-in web cache: result codes, task statuses, request
// events, callback types and the log component.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

// The code every result block of the cache receives; its numbers are the
// ones callers outside see (static_cast<int> where a number leaves C++).
enum class KVWebCacheResult : int {
  KVWEBCACHERESULT_INVALID = 0,   // no meaningful result
  KVWEBCACHERESULT_PROGRESS = 1,  // in progress, or already being downloaded or served
  KVWEBCACHERESULT_SUCCESS = 2,   // the plug-in's cache is usable
  KVWEBCACHERESULT_FAILED = 3,    // the request, download or installation failed
};

// Statuses of a download task (the numbers are the task's published ones).
enum class kvtask : int {
  kCreated = 0,
  kVersionFailed = 1,  // the version request failed or was answered with a failure
  kNewVersion = 2,     // manifest stored in the download area, files pending
  kFileFailed = 3,     // a file request, download or checksum failed
  kDownloading = 4,    // progress
  kInstallFailed = 8,  // installing the download failed
  kDone = 9,           // up to date, or the download is installed
};

// Events of the two kinds of request.
enum class kvevent : int {
  kVersionFailed = 1,
  kVersionEntry = 2,
  kFileFailed = 3,
  kFileProgress = 4,
  kFileComplete = 5,
};

// (dictionary or nothing, result code)
using KVWebCacheResultBlock =
    std::function<void(const std::optional<platform::Json>& dictionary, KVWebCacheResult result)>;
// (dictionary or nothing, task status, progress fraction)
using KVWebCacheTaskStatusBlock =
    std::function<void(const std::optional<platform::Json>& dictionary, kvtask status, float progress)>;

namespace kvwebcache {
// Component tag of the plug-in web cache's log lines.
inline constexpr const char* kLog = "webcache";
}  // namespace kvwebcache
