#pragma once
// The push server's alias (POST, type 7 + "/alias" + "/" app id): "alias".
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "push/transport/KDNetworkRequest.h"

class SetAliasRequest : public KDNetworkRequest {
 public:
  static std::shared_ptr<KDNetworkRequest> setAliasPayload(const std::string& alias, const std::string& appId);
};
