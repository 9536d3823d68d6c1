#pragma once
// The one check of whether an address belongs to the open plug-in: its host
// equals, ignoring case, the host of the plug-in's base URL or the host of one
// of the plug-in domains (VmrTools getPluginDomains). Addresses without a host
// are never trusted. Commands that hand out login values, and the login form
// of the first request, go only to trusted addresses.
#include <string>

class VmrTrustedHost {
 public:
  // Against the given base URL.
  static bool isTrustedURL(const std::string& url, const std::string& htmlBaseUrl);
  // Against the base URL of the plug-in page now open (VmrGlobalVar webViewController).
  static bool isTrustedURL(const std::string& url);
  // The host of an address, or "".
  static std::string hostOf(const std::string& url);
};
