#pragma once
// The push server's daily report (POST, type 3): "operator" carrier code ("" without one), "net" network-type
// label, "app" app id, "loc" stored location (only when one is stored), "appver" app version
// ("" without one), "sdkver" "1.8.8".
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "push/transport/KDNetworkRequest.h"

class DaliyReportRequest : public KDNetworkRequest {
 public:
  static std::shared_ptr<KDNetworkRequest> dayDataReportPayload(const std::string& appId);
};
