#pragma once
// Values the web view hands its delegate: the request of a navigation (with
// the URL of the main document it belongs to) and how the navigation began.
#include <cstddef>
#include <string>
#include <variant>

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

// A request as the web view loads it. For the main frame mainDocumentURL is
// the request's own URL; for a frame it is the URL of the page that holds the
// frame.
struct WebRequest : net::URLRequest {
  std::string mainDocumentURL;

  WebRequest() = default;
  WebRequest(const net::URLRequest& request) : net::URLRequest(request) {}  // NOLINT: a request is a web request
};

// A value handed to a page function: null, a boolean, a number or a text.
using ScriptArgument = std::variant<std::nullptr_t, bool, double, std::string>;

// The user agent when the user defaults register none under "UserAgent".
inline constexpr const char* kDefaultUserAgent =
    "StandIn/5.0 (Phone; CPU OS 9_3 like Linux) PageView/601.1.46 (like a browser) Mobile/13E230";

}  // namespace platform::web
