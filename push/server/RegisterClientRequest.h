#pragma once
// The push server's registration (POST, type 0): "app", "token", "prod" ("1" or "0"), "bundle".
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "push/transport/KDNetworkRequest.h"

class RegisterClientRequest : public KDNetworkRequest {
 public:
  static std::shared_ptr<KDNetworkRequest> registerPayload(const std::string& appId, const std::string& deviceToken,
                                                           const std::string& prodStatus, const std::string& bundle);
};
