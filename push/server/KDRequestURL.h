#pragma once
// Where push-server requests go: the base URL and the path of each request
// type. U below is the device identifier (KDDevice::uuid), as one escaped
// path segment.
//
//   0 "/api/q/i/" U          registration
//   1 "/api/dv/" U "/screen/" custom views (the app id follows)
//   2 "/api/s/read/" U       read report
//   3, 4 "/api/statis/" U    daily report; one-time report ("/" app id follows)
//   5 "/api/push/"           message fetch (the message id follows)
//   6 "/api/s/a/" U          usage report ("/" app id follows)
//   7, 8, 9 "/api/dv/" U     alias, tags, SMS code (their own endings follow)
//
// The base URL is the main bundle's "PushServiceURL" when it is an http or
// https URL, else the built-in push gateway. Any thread.
#include <optional>
#include <string>

enum class KDRequestType {
  Register = 0,
  CustomViews = 1,
  ReportRead = 2,
  DailyReport = 3,
  OnceReport = 4,
  FetchMessage = 5,
  UseFrequency = 6,
  Alias = 7,
  Tags = 8,
  AuthSms = 9,
};

inline constexpr const char* kKDropDefaultServiceURL = "https://push.agent-app.example";

// The path prefix of a request type; nothing for a number outside 0 to 9.
std::optional<std::string> NSStringUrlFromKDRequestType(int type);
std::string NSStringUrlFromKDRequestType(KDRequestType type);
// The base URL followed by the path ("%@%@": no separator is added).
std::string RequestURLStringWithPath(const std::string& path);
std::string KDPushServiceBaseURL();
// One path segment, escaped (everything but letters, digits and "-._~").
std::string KDPathSegment(const std::string& text);
