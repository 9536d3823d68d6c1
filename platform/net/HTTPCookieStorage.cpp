/*
 * Parses Set-Cookie text into cookies, keeps them in one mutex-guarded vector, and picks the ones
 * that match a URL. Text from a response or script goes through targetOf, parseSetCookie and then
 * the same name, domain and path lookup that setCookie uses to replace, delete or append. Reading
 * goes the other way: cookiesForUrl filters and sorts copies, and cookieHeaderForUrl joins them.
 * Domains are stored in lower case without leading dots, and the matching code relies on it. The
 * mutex is not recursive, so a method that holds it must not call another public method.
 */
#include "platform/net/HTTPCookieStorage.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/net/HttpDate.h"

namespace platform::net {

// The mutex guards the vector. Replacing a cookie overwrites its element in place, so the vector
// order stays the order of first setting.
struct HTTPCookieStorage::State {
  mutable std::mutex mutex;
  std::vector<HTTPCookie> cookies;  // in the order first set
};

namespace {

struct Target {
  std::string host;  // lower case
  std::string path;  // raw path, "/" when empty
  bool secure = false;
};

// Gives nothing for a URL that does not parse, has no host, or is neither http nor https; callers
// then store or send no cookies. The host is put in lower case here because later comparisons are
// byte by byte.
std::optional<Target> targetOf(const std::string& url) {
  auto parsed = Url::parse(url);
  if (!parsed) return std::nullopt;
  if (!text::equalsIgnoreCase(parsed->scheme(), "http") && !text::equalsIgnoreCase(parsed->scheme(), "https"))
    return std::nullopt;
  Target t;
  t.host = text::toLowerAscii(parsed->host());
  if (t.host.empty()) return std::nullopt;
  t.path = parsed->rawPath().empty() ? "/" : parsed->rawPath();
  t.secure = text::equalsIgnoreCase(parsed->scheme(), "https");
  return t;
}

// Whether `host` is a sub-domain of `domain` ("a.b.com" of "b.com").
bool isSubdomain(const std::string& host, const std::string& domain) {
  // The size test comes first so that the subtraction cannot wrap below zero. The dot test keeps
  // "badb.com" from counting as part of "b.com".
  return host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

bool isIpAddress(const std::string& host) {
  // Sixteen bytes hold an IPv6 address, the larger of the two forms tried.
  unsigned char buffer[16];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// An exact match is enough for either kind of cookie. Sub-domains match only when the cookie is
// not host-only, and never for an IP address, where a shared ending such as ".0.1" means nothing.
bool domainMatches(const HTTPCookie& cookie, const std::string& host) {
  if (host == cookie.domain) return true;
  if (cookie.hostOnly || isIpAddress(host)) return false;
  return isSubdomain(host, cookie.domain);
}

// A cookie path covers itself and what lies below it: "/docs" matches "/docs" and "/docs/a" but
// not "/docsx". Past the prefix test the request path is the longer one, so the index is in range.
// The cookie path must not be empty, which both ways of storing a cookie see to.
bool pathMatches(const std::string& cookiePath, const std::string& requestPath) {
  if (requestPath == cookiePath) return true;
  if (!text::hasPrefix(requestPath, cookiePath)) return false;
  return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

// RFC 6265 section 5.1.4: the folder of the request path.
std::string defaultPath(const std::string& requestPath) {
  // "/docs/a.html" gives "/docs", "/docs/" gives "/docs" and "/a" gives "/".
  if (requestPath.empty() || requestPath[0] != '/') return "/";
  auto last = requestPath.find_last_of('/');
  if (last == 0) return "/";
  return requestPath.substr(0, last);
}

// A session cookie has no date and never expires here. The moment of expiry itself already counts
// as expired.
bool expired(const HTTPCookie& c, double now) { return c.expiresDate && *c.expiresDate <= now; }

void pruneExpired(std::vector<HTTPCookie>& cookies, double now) {
  cookies.erase(std::remove_if(cookies.begin(), cookies.end(), [&](const HTTPCookie& c) { return expired(c, now); }),
                cookies.end());
}

bool sameCookie(const HTTPCookie& a, const HTTPCookie& b) {
  return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

// Parses one Set-Cookie value received from `target`. Empty optional when the
// cookie must be ignored.
std::optional<HTTPCookie> parseSetCookie(const std::string& line, const Target& target, double now) {
  auto pieces = text::split(line, ";");
  if (pieces.empty()) return std::nullopt;
  const std::string& pair = pieces[0];
  // The first "=" splits the pair, so a value may hold further ones: "a=b=c" is name "a" and value
  // "b=c".
  auto eq = pair.find('=');
  if (eq == std::string::npos) return std::nullopt;
  HTTPCookie c;
  c.name = text::trim(pair.substr(0, eq));
  c.value = text::trim(pair.substr(eq + 1));
  if (c.name.empty()) return std::nullopt;
  c.domain = target.host;
  c.hostOnly = true;
  c.path = defaultPath(target.path);
  c.created = now;
  // Both dates are collected apart because Max-Age wins over Expires in whichever order the
  // attributes come.
  std::optional<double> maxAgeExpiry;
  std::optional<double> expiresExpiry;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    std::string attribute = text::trim(pieces[i]);
    auto aeq = attribute.find('=');
    // Without "=" the position is npos and substr takes the whole text, which is how flags such as
    // "Secure" get their name.
    std::string name = text::toLowerAscii(text::trim(attribute.substr(0, aeq)));
    std::string value = aeq == std::string::npos ? "" : text::trim(attribute.substr(aeq + 1));
    if (name == "domain") {
      // Leading dots go, so ".b.com" and "b.com" name the same domain. If nothing is left the
      // attribute is ignored and the cookie stays host-only.
      std::string domain = text::toLowerAscii(value);
      while (!domain.empty() && domain.front() == '.') domain.erase(domain.begin());
      if (domain.empty()) continue;
      c.domain = domain;
      c.hostOnly = false;
    } else if (name == "path") {
      if (!value.empty() && value[0] == '/') c.path = value;
    } else if (name == "expires") {
      expiresExpiry = detail::parseHttpDate(value);
    } else if (name == "max-age") {
      if (value.empty()) continue;
      char* end = nullptr;
      long long seconds = std::strtoll(value.c_str(), &end, 10);
      // Text that is not wholly a number, such as "60s", is ignored and leaves an Expires date in
      // force.
      if (end == value.c_str() || *end != '\0') continue;
      // Zero or less becomes the date 0, long past, so the caller deletes the cookie. Otherwise 60
      // at time 1000 expires at 1060.
      maxAgeExpiry = seconds <= 0 ? 0.0 : now + static_cast<double>(seconds);
    } else if (name == "secure") {
      c.secure = true;
    } else if (name == "httponly") {
      c.httpOnly = true;
    }
  }
  if (maxAgeExpiry)
    c.expiresDate = maxAgeExpiry;
  else if (expiresExpiry)
    c.expiresDate = expiresExpiry;

  // Runs after the loop because a later Domain attribute replaces an earlier one; the final value
  // is what must cover the sender. From "a.b.com", Domain "b.com" passes, while "c.com" and "com"
  // drop the whole cookie.
  if (!c.hostOnly) {
    // A Domain attribute must cover the host that sent it; IP addresses only name themselves.
    if (isIpAddress(target.host)) {
      if (c.domain != target.host) return std::nullopt;
      c.hostOnly = true;
    } else if (!(target.host == c.domain || isSubdomain(target.host, c.domain))) {
      return std::nullopt;
    } else if (c.domain.find('.') == std::string::npos && c.domain != "localhost") {
      return std::nullopt;  // a bare top-level domain
    }
  }
  return c;
}

}  // namespace

HTTPCookieStorage& HTTPCookieStorage::sharedHTTPCookieStorage() {
  // Allocated once and never deleted, so the pointer held by the registered callback stays valid
  // for the life of the process.
  static HTTPCookieStorage* storage = [] {
    auto* s = new HTTPCookieStorage();
    ProcessServices::add([s] { s->removeAllCookies(); });
    return s;
  }();
  return *storage;
}

// The state is a function static, not a member, so it belongs to the process and not to an
// instance. It is never destroyed, so threads still running at exit can lock the mutex.
HTTPCookieStorage::State& HTTPCookieStorage::state() const {
  static State* s = new State();
  return *s;
}

// Stores a cookie built by the program, so no sending host is checked. An already expired cookie
// works as a deletion of the stored one with the same name, domain and path.
void HTTPCookieStorage::setCookie(const HTTPCookie& cookie) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Pruned before the search, so that an expired entry does not pass its place and creation time
  // on to the new cookie.
  pruneExpired(s.cookies, clock::wallNow());
  HTTPCookie c = cookie;
  std::string domain = text::toLowerAscii(c.domain);
  auto firstName = domain.find_first_not_of('.');
  // A leading dot marks a cookie with a Domain attribute: ".b.com" is stored as "b.com" with
  // hostOnly false. Without a dot the caller's hostOnly stands.
  if (firstName != 0) c.hostOnly = false;
  c.domain = firstName == std::string::npos ? std::string() : domain.substr(firstName);
  // pathMatches reads the last character of the path, so an empty one must not be stored.
  if (c.path.empty()) c.path.assign(1, '/');
  if (c.created == 0) c.created = clock::wallNow();
  auto it = std::find_if(s.cookies.begin(), s.cookies.end(), [&](const HTTPCookie& e) { return sameCookie(e, c); });
  if (expired(c, clock::wallNow())) {
    if (it != s.cookies.end()) s.cookies.erase(it);
    return;
  }
  if (it != s.cookies.end()) {
    c.created = it->created;  // a replaced cookie keeps its place
    *it = c;
  } else {
    s.cookies.push_back(c);
  }
}

// Returns whether the text was accepted; a deletion through a past expiry counts as accepted and
// gives true even if nothing was stored.
bool HTTPCookieStorage::setCookieString(const std::string& url, const std::string& setCookie, bool fromScript) {
  auto target = targetOf(url);
  if (!target) return false;
  double now = clock::wallNow();
  auto cookie = parseSetCookie(setCookie, *target, now);
  if (!cookie) return false;
  if (fromScript && cookie->httpOnly) return false;
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  pruneExpired(s.cookies, now);
  auto it = std::find_if(s.cookies.begin(), s.cookies.end(), [&](const HTTPCookie& e) { return sameCookie(e, *cookie); });
  // Tested before the expiry branch, so a script can neither overwrite an HttpOnly cookie nor
  // delete it with a past date.
  if (it != s.cookies.end() && fromScript && it->httpOnly) return false;
  if (expired(*cookie, now)) {
    if (it != s.cookies.end()) s.cookies.erase(it);
    return true;
  }
  if (it != s.cookies.end()) {
    // The creation time carries over because it orders cookies whose paths are equally long.
    cookie->created = it->created;
    *it = *cookie;
  } else {
    s.cookies.push_back(*cookie);
  }
  return true;
}

void HTTPCookieStorage::setCookiesFromHeaders(const std::string& url, const HTTPHeaders& headers, bool fromScript) {
  for (const auto& line : headers.values("Set-Cookie")) setCookieString(url, line, fromScript);
}

std::vector<HTTPCookie> HTTPCookieStorage::cookiesForUrl(const std::string& url, bool includeHttpOnly) const {
  std::vector<HTTPCookie> result;
  auto target = targetOf(url);
  if (!target) return result;
  double now = clock::wallNow();
  {
    // The lock covers just the copying; sorting works on the copies after it is released. Expired
    // entries are skipped and not erased here.
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto& c : s.cookies) {
      if (expired(c, now)) continue;
      if (!domainMatches(c, target->host)) continue;
      if (!pathMatches(c.path, target->path)) continue;
      if (c.secure && !target->secure) continue;
      if (c.httpOnly && !includeHttpOnly) continue;
      result.push_back(c);
    }
  }
  // Longer paths come first, so "/docs" precedes "/", then older cookies before newer. The stable
  // sort leaves full ties in stored order.
  std::stable_sort(result.begin(), result.end(), [](const HTTPCookie& a, const HTTPCookie& b) {
    if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
    return a.created < b.created;
  });
  return result;
}

std::string HTTPCookieStorage::cookieHeaderForUrl(const std::string& url, bool includeHttpOnly) const {
  std::string header;
  for (const auto& c : cookiesForUrl(url, includeHttpOnly)) {
    if (!header.empty()) header += "; ";
    header += c.name + "=" + c.value;
  }
  return header;
}

std::vector<HTTPCookie> HTTPCookieStorage::cookies() const {
  std::vector<HTTPCookie> result;
  double now = clock::wallNow();
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const auto& c : s.cookies)
    if (!expired(c, now)) result.push_back(c);
  return result;
}

std::vector<HTTPCookie> HTTPCookieStorage::cookiesForDomain(const std::string& domain) const {
  std::string d = text::toLowerAscii(domain);
  while (!d.empty() && d.front() == '.') d.erase(d.begin());
  std::vector<HTTPCookie> result;
  // cookies() takes the lock itself, so this method must not hold it.
  for (const auto& c : cookies())
    if (c.domain == d || isSubdomain(c.domain, d)) result.push_back(c);
  return result;
}

void HTTPCookieStorage::deleteCookie(const HTTPCookie& cookie) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Stored domains have no leading dot, so one given in the displayed form ".b.com" has to be
  // brought to the same form to match.
  std::string domain = text::toLowerAscii(cookie.domain);
  while (!domain.empty() && domain.front() == '.') domain.erase(domain.begin());
  s.cookies.erase(std::remove_if(s.cookies.begin(), s.cookies.end(),
                                 [&](const HTTPCookie& e) {
                                   return e.name == cookie.name && e.domain == domain && e.path == cookie.path;
                                 }),
                  s.cookies.end());
}

int HTTPCookieStorage::deleteCookiesForDomain(const std::string& domain) {
  std::string d = text::toLowerAscii(domain);
  while (!d.empty() && d.front() == '.') d.erase(d.begin());
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Pruned before counting, so cookies that had already expired are not reported as deleted.
  pruneExpired(s.cookies, clock::wallNow());
  auto before = s.cookies.size();
  s.cookies.erase(std::remove_if(s.cookies.begin(), s.cookies.end(),
                                 [&](const HTTPCookie& e) { return e.domain == d || isSubdomain(e.domain, d); }),
                  s.cookies.end());
  return static_cast<int>(before - s.cookies.size());
}

int HTTPCookieStorage::deleteCookiesNamed(const std::string& name, const std::string& domain) {
  std::string d = text::toLowerAscii(domain);
  while (!d.empty() && d.front() == '.') d.erase(d.begin());
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  pruneExpired(s.cookies, clock::wallNow());
  auto before = s.cookies.size();
  s.cookies.erase(std::remove_if(s.cookies.begin(), s.cookies.end(),
                                 [&](const HTTPCookie& e) {
                                   // An empty domain matches the name in every domain.
                                   return e.name == name && (d.empty() || e.domain == d || isSubdomain(e.domain, d));
                                 }),
                  s.cookies.end());
  return static_cast<int>(before - s.cookies.size());
}

void HTTPCookieStorage::removeAllCookies() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.cookies.clear();
}

}  // namespace platform::net
