// The native helpers behind the page's clocks, random values, URL parsing,
// synchronous requests and error reports (ServiceNatives.h).
#include "platform/web/engine/ServiceNatives.h"

#include <cmath>

#include <openssl/rand.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"
#include "platform/web/engine/BindingSupport.h"

namespace platform::web {
namespace {

// Gives the page's script layer a set of native functions, installed on one object by
// installServiceNatives and called back through JavaScriptCore. The functions keep no state
// between calls; the one that needs the page looks up its ScriptContext from the calling
// JSContextRef and reaches the ScriptHost through it. URL text is escaped first, then parsed by
// the platform's Url, then taken apart into normalized strings. Request arguments are turned into
// a ScriptFetch by fetchArguments, which has external linkage so that other bindings can share it.
constexpr const char* kLog = "web";
constexpr std::size_t kMaxRandomBytes = 65536;

// Escapes what page URLs may carry but the platform's strict parser refuses
// (spaces, non-ASCII text, a stray "%"), as browsers do before parsing.
std::string escapeForParsing(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  bool fragment = false;
  // The cast matters: isxdigit is undefined for negative values, which a plain char holds for
  // non-ASCII bytes where char is signed.
  auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // Works byte by byte, so a UTF-8 character becomes one escape per byte: "é" (C3 A9) turns into
    // "%C3%A9".
    bool escape = c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
                  c == '{' || c == '|' || c == '}';
    // A "%" is kept only when two hex digits follow, so existing escapes are not escaped twice:
    // "%41" stays, while "100%" becomes "100%25".
    if (c == '%' && !(i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]))) escape = true;
    // The first "#" starts the fragment and stays as it is; any later one is escaped, so "a#b#c"
    // becomes "a#b%23c" and the parser sees a single fragment.
    if (c == '#') {
      escape = fragment;
      fragment = true;
    }
    // Must come before the output step, since these characters also satisfy the c <= 0x20 test and
    // would otherwise be written as escapes.
    if (c == '\t' || c == '\n' || c == '\r') continue;  // browsers drop these
    if (escape) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  // Leading and trailing spaces were never part of the URL.
  while (text::hasPrefix(out, "%20")) out.erase(0, 3);
  while (out.size() >= 3 && out.compare(out.size() - 3, 3, "%20") == 0) out.erase(out.size() - 3);
  return out;
}

// The port a scheme implies, as text so it compares directly with the parsed port; "" for other
// schemes, whose explicit ports are therefore always kept.
std::string defaultPort(const std::string& scheme) {
  if (scheme == "http" || scheme == "ws") return "80";
  if (scheme == "https" || scheme == "wss") return "443";
  if (scheme == "ftp") return "21";
  return "";
}

struct ServiceNatives : BindingSupport {
  // N.clock(): the run loop's clock in milliseconds; N.wallNow(): wall time in milliseconds.
  JS_FUNCTION(nClock) {
    JS_UNUSED_FUNCTION_ARGS;
    (void)obj;
    // now() counts in seconds, scripts in milliseconds.
    return JSValueMakeNumber(ctx, RunLoop::main().now() * 1000.0);
  }
  JS_FUNCTION(nWallNow) {
    JS_UNUSED_FUNCTION_ARGS;
    (void)obj;
    return JSValueMakeNumber(ctx, static_cast<double>(clock::wallNowMillis()));
  }

  // N.randomValues(typedArray): fills an integer typed array from the platform's CSPRNG.
  JS_FUNCTION(nRandomValues) {
    (void)function;
    (void)obj;
    // A missing argument is treated like a value that is no typed array, so both end in the same
    // TypeMismatchError.
    JSTypedArrayType type = argc > 0 ? JSValueGetTypedArrayType(ctx, argv[0], nullptr) : kJSTypedArrayTypeNone;
    if (type == kJSTypedArrayTypeNone || type == kJSTypedArrayTypeArrayBuffer || type == kJSTypedArrayTypeFloat32Array ||
        type == kJSTypedArrayTypeFloat64Array) {
      throwError(ctx, exc, "TypeMismatchError", "The data is not an integer array.");
      return undef(ctx);
    }
    JSObjectRef array = JSValueToObject(ctx, argv[0], nullptr);
    std::size_t length = JSObjectGetTypedArrayByteLength(ctx, array, nullptr);
    // Checked before anything is written, so an oversized array is left untouched. Exactly 65536
    // bytes still pass, and the limit also keeps the later cast to int in range.
    if (length > kMaxRandomBytes) {
      throwError(ctx, exc, "QuotaExceededError", "At most 65536 bytes of random values at a time.");
      return undef(ctx);
    }
    auto* bytes = static_cast<unsigned char*>(JSObjectGetTypedArrayBytesPtr(ctx, array, nullptr));
    // An empty array skips both checks, as its byte pointer may be null; it is returned as a
    // success.
    if (length > 0 && (!bytes || RAND_bytes(bytes, static_cast<int>(length)) != 1)) {
      throwError(ctx, exc, "OperationError", "No random values are available.");
      return undef(ctx);
    }
    // Hands back the caller's own array, filled in place, not a copy.
    return argv[0];
  }

  // N.parseUrl(text, base): [href, protocol, username, password, host, hostname,
  // port, pathname, search, hash, origin], or null when it is not a URL.
  JS_FUNCTION(nParseUrl) {
    (void)function;
    (void)obj;
    std::string text = escapeForParsing(arg(ctx, argc, argv, 0, exc));
    std::optional<Url> parsed;
    // An undefined base counts as no base. A base that is given but does not parse leaves `parsed`
    // empty, so the answer is null even when the text is an absolute URL.
    if (argc > 1 && !JSValueIsUndefined(ctx, argv[1])) {
      auto base = Url::parse(escapeForParsing(arg(ctx, argc, argv, 1, exc)));
      if (base) parsed = Url::parse(text, *base);
    } else {
      parsed = Url::parse(text);
    }
    if (!parsed) return JSValueMakeNull(ctx);
    const Url& u = *parsed;
    std::string scheme = lower(u.scheme());
    std::string host = lower(u.host());
    std::string port = u.port() ? std::to_string(*u.port()) : "";
    if (port == defaultPort(scheme)) port.clear();
    // An empty query yields "" rather than a lone "?"; the fragment below follows the same rule.
    std::string search = u.query() && !u.query()->empty() ? "?" + *u.query() : "";
    std::string hash = u.fragment() && !u.fragment()->empty() ? "#" + *u.fragment() : "";
    std::string user, password, hostPort, path, href, origin = "null";
    if (u.hasAuthority()) {
      std::string spec = u.resourceSpecifier();  // "//userinfo@host:port/path?q#f"
      // The search starts at 2 to step over the leading "//", whose slashes would otherwise end
      // the authority at once. For "//u:p@h:8080/x" the authority is "u:p@h:8080".
      std::size_t authEnd = spec.find_first_of("/?#", 2);
      std::string authority = spec.substr(2, authEnd == std::string::npos ? std::string::npos : authEnd - 2);
      // The last "@" separates the credentials from the host, and the first ":" before it
      // separates user from password, so a password may itself contain ":". Both are passed on as
      // written, without decoding escapes.
      std::size_t at = authority.rfind('@');
      if (at != std::string::npos) {
        std::string info = authority.substr(0, at);
        std::size_t colon = info.find(':');
        user = info.substr(0, colon);
        if (colon != std::string::npos) password = info.substr(colon + 1);
      }
      // A colon inside the host can only mean an IPv6 address, which needs its brackets back
      // before a port is appended: "::1" with port 8080 becomes "[::1]:8080".
      bool ipv6 = host.find(':') != std::string::npos;
      hostPort = (ipv6 ? "[" + host + "]" : host) + (port.empty() ? "" : ":" + port);
      path = u.rawPath().empty() ? "/" : u.rawPath();
      href = scheme + "://" + (user.empty() ? "" : user + (password.empty() ? "" : ":" + password) + "@") + hostPort +
             path + search + hash;
      // For other schemes the origin stays the text "null", a string and not a JavaScript null.
      if (scheme == "http" || scheme == "https") origin = scheme + "://" + hostPort;
    } else {
      std::string spec = u.resourceSpecifier();
      // Without an authority, everything up to the query or fragment is the path:
      // "mailto:a@b?subject=x" has path "a@b" and search "?subject=x", with user, password and
      // host parts left empty.
      path = spec.substr(0, spec.find_first_of("?#"));
      href = scheme + ":" + path + search + hash;
    }
    // The order is a contract with the calling script, which receives a plain array and can tell
    // the parts apart only by index.
    const std::string parts[] = {href, scheme + ":", user, password, hostPort, ipv6Host(host), port, path,
                                 search, hash, origin};
    std::vector<JSValueRef> items;
    for (const auto& p : parts) items.push_back(str(ctx, p));
    return JSObjectMakeArray(ctx, items.size(), items.data(), nullptr);
  }
  static std::string ipv6Host(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
  }

  // N.xhrSendSync(method, url, headers, body, timeoutMs): the result object of
  // a request made while the page's script waits.
  JS_FUNCTION(nXhrSendSync) {
    (void)function;
    (void)obj;
    auto* cx = ScriptContext::from(ctx);
    ScriptHost* host = cx ? cx->host() : nullptr;
    // host() is null once the context is retired, so no request starts then. The count check is
    // required because fetchArguments reads argv[0] to argv[4] without checking.
    if (!host || argc < 5) return JSValueMakeNull(ctx);
    ScriptFetch req = fetchArguments(ctx, argv, exc);
    ScriptFetchResult result = host->fetchSync(req);
    return cx->fetchResultObject(result);
  }

  // N.reportError(message, source, line): a page error, logged without the source's query.
  JS_FUNCTION(nReportError) {
    (void)function;
    (void)obj;
    std::string message = arg(ctx, argc, argv, 0, exc);
    std::string source = argOr(ctx, argc, argv, 1, exc);
    int line = argc > 2 ? static_cast<int>(JSValueToNumber(ctx, argv[2], nullptr)) : 0;
    APP_LOG(kLog, "script exception: " + message + " (" + loggableUrl(source) + ":" + std::to_string(line) + ")");
    return undef(ctx);
  }
};

}  // namespace

// Expects at least five arguments: method, URL, an array of [name, value] pairs, body, and timeout
// in milliseconds. The caller must check the count.
ScriptFetch fetchArguments(JSContextRef ctx, const JSValueRef argv[], JSValueRef* exc) {
  using B = BindingSupport;
  ScriptFetch req;
  req.method = B::valueText(ctx, argv[0], exc);
  req.url = B::valueText(ctx, argv[1], exc);
  if (JSValueIsObject(ctx, argv[2])) {
    JSObjectRef headers = JSValueToObject(ctx, argv[2], nullptr);
    js::JSStr lengthKey("length");
    double count = JSValueToNumber(ctx, JSObjectGetProperty(ctx, headers, lengthKey, nullptr), nullptr);
    // An object without a length gives NaN here, and the isfinite test then means no headers.
    // Entries that are not objects are skipped; repeated names are kept in order.
    for (unsigned i = 0; std::isfinite(count) && i < count; ++i) {
      JSValueRef pair = JSObjectGetPropertyAtIndex(ctx, headers, i, nullptr);
      if (!JSValueIsObject(ctx, pair)) continue;
      JSObjectRef po = JSValueToObject(ctx, pair, nullptr);
      req.headers.emplace_back(B::valueText(ctx, JSObjectGetPropertyAtIndex(ctx, po, 0, nullptr), exc),
                               B::valueText(ctx, JSObjectGetPropertyAtIndex(ctx, po, 1, nullptr), exc));
    }
  }
  // Null and undefined leave the body unset, which stays distinct from an empty string, a body of
  // zero length.
  if (!JSValueIsNull(ctx, argv[3]) && !JSValueIsUndefined(ctx, argv[3])) req.body = B::valueText(ctx, argv[3], exc);
  double ms = JSValueToNumber(ctx, argv[4], nullptr);
  // 2500 becomes 2.5 seconds; zero, negative, NaN and infinite values all become 0, which means
  // the page set no timeout.
  req.timeoutSeconds = std::isfinite(ms) && ms > 0 ? ms / 1000.0 : 0;
  return req;
}

// Puts each function on `natives` under the name scripts call it by, so renaming one here also
// means changing its script callers.
void installServiceNatives(JSContextRef ctx, JSObjectRef natives) {
  using S = ServiceNatives;
  S::addFunction(ctx, natives, "clock", S::nClock);
  S::addFunction(ctx, natives, "wallNow", S::nWallNow);
  S::addFunction(ctx, natives, "randomValues", S::nRandomValues);
  S::addFunction(ctx, natives, "parseUrl", S::nParseUrl);
  S::addFunction(ctx, natives, "xhrSendSync", S::nXhrSendSync);
  S::addFunction(ctx, natives, "reportError", S::nReportError);
}

}  // namespace platform::web

#include "platform/web/engine/BindingMacrosEnd.h"
