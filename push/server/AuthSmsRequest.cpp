#include "push/server/AuthSmsRequest.h"

#include "push/server/KDRequestURL.h"

std::shared_ptr<KDNetworkRequest> AuthSmsRequest::authSmsPayload(const std::string& mobile, double timeInterval,
                                                                  const std::string& appId) {
  return requestWithURLString(RequestURLStringWithPath(NSStringUrlFromKDRequestType(KDRequestType::AuthSms) + "/" +
                                                       KDPathSegment(appId) + "/authsms"),
                              "POST", platform::Json{{"mobile", mobile}, {"time", timeInterval}});
}
