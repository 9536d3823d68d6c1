#pragma once
// The push server's tags (POST, type 8 + "/tag"): {"off": "1"} first when deleting, then {"tag": t} per tag,
// then {"app": app id}.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "push/transport/KDNetworkRequest.h"

class SetTagsRequest : public KDNetworkRequest {
 public:
  static std::shared_ptr<KDNetworkRequest> ensureTagsPayload(const std::string& appId, const std::vector<std::string>& tags,
                                                             bool isDelete);
};
