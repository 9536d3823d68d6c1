/*
 * Compares the host of an address first with that of the base address, then with the plug-in
 * domains; scheme and port play no part.
 */
#include "plugin-sdk/web-container/bridge/VmrTrustedHost.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

using platform::text::equalsIgnoreCase;

std::string VmrTrustedHost::hostOf(const std::string& url) {
  auto parsed = platform::Url::parse(url);
  return parsed ? parsed->host() : std::string();
}

bool VmrTrustedHost::isTrustedURL(const std::string& url, const std::string& htmlBaseUrl) {
  const std::string host = hostOf(url);
  if (host.empty()) return false;
  const std::string baseHost = hostOf(htmlBaseUrl);
  // Without a readable base address this step is skipped and the plug-in domains alone decide.
  if (!baseHost.empty() && equalsIgnoreCase(host, baseHost)) return true;
  for (const auto& domain : VmrTools::getPluginDomains())
    if (equalsIgnoreCase(host, domain)) return true;
  return false;
}

bool VmrTrustedHost::isTrustedURL(const std::string& url) {
  auto open = VmrGlobalVar::sharedVmrGlobalVar()->webViewController();
  // With no container open the base address is empty, so again only the domains can match.
  return isTrustedURL(url, open ? open->htmlBaseUrl() : std::string());
}
