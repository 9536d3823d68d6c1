#include "push/server/FetchMsgRequest.h"

#include "push/server/KDRequestURL.h"

std::shared_ptr<KDNetworkRequest> FetchMsgRequest::fetchMsgWithMsgId(const std::string& messageId) {
  return requestWithURLString(
      RequestURLStringWithPath(NSStringUrlFromKDRequestType(KDRequestType::FetchMessage) + KDPathSegment(messageId)),
      "GET", nullptr);
}
