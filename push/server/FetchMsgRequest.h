#pragma once
// The push server's message fetch (GET, type 5 + the message id as one escaped path segment), no parameters.
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "push/transport/KDNetworkRequest.h"

class FetchMsgRequest : public KDNetworkRequest {
 public:
  static std::shared_ptr<KDNetworkRequest> fetchMsgWithMsgId(const std::string& messageId);
};
