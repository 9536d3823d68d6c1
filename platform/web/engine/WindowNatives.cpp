/*
 * Gives page scripts their timers and the native calls behind location, history, dialogs,
 * scrolling and requests, as JavaScriptCore functions. installWindowNatives puts the timers on the
 * global object and the rest on a separate natives object. A call finds its ScriptContext from the
 * JSContextRef, then usually the ScriptHost behind it, converts its arguments and passes the
 * request on; no state is kept here. With no context or host, a call returns a neutral value such
 * as false, 0 or undefined instead of throwing.
 */
#include "platform/web/engine/WindowNatives.h"

#include <cmath>
#include <map>

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/web/engine/BindingSupport.h"
#include "platform/web/engine/FormBindings.h"
#include "platform/web/engine/GeometryBindings.h"
#include "platform/web/engine/ServiceNatives.h"
#include "platform/web/engine/UrlSupport.h"

namespace platform::web {
namespace {

constexpr const char* kLog = "web";
// What pages log has its own category, apart from the engine's messages.
constexpr const char* kConsoleLog = "web.console";

}  // namespace

struct WindowNatives : BindingSupport {
  static ScriptContext* cxOf(JSContextRef ctx) { return ScriptContext::from(ctx); }

  // Splits an address the way script's location object shows it, with the punctuation included:
  // scheme "http" gives "http:", query "a=1" gives "?a=1". An empty query or fragment gives an
  // empty string, even when its mark is present. "href" is answered before the validity test, so
  // an address that does not parse still comes back whole.
  static std::string urlPart(const std::string& href, const std::string& part) {
    url::Parts p = url::parse(href);
    if (part == "href") return href;
    if (!p.valid) return "";
    // Host "h" with port "8080" gives "h:8080"; with no port the colon is left out too.
    std::string hostPort = p.host + (p.port.empty() ? "" : ":" + p.port);
    if (part == "protocol") return p.scheme + ":";
    if (part == "host") return hostPort;
    if (part == "hostname") return p.host;
    if (part == "port") return p.port;
    if (part == "pathname") return p.path;
    if (part == "search") return p.hasQuery && !p.query.empty() ? "?" + p.query : "";
    if (part == "hash") return p.hasFragment && !p.fragment.empty() ? "#" + p.fragment : "";
    if (part == "origin") return url::origin(href);
    return "";
  }
  static std::string documentUrlOf(ScriptContext* cx) { return cx->document() ? cx->document()->url() : "about:blank"; }
  // The base is what relative addresses resolve against, and a base element can make it differ
  // from the document's address. Reload, the URL parts and the origin check use the document's own
  // address instead.
  static std::string baseUrlOf(ScriptContext* cx) { return cx->document() ? cx->document()->baseUrl() : "about:blank"; }

  JS_FUNCTION(nNavigate) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    ScriptHost* host = cx ? cx->host() : nullptr;
    if (!host) return JSValueMakeBoolean(ctx, false);
    std::string target = arg(ctx, argc, argv, 0, exc);
    std::string kind = arg(ctx, argc, argv, 1, exc);
    // A kind other than these three counts as an ordinary change of location.
    PageNavigation nav = kind == "link"      ? PageNavigation::Link
                         : kind == "replace" ? PageNavigation::LocationReplace
                         : kind == "reload"  ? PageNavigation::Reload
                                             : PageNavigation::Location;
    // A reload ignores the target argument and takes the document's address as it stands.
    std::string absolute = nav == PageNavigation::Reload ? documentUrlOf(cx) : url::resolve(baseUrlOf(cx), target);
    if (absolute.empty()) {
      APP_LOG(kLog, "navigation to an address that is not a URL ignored");
      return JSValueMakeBoolean(ctx, false);
    }
    return JSValueMakeBoolean(ctx, host->pageNavigate(nav, absolute, "GET", ""));
  }
  // Sends a form whose fields the caller has already encoded into `body`. An empty action means
  // the document's own address. The method is compared as written: only "GET" in capitals takes
  // the first way, and anything else is sent as a POST.
  JS_FUNCTION(nSubmit) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    ScriptHost* host = cx ? cx->host() : nullptr;
    if (!host) return JSValueMakeBoolean(ctx, false);
    std::string action = arg(ctx, argc, argv, 0, exc);
    std::string method = arg(ctx, argc, argv, 1, exc);
    std::string body = arg(ctx, argc, argv, 2, exc);
    std::string absolute = action.empty() ? documentUrlOf(cx) : url::resolve(baseUrlOf(cx), action);
    if (absolute.empty()) return JSValueMakeBoolean(ctx, false);
    if (method == "GET") {
      url::Parts p = url::parse(absolute);
      // For GET the fields replace the query the action had, and the fragment is dropped:
      // /find?x=1#top with body q=2 becomes /find?q=2.
      p.query = body;
      p.hasQuery = true;
      p.hasFragment = false;
      return JSValueMakeBoolean(ctx, host->pageNavigate(PageNavigation::Form, url::serialize(p), "GET", ""));
    }
    return JSValueMakeBoolean(ctx, host->pageNavigate(PageNavigation::Form, url::withoutFragment(absolute), "POST", body));
  }
  JS_FUNCTION(nHistoryGo) {
    (void)function;
    (void)obj;
    (void)exc;
    auto* cx = cxOf(ctx);
    // A missing argument counts as 0.
    if (auto* host = cx ? cx->host() : nullptr)
      host->historyGo(argc > 0 ? static_cast<int>(JSValueToNumber(ctx, argv[0], nullptr)) : 0);
    return undef(ctx);
  }
  JS_FUNCTION(nHistoryLength) {
    JS_UNUSED_FUNCTION_ARGS;
    (void)obj;
    auto* cx = cxOf(ctx);
    auto* host = cx ? cx->host() : nullptr;
    // Without a host the page counts as the only entry, hence 1 here, to match the index 0 of
    // nHistoryIndex.
    return JSValueMakeNumber(ctx, host ? host->historyLength() : 1);
  }
  JS_FUNCTION(nUrlPart) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    if (!cx) return str(ctx, "");
    return str(ctx, urlPart(documentUrlOf(cx), arg(ctx, argc, argv, 0, exc)));
  }
  // Assigning to a part of location takes the document's address apart, changes that part, puts it
  // together again and navigates there. The address itself is not changed here; that is left to
  // the navigation. A document whose address does not parse ignores the assignment.
  JS_FUNCTION(nSetUrlPart) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    ScriptHost* host = cx ? cx->host() : nullptr;
    if (!host) return undef(ctx);
    std::string part = arg(ctx, argc, argv, 0, exc);
    std::string value = arg(ctx, argc, argv, 1, exc);
    url::Parts p = url::parse(documentUrlOf(cx));
    if (!p.valid) return undef(ctx);
    // A DNS host goes to lower case; another scheme's authority is a name, kept as written.
    const bool dnsHost = p.scheme == "http" || p.scheme == "https" || p.scheme == "file";
    auto hostCase = [&](const std::string& host) { return dnsHost ? lower(host) : host; };
    // Removes one leading mark, so "#top" and "top" mean the same, while "##a" keeps its second
    // mark.
    auto strip = [&](char lead) {
      if (!value.empty() && value[0] == lead) value.erase(0, 1);
    };
    if (part == "hash") {
      strip('#');
      p.fragment = value;
      // An empty hash still counts as a fragment, whereas an empty search, or a lone "?", removes
      // the query.
      p.hasFragment = true;
    } else if (part == "search") {
      strip('?');
      p.query = value;
      p.hasQuery = !value.empty();
      // A new query or path drops the old fragment; changing the host, port or protocol keeps it.
      p.hasFragment = false;
    } else if (part == "pathname") {
      // The path must start with a slash: "a/b" becomes "/a/b" and an empty value becomes "/".
      p.path = value.empty() || value[0] != '/' ? "/" + value : value;
      p.hasFragment = false;
    } else if (part == "hostname") {
      p.host = hostCase(value);
    } else if (part == "port") {
      p.port = value;
    } else if (part == "host") {
      auto colon = value.find(':');
      // On an http document, "H:81" gives host "h" and port "81". Without a colon, substr takes
      // the whole value as the host.
      p.host = hostCase(value.substr(0, colon));
      p.port = colon == std::string::npos ? "" : value.substr(colon + 1);
    } else if (part == "protocol") {
      strip(':');
      // Script writes the protocol with its colon, but the parsed scheme has none: "HTTPS:"
      // becomes "https".
      if (!value.empty() && value.back() == ':') value.pop_back();
      p.scheme = lower(value);
    }
    std::string target = url::serialize(p);
    // The parts were set without checks, so the result is parsed once more. If it is no longer an
    // address, the assignment is dropped silently, with no navigation and no exception.
    if (!url::parse(target).valid) return undef(ctx);
    host->pageNavigate(PageNavigation::Location, target, "GET", "");
    return undef(ctx);
  }
  // Needs only the context, not a host, as it just resolves against the base address.
  JS_FUNCTION(nResolve) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    if (!cx) return str(ctx, "");
    return str(ctx, url::resolve(baseUrlOf(cx), arg(ctx, argc, argv, 0, exc)));
  }
  JS_FUNCTION(nReplaceUrl) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    ScriptHost* host = cx ? cx->host() : nullptr;
    if (!host) return undef(ctx);
    // N.replaceUrl(url, push): history.replaceState (push false) and pushState; no url keeps the address.
    std::string given = argOr(ctx, argc, argv, 0, exc);
    std::string target = given.empty() ? documentUrlOf(cx) : url::resolve(baseUrlOf(cx), given);
    // A page may change its address only within its own origin.
    if (target.empty() || urlPart(target, "origin") != urlPart(documentUrlOf(cx), "origin")) {
      throwError(ctx, exc, "SecurityError", "The address cannot be changed to another origin.");
      return undef(ctx);
    }
    // A missing second argument means replace.
    if (argc > 1 && JSValueToBoolean(ctx, argv[1])) host->pushDocumentUrl(target);
    else host->replaceDocumentUrl(target);
    return undef(ctx);
  }
  JS_FUNCTION(nHistoryIndex) {
    JS_UNUSED_FUNCTION_ARGS;
    (void)obj;
    auto* cx = cxOf(ctx);
    auto* host = cx ? cx->host() : nullptr;
    return JSValueMakeNumber(ctx, host ? host->historyIndex() : 0);
  }
  JS_FUNCTION(nUserAgent) {
    JS_UNUSED_FUNCTION_ARGS;
    (void)obj;
    auto* cx = cxOf(ctx);
    auto* host = cx ? cx->host() : nullptr;
    return str(ctx, host ? host->userAgent() : "");
  }
  JS_FUNCTION(nViewport) {
    JS_UNUSED_FUNCTION_ARGS;
    (void)obj;
    auto* cx = cxOf(ctx);
    auto* host = cx ? cx->host() : nullptr;
    // The same size WebEngine::viewportSize gives when it has no client, so scripts get a usable
    // width and height in either case.
    auto size = host ? host->viewportSize() : std::pair<double, double>{320, 480};
    // Script receives the pair as an array, width first.
    JSValueRef items[] = {JSValueMakeNumber(ctx, size.first), JSValueMakeNumber(ctx, size.second)};
    return JSObjectMakeArray(ctx, 2, items, nullptr);
  }
  JS_FUNCTION(nScrollOffset) {
    JS_UNUSED_FUNCTION_ARGS;
    (void)obj;
    auto* cx = cxOf(ctx);
    auto* host = cx ? cx->host() : nullptr;
    auto offset = host ? host->scrollOffset() : std::pair<double, double>{0, 0};
    JSValueRef items[] = {JSValueMakeNumber(ctx, offset.first), JSValueMakeNumber(ctx, offset.second)};
    return JSObjectMakeArray(ctx, 2, items, nullptr);
  }
  JS_FUNCTION(nScrollTo) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    auto* host = cx ? cx->host() : nullptr;
    // A missing argument, or one that is not a finite number, becomes 0: scrolling to (undefined,
    // 50) goes to (0, 50). The host therefore never gets NaN or an infinity.
    auto number = [&](std::size_t i) {
      double v = i < argc ? JSValueToNumber(ctx, argv[i], exc) : 0;
      return std::isfinite(v) ? v : 0;
    };
    if (host) host->scrollTo(number(0), number(1));
    return undef(ctx);
  }
  JS_FUNCTION(nLog) {
    (void)function;
    (void)obj;
    std::string level = arg(ctx, argc, argv, 0, exc);
    std::string message = arg(ctx, argc, argv, 1, exc);
    APP_LOG(kConsoleLog, level + ": " + message);
    return undef(ctx);
  }
  JS_FUNCTION(nDialog) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    // The host's dialog gives no answer back, so the script gets undefined whatever the kind.
    if (auto* host = cx ? cx->host() : nullptr) host->dialog(arg(ctx, argc, argv, 0, exc), arg(ctx, argc, argv, 1, exc));
    return undef(ctx);
  }
  JS_FUNCTION(nXhrSend) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    // The sixth argument is the object handed to startFetch along with the request. The count is
    // tested here because fetchArguments receives argv without its length. A result of 0 tells the
    // script that nothing was started.
    if (!cx || argc < 6 || !JSValueIsObject(ctx, argv[5])) return JSValueMakeNumber(ctx, 0);
    ScriptFetch req = fetchArguments(ctx, argv, exc);
    int id = cx->startFetch(req, JSValueToObject(ctx, argv[5], nullptr));
    return JSValueMakeNumber(ctx, id);
  }
  JS_FUNCTION(nRetain) {
    (void)function;
    (void)obj;
    (void)exc;
    auto* cx = cxOf(ctx);
    // A value that is not an object is ignored.
    if (cx && argc > 0 && JSValueIsObject(ctx, argv[0])) cx->retainNodeObject(JSValueToObject(ctx, argv[0], nullptr));
    return undef(ctx);
  }
  JS_FUNCTION(nXhrAbort) {
    (void)function;
    (void)obj;
    (void)exc;
    auto* cx = cxOf(ctx);
    // The argument is the number that xhrSend returned.
    if (cx && argc > 0) cx->abortFetch(static_cast<int>(JSValueToNumber(ctx, argv[0], nullptr)));
    return undef(ctx);
  }
  // Shared by setTimeout and setInterval. The first argument goes on to the context as it is,
  // without a test of its type here. The result is the number that clearTimeout and clearInterval
  // take, or 0 when there is no argument at all.
  static JSValueRef addTimer(JSContextRef ctx, std::size_t argc, const JSValueRef argv[], bool repeats) {
    auto* cx = cxOf(ctx);
    if (!cx || argc < 1) return JSValueMakeNumber(ctx, 0);
    double ms = argc > 1 ? JSValueToNumber(ctx, argv[1], nullptr) : 0;
    // A delay that is missing, negative or not a number, such as "abc", becomes 0.
    if (!std::isfinite(ms) || ms < 0) ms = 0;
    if (repeats && ms < 4) ms = 4;  // no interval spins the run loop
    std::vector<JSValueRef> extra;
    // Arguments after the delay are kept for the callback: with (f, 10, a, b), `extra` holds a and
    // b.
    for (std::size_t i = 2; i < argc; ++i) extra.push_back(argv[i]);
    // Script counts in milliseconds and the context in seconds, so 250 becomes 0.25.
    return JSValueMakeNumber(ctx, cx->addTimer(argv[0], ms / 1000.0, repeats, std::move(extra)));
  }
  JS_FUNCTION(setTimeoutFn) {
    (void)function;
    (void)obj;
    (void)exc;
    return addTimer(ctx, argc, argv, false);
  }
  JS_FUNCTION(setIntervalFn) {
    (void)function;
    (void)obj;
    (void)exc;
    return addTimer(ctx, argc, argv, true);
  }
  // Serves both clearTimeout and clearInterval, so either one clears either kind of timer.
  // Clearing undefined, as pages often do, gives NaN and is ignored; the test must come before the
  // cast, since C++ does not define converting NaN to int.
  JS_FUNCTION(clearTimerFn) {
    (void)function;
    (void)obj;
    (void)exc;
    auto* cx = cxOf(ctx);
    if (cx && argc > 0) {
      double id = JSValueToNumber(ctx, argv[0], nullptr);
      if (std::isfinite(id)) cx->clearTimer(static_cast<int>(id));
    }
    return undef(ctx);
  }
};

// The names given here are those that script calls by, so renaming one means changing its callers
// as well. Both objects must belong to `ctx`.
void installWindowNatives(JSContextRef ctx, JSObjectRef global, JSObjectRef natives) {
  using WN = WindowNatives;
  // Pages call the timers directly by name, so they go on the global object; the functions below
  // are reached only through `natives`.
  WN::addFunction(ctx, global, "setTimeout", WN::setTimeoutFn);
  WN::addFunction(ctx, global, "setInterval", WN::setIntervalFn);
  WN::addFunction(ctx, global, "clearTimeout", WN::clearTimerFn);
  WN::addFunction(ctx, global, "clearInterval", WN::clearTimerFn);

  WN::addFunction(ctx, natives, "navigate", WN::nNavigate);
  WN::addFunction(ctx, natives, "submit", WN::nSubmit);
  WN::addFunction(ctx, natives, "historyGo", WN::nHistoryGo);
  WN::addFunction(ctx, natives, "historyLength", WN::nHistoryLength);
  WN::addFunction(ctx, natives, "urlPart", WN::nUrlPart);
  WN::addFunction(ctx, natives, "setUrlPart", WN::nSetUrlPart);
  WN::addFunction(ctx, natives, "resolve", WN::nResolve);
  WN::addFunction(ctx, natives, "replaceUrl", WN::nReplaceUrl);
  WN::addFunction(ctx, natives, "historyIndex", WN::nHistoryIndex);
  WN::addFunction(ctx, natives, "userAgent", WN::nUserAgent);
  WN::addFunction(ctx, natives, "viewport", WN::nViewport);
  WN::addFunction(ctx, natives, "scrollOffset", WN::nScrollOffset);
  WN::addFunction(ctx, natives, "scrollTo", WN::nScrollTo);
  WN::addFunction(ctx, natives, "log", WN::nLog);
  WN::addFunction(ctx, natives, "dialog", WN::nDialog);
  WN::addFunction(ctx, natives, "xhrSend", WN::nXhrSend);
  WN::addFunction(ctx, natives, "xhrAbort", WN::nXhrAbort);
  WN::addFunction(ctx, natives, "retain", WN::nRetain);
  // These last two are implemented with the geometry and form bindings and only registered here.
  WN::addFunction(ctx, natives, "computedStyle", geometry::computedStyle);
  WN::addFunction(ctx, natives, "resetForm", forms::resetForm);
}

}  // namespace platform::web

#include "platform/web/engine/BindingMacrosEnd.h"
