#pragma once
// Cookies: one process-wide store shared by every request and every page.
// Loads send the cookies that match their URL and keep the Set-Cookie fields
// of each response (redirects included); the web view uses the same store for
// document.cookie. Thread-safe.
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HTTPHeaders.h"

namespace platform::net {

struct HTTPCookie {
  std::string name;
  std::string value;
  std::string domain;  // lower case, no leading dot
  bool hostOnly = true;  // no Domain attribute: only this exact host
  std::string path = "/";
  std::optional<double> expiresDate;  // seconds since 1970; empty: ends with the session
  bool secure = false;
  bool httpOnly = false;
  double created = 0;  // wall clock, orders cookies of the same path length

  bool isSessionOnly() const { return !expiresDate.has_value(); }
  // The platform writes the domain of a cookie with a Domain attribute with a leading dot.
  std::string displayDomain() const { return hostOnly ? domain : "." + domain; }
};

class HTTPCookieStorage {
 public:
  static HTTPCookieStorage& sharedHTTPCookieStorage();

  // Keeps the cookies of every Set-Cookie field of `headers`, received from `url`.
  // Cookies for another domain, or for a path the URL cannot set, are ignored;
  // an expiry in the past deletes the cookie. With fromScript (document.cookie),
  // HttpOnly cookies can be neither set nor replaced.
  void setCookiesFromHeaders(const std::string& url, const HTTPHeaders& headers, bool fromScript = false);
  // One Set-Cookie text ("a=b; Path=/; Max-Age=60").
  bool setCookieString(const std::string& url, const std::string& setCookie, bool fromScript = false);
  // Adds or replaces a cookie (same name, domain and path).
  void setCookie(const HTTPCookie& cookie);

  // The Cookie field value for a request to `url`: "a=1; b=2" (longer paths
  // first), empty when none match. Without includeHttpOnly (document.cookie),
  // HttpOnly cookies are left out.
  std::string cookieHeaderForUrl(const std::string& url, bool includeHttpOnly = true) const;
  std::vector<HTTPCookie> cookiesForUrl(const std::string& url, bool includeHttpOnly = true) const;

  // Every unexpired cookie, in the order they were first set.
  std::vector<HTTPCookie> cookies() const;
  // Cookies whose domain is `domain` or lies under it ("example.com" also lists "a.example.com").
  std::vector<HTTPCookie> cookiesForDomain(const std::string& domain) const;

  void deleteCookie(const HTTPCookie& cookie);  // same name, domain and path
  // Returns how many were deleted.
  int deleteCookiesForDomain(const std::string& domain);  // the domain and those under it
  int deleteCookiesNamed(const std::string& name, const std::string& domain = "");
  void removeAllCookies();

 private:
  HTTPCookieStorage() = default;
  struct State;
  State& state() const;
};

}  // namespace platform::net
