#pragma once
// The disaster switch file (action 6, "velmora_config_ios"), fetched by a POST without parameters.
#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrDisasterSwitchNetworkServer : public VmrNetworkServer {
 public:
  std::optional<std::string> getURLString() override;
};
