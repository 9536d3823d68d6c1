#pragma once
// The second link: the package's manifest ({"md5", "name"}, plain JSON, no
// envelope) from <base URL>manifest.json. A "name" equal (ignoring case) to
// the installed version downloads nothing and posts the status notification
// only when the list or the show window changed; a new name with an MD5
// starts the package download (VmrOperationPluginGetZipPackageManager, kept
// here until it ends); an empty reply, a reply that is no JSON object or one
// without MD5, and a failed request remove the installed package and post
// the notification. Main thread.
#include <memory>
#include <string>

#include "plugin-sdk/core/request/VmrModelManager.h"

class VmrOperationPluginGetZipPackageManager;
class VmrOperationPluginManifestNetworkServer;

class VmrOperationPluginGetManifestManager : public VmrModelManager {
 public:
  static std::shared_ptr<VmrOperationPluginGetManifestManager> initWithBaseURL(
      const std::string& baseUrl, bool pluginListChanged, bool operationPluginTimeChanged);
  VmrOperationPluginGetManifestManager(std::string baseUrl, bool pluginListChanged, bool operationPluginTimeChanged);

  std::shared_ptr<VmrNetworkServer> networkServer() override;
  void handleResponseInfo(const std::optional<platform::Json>& info) override;
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override;
  void handleRequestOperationManifestData(const std::optional<platform::Json>& info);

  const std::shared_ptr<VmrOperationPluginGetZipPackageManager>& packageManager() const { return packageManager_; }

 private:
  std::string baseUrl_;
  bool pluginListChanged_;
  bool operationPluginTimeChanged_;
  std::shared_ptr<VmrOperationPluginManifestNetworkServer> network_;
  std::shared_ptr<VmrOperationPluginGetZipPackageManager> packageManager_;
};
