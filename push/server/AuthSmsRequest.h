#pragma once
// The push server's SMS code (POST, type 9 + "/" app id + "/authsms"): "mobile", "time" (the interval, a number).
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "push/transport/KDNetworkRequest.h"

class AuthSmsRequest : public KDNetworkRequest {
 public:
  static std::shared_ptr<KDNetworkRequest> authSmsPayload(const std::string& mobile, double timeInterval,
                                                          const std::string& appId);
};
