#pragma once
// The breathe bar's operation-message request (action 1,
// "getBlueOperationMsg"): exactly the common parameters.
#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrCarouseMsgNetworkServer : public VmrNetworkServer {
 public:
  std::optional<std::string> getURLString() override;
  std::optional<platform::Json> getPostData() override;
};
