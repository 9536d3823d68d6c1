#include "push/server/DaliyReportRequest.h"

#include "push/device/KDAppInfo.h"
#include "push/device/KDDevice.h"
#include "push/device/KDNetworkType.h"
#include "push/server/KDRequestURL.h"
#include "push/server/KDSDKVersion.h"
#include "push/state/KDGlobalCache.h"

std::shared_ptr<KDNetworkRequest> DaliyReportRequest::dayDataReportPayload(const std::string& appId) {
  platform::Json parameters = {{"operator", KDDevice::carrierCode()}, {"net", KDNetworkType::label()}, {"app", appId}};
  if (auto location = KDGlobalCache::location()) parameters["loc"] = *location;
  parameters["appver"] = KDAppInfo::appVersion();
  parameters["sdkver"] = kKDropSDKVersion;
  return requestWithURLString(RequestURLStringWithPath(NSStringUrlFromKDRequestType(KDRequestType::DailyReport)),
                              "POST", parameters);
}
