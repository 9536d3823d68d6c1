#pragma once
// The operation tile's package on the device: the folder "operationResource"
// of the SDK's storage folder with "operation.zip" (the download, removed
// once unpacked), "tempHtmlResource" (where it is unpacked first) and
// "htmlResource" (the installed package; the tile loads its "index.html"),
// and the installed version under the user default
// "vmrOperationPluginVersion" ("" when nothing is installed).
//
// All file work of the package chain runs on one serial queue (fileQueue),
// so a removal never interleaves with an install. The notification
// "VelmoraCheckOperationPluginStatusNotification" always goes out on the main
// queue.
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DispatchQueue;
}

class VmrOperationPluginTools {
 public:
  static constexpr const char* kCheckOperationPluginStatusNotification =
      "VelmoraCheckOperationPluginStatusNotification";
  static constexpr const char* kVersionKey = "vmrOperationPluginVersion";
  static constexpr const char* kStartTimeKey = "VelmoraOperationPluginStartTime";
  static constexpr const char* kEndTimeKey = "VelmoraOperationPluginEndTime";

  static std::string operationResourcePath();
  static std::string zipPath();
  static std::string tempHtmlResourcePath();
  static std::string htmlResourcePath();
  // The installed package's page.
  static std::string indexHtmlPath();

  // The serial queue of the chain's file work.
  static std::shared_ptr<platform::DispatchQueue> fileQueue();

  // Removes every entry of "htmlResource" and stores the empty version; NO
  // when an entry could not be removed. Runs on the calling thread.
  static bool deleteHtmlResourceFiles();
  // The names of a folder's entries (one level); empty for a missing folder.
  static std::vector<std::string> getAllFilesFromDirPath(const std::string& folder);
  // Removes the file or folder when it exists; NO only when a removal failed.
  static bool removeFileAtPath(const std::string& path);
  // Queues the notification on the main queue.
  static void postCheckOperationPluginStatusNotification();
  // On the file queue: removes the installed package, then queues the notification.
  static void deleteInstalledPackageAndNotify();
  // The installed version ("" when none).
  static std::string installedVersion();
};
