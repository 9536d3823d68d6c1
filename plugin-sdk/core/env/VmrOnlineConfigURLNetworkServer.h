#pragma once
// The request of the request configuration: its download URL and the common parameters.
#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrOnlineConfigURLNetworkServer : public VmrNetworkServer {
 public:
  std::optional<std::string> getURLString() override;
  std::optional<platform::Json> getPostData() override;
};
