#include "push/server/OnceReportRequest.h"

#include "push/device/KDDevice.h"
#include "push/server/KDRequestURL.h"

std::shared_ptr<KDNetworkRequest> OnceReportRequest::onceDataReportPayload(const std::string& appId) {
  platform::Json parameters = {{"os", KDDevice::os()},           {"ver", KDDevice::osVersion()},
                               {"made", KDDevice::made()},       {"brand", KDDevice::brand()},
                               {"screen", KDDevice::resolution()}, {"lang", KDDevice::language()},
                               {"country", KDDevice::country()}, {"zone", KDDevice::timeZone()}};
  return requestWithURLString(
      RequestURLStringWithPath(NSStringUrlFromKDRequestType(KDRequestType::OnceReport) + "/" + KDPathSegment(appId)),
      "POST", parameters);
}
