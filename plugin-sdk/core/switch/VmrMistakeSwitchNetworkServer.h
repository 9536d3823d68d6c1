#pragma once
// The fault-tolerance switch request (action 5, "isOpen"): the common
// parameters with "txtDeviceId" (the analytics device id) and "enable" "Y".
#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrMistakeSwitchNetworkServer : public VmrNetworkServer {
 public:
  std::optional<std::string> getURLString() override;
  std::optional<platform::Json> getPostData() override;
};
