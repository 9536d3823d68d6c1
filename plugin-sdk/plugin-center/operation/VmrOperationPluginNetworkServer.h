#pragma once
// The operation tile's base data request (action 12): the common parameters
// with "command" "magneticPostOperation" and "pluginId" (the operation
// tile's id, "" when none is set).
#include <string>

#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrOperationPluginNetworkServer : public VmrNetworkServer {
 public:
  const std::string& pluginId() const { return pluginId_; }
  void setPluginId(std::string pluginId) { pluginId_ = std::move(pluginId); }

  std::optional<std::string> getURLString() override;
  std::optional<platform::Json> getPostData() override;

 private:
  std::string pluginId_;
};
