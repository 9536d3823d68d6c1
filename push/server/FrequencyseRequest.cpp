#include "push/server/FrequencyseRequest.h"

#include "push/server/KDRequestURL.h"

std::shared_ptr<KDNetworkRequest> FrequencyseRequest::useFrequencyseDataPayload(std::int64_t launched,
                                                                                std::int64_t quit,
                                                                                const std::string& appId) {
  std::string data = "[{\"s\":" + std::to_string(launched) + ", \"q\":" + std::to_string(quit) + "}]";
  return requestWithURLString(
      RequestURLStringWithPath(NSStringUrlFromKDRequestType(KDRequestType::UseFrequency) + "/" + KDPathSegment(appId)),
      "POST", platform::Json{{"data", data}});
}
