#pragma once
// The push server's usage report (POST, type 6 + "/" app id): "data" = [{"s":launches, "q":quits}] as text.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "push/transport/KDNetworkRequest.h"

class FrequencyseRequest : public KDNetworkRequest {
 public:
  static std::shared_ptr<KDNetworkRequest> useFrequencyseDataPayload(std::int64_t launched, std::int64_t quit,
                                                                    const std::string& appId);
};
