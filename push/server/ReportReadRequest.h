#pragma once
// The push server's read report (POST, type 2): one {"msgid": id} per id, in order.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "push/transport/KDNetworkRequest.h"

class ReportReadRequest : public KDNetworkRequest {
 public:
  static std::shared_ptr<KDNetworkRequest> reportReaded(const std::vector<std::string>& messageIds);
};
