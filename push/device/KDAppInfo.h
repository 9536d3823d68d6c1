#pragma once
// What the push server is told about the application, from the main bundle's
// information dictionary. Stateless; any thread.
#include <optional>
#include <string>

class KDAppInfo {
 public:
  // "KDropAppID" when it is a non-empty text.
  static std::optional<std::string> appPushAppId();
  // "CFBundleShortVersionString", or "".
  static std::string appVersion();
  // "CFBundleIdentifier", or "".
  static std::string bundleIdentifier();
};
