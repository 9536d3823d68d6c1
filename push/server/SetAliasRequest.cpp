#include "push/server/SetAliasRequest.h"

#include "push/server/KDRequestURL.h"

std::shared_ptr<KDNetworkRequest> SetAliasRequest::setAliasPayload(const std::string& alias, const std::string& appId) {
  return requestWithURLString(RequestURLStringWithPath(NSStringUrlFromKDRequestType(KDRequestType::Alias) + "/alias/" +
                                                       KDPathSegment(appId)),
                              "POST", platform::Json{{"alias", alias}});
}
