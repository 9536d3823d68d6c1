#pragma once
// The last link: downloads the package as raw bytes, checks its MD5 (hex,
// ignoring case), writes it to "operation.zip", unpacks it into the emptied
// "tempHtmlResource" (KVZipArchive: no entry outside the folder), replaces
// the content of "htmlResource" by it, removes the download and stores the
// package's name as the installed version; then posts the status
// notification.
//
// Deviations, where the plain rules would misbehave:
// - Every failure (a wrong MD5, a refused or broken zip, a failed write,
//   move or removal) removes the installed package, the download and the
//   unpacked files, stores the empty version and posts one notification:
//   nothing half-installed is shown.
// - "tempHtmlResource" is emptied before unpacking, so files of an earlier
//   failed attempt never reach "htmlResource".
// - The file work runs on VmrOperationPluginTools' serial queue; the
//   version is stored there before the notification is queued.
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "plugin-sdk/core/request/VmrModelManager.h"

class VmrOperationPluginZipPackageNetworkServer;

class VmrOperationPluginGetZipPackageManager : public VmrModelManager {
 public:
  static std::shared_ptr<VmrOperationPluginGetZipPackageManager> initWithURLString(const std::string& url,
                                                                                   const std::string& md5,
                                                                                   const std::string& version);
  VmrOperationPluginGetZipPackageManager(std::string url, std::string md5, std::string version);

  std::shared_ptr<VmrNetworkServer> networkServer() override;
  void hanleResponseFileData(const std::optional<platform::Data>& data) override;
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override;

  // Checks and installs the package (on the calling thread); YES when installed.
  bool handleRequestOperationZipData(const platform::Data& data);
  static void createOperationPluginDir();
  static bool unzipFile(const std::string& zipPath, const std::string& folder);

 private:
  std::string url_;
  std::string md5_;
  std::string version_;
  std::shared_ptr<VmrOperationPluginZipPackageNetworkServer> network_;
};
