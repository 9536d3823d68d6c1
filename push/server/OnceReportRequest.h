#pragma once
// The push server's one-time report (POST, type 4 + "/" app id): "os", "ver", "made", "brand", "screen",
// "lang", "country", "zone".
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "push/transport/KDNetworkRequest.h"

class OnceReportRequest : public KDNetworkRequest {
 public:
  static std::shared_ptr<KDNetworkRequest> onceDataReportPayload(const std::string& appId);
};
