/*
 * Reduces an address to a lower-case scheme and host with a filled-in port, so that plain
 * member-wise equality is enough to compare two origins.
 */
#include "plugin-sdk/web-container/bridge/VmrPageOrigin.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"

std::optional<VmrPageOrigin> VmrPageOrigin::of(const std::string& url) {
  auto parsed = platform::Url::parse(platform::text::trim(url));
  if (!parsed) return std::nullopt;
  VmrPageOrigin origin;
  origin.scheme = platform::text::toLowerAscii(parsed->scheme());
  if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
  origin.host = platform::text::toLowerAscii(parsed->host());
  if (origin.host.empty()) return std::nullopt;
  origin.port = parsed->port() ? *parsed->port() : (origin.scheme == "https" ? 443 : 80);
  return origin;
}

std::string VmrPageOrigin::text() const {
  const bool defaultPort = (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
  // A host with colons, such as ::1, gets brackets so that they cannot be read as the port
  // separator.
  const std::string host = this->host.find(':') != std::string::npos ? "[" + this->host + "]" : this->host;
  return scheme + "://" + host + (defaultPort ? "" : ":" + std::to_string(port));
}

std::string VmrPageOrigin::describe(const std::string& url) {
  auto origin = of(url);
  return origin ? origin->text() : std::string("unknown");
}
