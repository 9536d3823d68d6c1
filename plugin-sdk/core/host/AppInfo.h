#pragma once
// The host application's identity at the maker's platform, filled by the host
// in place on the record VelmoraLib holds. Every field is "" until the host
// sets it.
#include <string>

struct AppInfo {
  std::string appId;        // the host's id at the maker's platform
  std::string vorbAppId;    // the host's id at the member platform
  std::string registerURL;  // the host's registration page, passed to the login page
  // The host's HMAC-SHA1 key for login-page addresses. A secret: supplied at
  // run time, never logged and never stored by the SDK.
  std::string sha1Key;
};
