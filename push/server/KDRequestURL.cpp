#include "push/server/KDRequestURL.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UrlEncoding.h"
#include "push/device/KDDevice.h"

std::string KDPathSegment(const std::string& text) {
  return platform::url::percentEncode(text, platform::url::CharacterSet::unreserved());
}

std::optional<std::string> NSStringUrlFromKDRequestType(int type) {
  if (type < 0 || type > 9) return std::nullopt;
  return NSStringUrlFromKDRequestType(static_cast<KDRequestType>(type));
}

std::string NSStringUrlFromKDRequestType(KDRequestType type) {
  const std::string device = KDPathSegment(KDDevice::uuid());
  switch (type) {
    case KDRequestType::Register: return "/api/q/i/" + device;
    case KDRequestType::CustomViews: return "/api/dv/" + device + "/screen/";
    case KDRequestType::ReportRead: return "/api/s/read/" + device;
    case KDRequestType::DailyReport:
    case KDRequestType::OnceReport: return "/api/statis/" + device;
    case KDRequestType::FetchMessage: return "/api/push/";
    case KDRequestType::UseFrequency: return "/api/s/a/" + device;
    case KDRequestType::Alias:
    case KDRequestType::Tags:
    case KDRequestType::AuthSms: return "/api/dv/" + device;
  }
  return "";
}

std::string KDPushServiceBaseURL() {
  auto value = platform::Bundle::mainBundle()->objectForInfoDictionaryKey("PushServiceURL");
  if (value && value->is_string()) {
    std::string text = value->get<std::string>();
    auto url = platform::Url::parse(text);
    if (url && url->hasAuthority()) {
      std::string scheme = platform::text::toLowerAscii(url->scheme());
      if (scheme == "http" || scheme == "https") return text;
    }
  }
  return kKDropDefaultServiceURL;
}

std::string RequestURLStringWithPath(const std::string& path) { return KDPushServiceBaseURL() + path; }
