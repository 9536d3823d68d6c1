#include "push/server/ReportReadRequest.h"

#include "push/server/KDRequestURL.h"

std::shared_ptr<KDNetworkRequest> ReportReadRequest::reportReaded(const std::vector<std::string>& messageIds) {
  platform::Json parameters = platform::Json::array();
  for (const auto& id : messageIds) parameters.push_back({{"msgid", id}});
  return requestWithURLString(RequestURLStringWithPath(NSStringUrlFromKDRequestType(KDRequestType::ReportRead)), "POST",
                              parameters);
}
