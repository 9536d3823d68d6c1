#pragma once
// The push server's custom views (POST, type 1 + app id): one {"screen": alias} per alias of the view map, in its order.
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "push/transport/KDNetworkRequest.h"

class SetCustomViewsRequest : public KDNetworkRequest {
 public:
  static std::shared_ptr<KDNetworkRequest> setCustomViewPayload(const platform::Json& viewMap, const std::string& appId);
};
