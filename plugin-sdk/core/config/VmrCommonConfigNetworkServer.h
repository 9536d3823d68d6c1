#pragma once
// The common configuration request (action 2, "getGenericCfg"): the common
// parameters with "command" "initialConfig".
#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrCommonConfigNetworkServer : public VmrNetworkServer {
 public:
  std::optional<std::string> getURLString() override;
  std::optional<platform::Json> getPostData() override;
};
