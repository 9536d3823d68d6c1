#pragma once
// The plug-in list request (action 4): the common parameters with
// "dataVersion", the stored list's version ("" when none is stored).
#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrPluginListNetworkServer : public VmrNetworkServer {
 public:
  std::optional<std::string> getURLString() override;
  std::optional<platform::Json> getPostData() override;
};
