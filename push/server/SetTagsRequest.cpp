#include "push/server/SetTagsRequest.h"

#include "push/server/KDRequestURL.h"

std::shared_ptr<KDNetworkRequest> SetTagsRequest::ensureTagsPayload(const std::string& appId,
                                                                    const std::vector<std::string>& tags, bool isDelete) {
  platform::Json parameters = platform::Json::array();
  if (isDelete) parameters.push_back({{"off", "1"}});
  for (const auto& tag : tags) parameters.push_back({{"tag", tag}});
  parameters.push_back({{"app", appId}});
  return requestWithURLString(RequestURLStringWithPath(NSStringUrlFromKDRequestType(KDRequestType::Tags) + "/tag"),
                              "POST", parameters);
}
