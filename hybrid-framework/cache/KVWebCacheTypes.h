#pragma once
// Shared names of the plug-in web cache: result codes, task statuses, request
// events, callback types and the log component.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

// The integer every result block of the cache receives.
enum KVWebCacheResult : int {
  KVWEBCACHERESULT_INVALID = 0,   // no meaningful result
  KVWEBCACHERESULT_PROGRESS = 1,  // in progress, or already being downloaded or served
  KVWEBCACHERESULT_SUCCESS = 2,   // the plug-in's cache is usable
  KVWEBCACHERESULT_FAILED = 3,    // the request, download or installation failed
};

// Statuses of a download task.
namespace kvtask {
inline constexpr int kCreated = 0;
inline constexpr int kVersionFailed = 1;    // the version request failed or was answered with a failure
inline constexpr int kNewVersion = 2;       // manifest stored in the download area, files pending
inline constexpr int kFileFailed = 3;       // a file request, download or checksum failed
inline constexpr int kDownloading = 4;      // progress
inline constexpr int kInstallFailed = 8;    // installing the download failed
inline constexpr int kDone = 9;             // up to date, or the download is installed
}  // namespace kvtask

// Events of the two kinds of request.
namespace kvevent {
inline constexpr int kVersionFailed = 1;
inline constexpr int kVersionEntry = 2;
inline constexpr int kFileFailed = 3;
inline constexpr int kFileProgress = 4;
inline constexpr int kFileComplete = 5;
}  // namespace kvevent

// (dictionary or nothing, result code)
using KVWebCacheResultBlock = std::function<void(const std::optional<platform::Json>& dictionary, int result)>;
// (dictionary or nothing, task status, progress fraction)
using KVWebCacheTaskStatusBlock =
    std::function<void(const std::optional<platform::Json>& dictionary, int status, float progress)>;

namespace kvwebcache {
// Component tag of the plug-in web cache's log lines.
inline constexpr const char* kLog = "webcache";
}  // namespace kvwebcache
