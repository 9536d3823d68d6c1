#pragma once
// The first link of the operation tile's package chain: after a plug-in list
// reply with an operation tile, asks the server for the package's base data
// (action 12: "resourceBaseURL", "startTime", "endTime"), stores the show
// window under "VelmoraOperationPluginStartTime" / "...EndTime" and starts
// the manifest (VmrOperationPluginGetManifestManager) with whether the list
// or the window changed.
//
// Base data without all three texts, or whose base URL is not http or https,
// counts as incomplete: nothing happens, nothing is stored or posted. A
// failed request is only logged. Main thread.
#include <memory>
#include <string>

#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginNetworkServer.h"

class VmrOperationPluginManager : public VmrModelManager {
 public:
  const std::string& pluginId() const { return pluginId_; }
  void setPluginId(const std::string& pluginId);
  bool pluginListChanged() const { return pluginListChanged_; }
  void setPluginListChanged(bool changed) { pluginListChanged_ = changed; }

  std::shared_ptr<VmrNetworkServer> networkServer() override;
  void handleBodyData(const std::optional<platform::Json>& body) override;
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override;
  void handleRequestOperationBaseData(const std::optional<platform::Json>& body);

 private:
  std::string pluginId_;
  bool pluginListChanged_ = false;
  std::shared_ptr<VmrOperationPluginNetworkServer> network_;
};
