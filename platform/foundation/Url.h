#pragma once
// A URL in the platform's terms. Parsing is strict, as the platform's is: a
// text with a space, a quote, "<>\^`{|}", a control or non-ASCII character, a
// "%" not followed by two hex digits, a second "#", square brackets outside an
// IP-literal host or a bad port is refused (empty optional). Callers escape
// such texts first (UrlEncoding.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/UrlEncoding.h"

namespace platform {

class Url {
 public:
  // An absolute URL: it must start with a scheme ("http:", "file:", "callnative:").
  static std::optional<Url> parse(std::string_view text);
  // A reference (absolute, or relative such as "../a.js?x=1") resolved
  // against a base, as in RFC 3986 section 5.
  static std::optional<Url> parse(std::string_view reference, const Url& base);
  // The file URL of a file-system path ("file:///a/b%20c.txt"); a relative
  // path is taken from the current directory; a directory URL ends with "/".
  static Url fileUrl(std::string_view path, bool isDirectory = false);

  // The same as parse(reference, *this).
  std::optional<Url> resolve(std::string_view reference) const;
  // This URL with a path component appended (escaped for a path; "/" added
  // between as needed); query and fragment are kept.
  Url appendingPathComponent(std::string_view component) const;
  // This URL without its last path component ("http://a/b/c" -> "http://a/b/").
  Url deletingLastPathComponent() const;

  // The text of the URL: as given to parse, or composed for a resolved URL.
  const std::string& absoluteString() const { return text_; }
  // The scheme as written ("HTTP" stays "HTTP"); compare with text::equalsIgnoreCase.
  const std::string& scheme() const { return scheme_; }
  bool isFileUrl() const;
  // Whether the URL has "//" and an authority ("mailto:a@b" has none).
  bool hasAuthority() const { return hasAuthority_; }
  // Percent-decoded user, password and host (an IPv6 host without its
  // brackets); empty when absent.
  std::string user() const;
  std::string password() const;
  std::string host() const;
  // The port when one is written.
  std::optional<int> port() const { return port_; }
  // The percent-decoded path without a trailing "/" (except for the root
  // path "/"), as the platform's path reads; "" when it does not decode.
  std::string path() const;
  // The path as written, escapes kept ("/a%20b/").
  const std::string& rawPath() const { return path_; }
  // The query without "?", escapes kept; empty optional when there is no "?".
  const std::optional<std::string>& query() const { return query_; }
  // The fragment without "#", escapes kept; empty optional when there is no "#".
  const std::optional<std::string>& fragment() const { return fragment_; }
  // Everything after "scheme:".
  std::string resourceSpecifier() const;
  // Decoded path components: "/a/b/" gives {"/", "a", "b"}.
  std::vector<std::string> pathComponents() const;
  // The last decoded path component: "c" for "/b/c/", "/" for "/", "" for no path.
  std::string lastPathComponent() const;
  // The text after the last "." of the last path component ("gz" for
  // "a.tar.gz"); "" when there is none or the only "." leads (".profile").
  std::string pathExtension() const;
  // The query's items (parseQuery) and the value of the first item named so.
  std::vector<url::QueryItem> queryItems() const;
  std::optional<std::string> queryValue(std::string_view name) const;

  bool operator==(const Url& other) const { return text_ == other.text_; }

 private:
  Url() = default;
  static std::optional<Url> fromParts(Url parts);
  std::string compose() const;

  std::string text_;
  std::string scheme_;
  bool hasAuthority_ = false;
  std::optional<std::string> userinfo_;
  std::string host_;
  std::optional<std::string> portText_;
  std::optional<int> port_;
  std::string path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;

  friend struct UrlParser;
};

// A URL as log lines may show it: scheme, host, port and path only, without
// user, password, query or fragment (they may carry tickets and secrets). Text
// that is no URL is cut before any "?" or "#".
std::string loggableUrl(const std::string& url);

}  // namespace platform
