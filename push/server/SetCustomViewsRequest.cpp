#include "push/server/SetCustomViewsRequest.h"

#include "push/server/KDRequestURL.h"

std::shared_ptr<KDNetworkRequest> SetCustomViewsRequest::setCustomViewPayload(const platform::Json& viewMap,
                                                                              const std::string& appId) {
  platform::Json parameters = platform::Json::array();
  if (viewMap.is_object())
    for (auto it = viewMap.begin(); it != viewMap.end(); ++it) parameters.push_back({{"screen", it.key()}});
  return requestWithURLString(
      RequestURLStringWithPath(NSStringUrlFromKDRequestType(KDRequestType::CustomViews) + KDPathSegment(appId)), "POST",
      parameters);
}
