#pragma once
// The banner request (action 14, "getSdkOperateBanner"): exactly the common
// parameters.
#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrBannerNetworkServer : public VmrNetworkServer {
 public:
  std::optional<std::string> getURLString() override;
  std::optional<platform::Json> getPostData() override;
};
