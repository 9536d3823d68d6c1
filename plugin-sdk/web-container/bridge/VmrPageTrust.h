#pragma once
// The one trust decision of the plug-in web container: whether a call from a
// page may reach a command that hands out or changes the agent's data. Every
// way a page calls (a frame's or the page's own navigation to "callnative",
// Tessarin_NATIVE) comes here with the document that made the call, as the
// web view names it: for a navigation, WebRequest::requestingDocumentURL
// (the engine gives the calling document's origin, a frame's own, never its
// parent's); for Tessarin_NATIVE, the calling frame's document URL read by
// the engine in the page's process. Either way the origin is exact, which is
// all the decision reads.
//
// A call is trusted when
// - the calling document's origin (VmrPageOrigin: scheme, host, port) is one
//   of the trusted origins of the plug-in whose container shows the page, and
// - so is the main document of that page, which receives every answer: the
//   answers are evaluated in the page view's main frame, so a trusted frame
//   inside a page of another origin would hand what it got to that page.
// A call without a calling document, or from a document of a scheme other
// than http and https, is never trusted; a page no container shows has only
// the host application's origins.
//
// The trusted origins are data, the list kTrustedOriginSources below, each
// entry with its reason. A host application may add origins through the
// setting "VelmoraTrustedPageOrigins" of the SDK's settings file
// (VelmoraInfo.plist: an array of "scheme://host[:port]" texts); it cannot
// take any away, nor switch the check off.
//
// Trust goes by origin, not by host alone (the host of the plug-in's base URL
// and the plug-in domains, as the check once did): a host alone trusts every
// port and both schemes of a machine, so a page of another service on that
// host, or a plain-http copy that anyone on the network can answer, would get
// the agent's ticket.
//
// Main thread only (it reads the catalogue and the open container).
#include <string>
#include <vector>

#include "plugin-sdk/web-container/bridge/VmrPageOrigin.h"
#include "plugin-sdk/web-container/bridge/VmrRequestContext.h"

class VmrWebViewController;
class VmrPluginListItem;

class VmrPageTrust {
 public:
  static constexpr const char* kSettingKey = "VelmoraTrustedPageOrigins";

  // Where a trusted origin comes from.
  enum class Source {
    // The origin of the plug-in's base address (`h5BaseUrl` of its catalogue
    // entry): its pages are served from there.
    PluginBaseAddress,
    // The origins of the start addresses of the plug-in's entry as the
    // catalogue stores it (`url`, `url4BadNetWork`), never as a page changed
    // them in an item it opened ("openNewPlugin" sets an item's `url`).
    CatalogueStartAddress,
    // The origins the host application adds in its setting.
    HostApplicationSetting,
  };
  struct OriginSource {
    Source source;
    const char* reason;
  };
  static const std::vector<OriginSource>& trustedOriginSources();

  // The trusted origins of the plug-in `container` shows (the host's only
  // for nullptr; found once per container, kept by it), and of a catalogue
  // item.
  static std::vector<VmrPageOrigin> trustedOrigins(const VmrWebViewController* container);
  static std::vector<VmrPageOrigin> trustedOrigins(const VmrPluginListItem& item);
  static bool isTrustedURL(const std::string& url, const VmrWebViewController* container);
  static bool isTrustedURL(const std::string& url, const VmrPluginListItem& item);

  // The decision for one call (above).
  static bool isTrustedCall(const VmrRequestContext& context);

  // The origins of the host application's setting (texts that are no
  // http(s) origin are left out, with a log line).
  static std::vector<VmrPageOrigin> hostOrigins();

 private:
  // The origins of the list's sources, from a plug-in's addresses.
  static std::vector<VmrPageOrigin> originsOf(const std::string& baseAddress, const std::string& startAddress,
                                              const std::string& startAddressOn2G);
};
