#pragma once
// The origin of a web page: its scheme, host and port, the unit browsers
// keep pages apart by. Two addresses are of one origin only when all three
// match: "http" never stands for "https", another port is another origin,
// and "localhost" is not "127.0.0.1" (hosts are compared as names, without
// letter case, never resolved). A host alone would let any port or scheme of
// that machine (a test server, a plain-http copy of the site) speak for the
// plug-in; the origin is what a page's own script cannot step out of.
//
// Only http and https addresses have an origin here: a document of any other
// scheme (file, data, about, a private scheme) has none and is never trusted.
#include <optional>
#include <string>

struct VmrPageOrigin {
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case
  int port = 0;        // the scheme's default port when none is written

  // The origin of an absolute http(s) address, or nothing.
  static std::optional<VmrPageOrigin> of(const std::string& url);
  // "scheme://host[:port]" (the default port left out), for log lines and settings.
  std::string text() const;
  // The origin text of an address, or "unknown" when it has none.
  static std::string describe(const std::string& url);

  bool operator==(const VmrPageOrigin& other) const = default;
};
