#pragma once
// Values the web view hands its delegate: the request of a navigation (with
// the URL of the main document it belongs to and of the document that made
// it) and how the navigation began.
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/NetError.h"
#include "platform/net/URLRequest.h"

namespace platform::web {

enum class WebViewNavigationType {
  LinkClicked,
  FormSubmitted,
  BackForward,
  Reload,
  FormResubmitted,
  Other,
};

// A request as the web view puts it to its delegate.
//
// Three addresses, each for its own use:
// - url: where the navigation goes (for a private scheme, exactly as the page
//   wrote it: the authority of a scheme other than http, https and file is a
//   name, kept in its letter case).
// - mainDocumentURL: the top-level document the navigation belongs to: the
//   request's own URL for a navigation of the main frame; for a frame, the
//   document shown in the main frame. It names no caller: a frame of another
//   origin inside a page gets the page's address here, so never judge who
//   asked by it.
// - requestingDocumentURL: the document that made the navigation, as that
//   document shows itself (location.href): its final URL after every redirect
//   and history change. It is the document whose script, link, form or frame
//   element started the navigation; for a navigation made inside a frame, that
//   frame's own document, never its parent's. "" when no document made it (the
//   application's loadRequest, loadHTMLString, loadData, reload, goBack,
//   goForward) or when the engine cannot tell; a caller without one is unknown
//   and must be treated as untrusted. An engine that knows only the calling
//   document's origin gives "scheme://host[:port]"; what it gives always has
//   that document's exact origin (scheme, host and port).
struct WebRequest : net::URLRequest {
  std::string mainDocumentURL;
  std::string requestingDocumentURL;

  WebRequest() = default;
  WebRequest(const net::URLRequest& request) : net::URLRequest(request) {}  // NOLINT: a request is a web request
};

// A call of a published native object's function by a page.
struct PageNativeCall {
  std::string object;
  std::string function;
  // Each argument as text: a string as it is, other values as JSON ("" for undefined).
  std::vector<std::string> arguments;
  // The calling frame's document URL, read by the engine from the frame
  // itself (never from the page's script).
  std::string frameURL;
  bool mainFrame = true;
};

// A value handed to a page function: null, a boolean, a number or a text.
using ScriptArgument = std::variant<std::nullptr_t, bool, double, std::string>;

// The user agent when the user defaults register none under "UserAgent".
inline constexpr const char* kDefaultUserAgent =
    "StandIn/5.0 (Phone; CPU OS 9_3 like Linux) PageView/601.1.46 (like a browser) Mobile/13E230";

}  // namespace platform::web
