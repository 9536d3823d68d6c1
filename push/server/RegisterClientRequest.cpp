#include "push/server/RegisterClientRequest.h"

#include "push/server/KDRequestURL.h"

std::shared_ptr<KDNetworkRequest> RegisterClientRequest::registerPayload(const std::string& appId,
                                                                         const std::string& deviceToken,
                                                                         const std::string& prodStatus,
                                                                         const std::string& bundle) {
  platform::Json parameters = {{"app", appId}, {"token", deviceToken}, {"prod", prodStatus}, {"bundle", bundle}};
  return requestWithURLString(RequestURLStringWithPath(NSStringUrlFromKDRequestType(KDRequestType::Register)), "POST",
                              parameters);
}
