/*
 * Gathers the origins a plug-in's pages may come from and tells whether an address, or both
 * documents of a page call, are among them. The source table drives originsOf, which turns the
 * addresses of a container or a catalogue item into one list without duplicates; the checks then
 * look up whole origins in it. For a container the list is built when it holds none yet and is
 * stored in it, so later calls read neither the catalogue nor the settings again.
 */
#include "plugin-sdk/web-container/bridge/VmrPageTrust.h"

#include <algorithm>

#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "platform/foundation/BundlePropertyList.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

namespace {

// An address without an http(s) origin, such as an empty start address, adds nothing, so callers
// may pass absent addresses as "".
void addOrigin(std::vector<VmrPageOrigin>& origins, const std::string& url) {
  auto origin = VmrPageOrigin::of(url);
  if (origin && std::find(origins.begin(), origins.end(), *origin) == origins.end()) origins.push_back(*origin);
}

void addHostOrigins(std::vector<VmrPageOrigin>& origins) {
  for (const auto& origin : VmrPageTrust::hostOrigins())
    if (std::find(origins.begin(), origins.end(), origin) == origins.end()) origins.push_back(origin);
}

// An address that has no origin gives false, whatever the list holds.
bool contains(const std::vector<VmrPageOrigin>& origins, const std::string& url) {
  auto origin = VmrPageOrigin::of(url);
  return origin && std::find(origins.begin(), origins.end(), *origin) != origins.end();
}

}  // namespace

const std::vector<VmrPageTrust::OriginSource>& VmrPageTrust::trustedOriginSources() {
  // originsOf loops over this table, so a source takes effect only while it has an entry here, and
  // the entry order is the order of the resulting origins.
  static const std::vector<OriginSource> sources = {
      {Source::PluginBaseAddress,
       "the plug-in's pages are served from its base address, which the maker's catalogue names"},
      {Source::CatalogueStartAddress,
       "the catalogue sends the agent there with the login form; only the stored entry counts, since a page "
       "can change the address of an item it opens"},
      {Source::HostApplicationSetting,
       "pages the host application vouches for, on other servers of its own; it can add, never remove"},
  };
  return sources;
}

std::vector<VmrPageOrigin> VmrPageTrust::hostOrigins() {
  std::vector<VmrPageOrigin> origins;
  auto path = VmrTools::bundlePathForFileName(VelmoraLib::kSettingsFileName);
  // A missing file, a root that is no object and a setting that is no array end alike: an empty
  // list, which adds nothing to the plug-in's own origins.
  if (!path) return origins;
  auto settings = platform::plist::readFile(*path);
  if (!settings || !settings->is_object()) return origins;
  auto found = settings->find(kSettingKey);
  if (found == settings->end() || !found->is_array()) return origins;
  for (const auto& entry : *found) {
    auto origin = entry.is_string() ? VmrPageOrigin::of(entry.get<std::string>()) : std::nullopt;
    if (!origin) {
      VMR_LOG(std::string("an entry of ") + kSettingKey + " is no http(s) origin; left out");
      continue;
    }
    if (std::find(origins.begin(), origins.end(), *origin) == origins.end()) origins.push_back(*origin);
  }
  return origins;
}

std::vector<VmrPageOrigin> VmrPageTrust::trustedOrigins(const VmrWebViewController* container) {
  if (!container) return hostOrigins();
  if (const auto& known = container->trustedOrigins()) return *known;
  // The base address as the container opened with it; the start addresses as the catalogue stores them.
  auto stored = VmrPluginCenterSeam::shared()->getPluginListItemPluginId(container->pluginUid());
  // When the catalogue has no entry for this plug-in, both start addresses are empty, and the base
  // address and the host setting alone fill the list.
  auto origins = originsOf(container->htmlBaseUrl(), stored ? stored->url : "", stored ? stored->url4BadNetWork : "");
  container->setTrustedOrigins(origins);
  return origins;
}

std::vector<VmrPageOrigin> VmrPageTrust::trustedOrigins(const VmrPluginListItem& item) {
  return originsOf(item.h5BaseUrl, item.url, item.url4BadNetWork);
}

std::vector<VmrPageOrigin> VmrPageTrust::originsOf(const std::string& baseAddress, const std::string& startAddress,
                                                   const std::string& startAddressOn2G) {
  std::vector<VmrPageOrigin> origins;
  for (const auto& source : trustedOriginSources()) {
    switch (source.source) {
      case Source::PluginBaseAddress: addOrigin(origins, baseAddress); break;
      case Source::CatalogueStartAddress:
        addOrigin(origins, startAddress);
        addOrigin(origins, startAddressOn2G);
        break;
      case Source::HostApplicationSetting: addHostOrigins(origins); break;
    }
  }
  return origins;
}

bool VmrPageTrust::isTrustedURL(const std::string& url, const VmrWebViewController* container) {
  return contains(trustedOrigins(container), url);
}

bool VmrPageTrust::isTrustedURL(const std::string& url, const VmrPluginListItem& item) {
  return contains(trustedOrigins(item), url);
}

bool VmrPageTrust::isTrustedCall(const VmrRequestContext& context) {
  auto page = context.page.lock();
  // The context holds its page weakly; if the page is gone by now, the call is refused.
  if (!page) return false;
  // A page no container shows has the host application's origins only.
  auto container = std::dynamic_pointer_cast<VmrWebViewController>(page->delegate());
  const auto origins = trustedOrigins(container.get());
  // Both documents are checked against the same list. An empty address on either side has no
  // origin and so refuses the call.
  return contains(origins, context.documentURL) && contains(origins, context.mainDocumentURL);
}
