#pragma once
// The app list request (action 0): the common parameters with "bizSerNo" "".
#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrAppListNetworkServer : public VmrNetworkServer {
 public:
  std::optional<std::string> getURLString() override;
  std::optional<platform::Json> getPostData() override;
};
