#pragma once
// The URL pieces the web view needs: splitting an absolute URL into the parts
// page scripts see through location, and resolving a reference against a base.
#include <string>

namespace platform::web::url {

struct Parts {
  bool valid = false;
  std::string scheme;    // lower case, without ":"
  std::string host;      // without port; lower case for http, https and file, else as written
  std::string port;      // digits, empty when none
  std::string path;      // "/" for hierarchical URLs without a path
  std::string query;     // without "?"
  std::string fragment;  // without "#"
  bool hasQuery = false;
  bool hasFragment = false;
  bool hierarchical = false;  // "scheme://..."
  std::string userInfo;
};

Parts parse(const std::string& absolute);
// The URL written back from its parts.
std::string serialize(const Parts& parts);
// `reference` resolved against `base` (RFC 3986); empty when neither gives an absolute URL.
std::string resolve(const std::string& base, const std::string& reference);
// The URL without its fragment.
std::string withoutFragment(const std::string& url);
// Lower-case scheme of a URL text, empty when it has none.
std::string schemeOf(const std::string& url);
// The origin of a URL as location.origin gives it: "scheme://host[:port]"
// for http(s), "file://" for files, "null" otherwise.
std::string origin(const std::string& url);
// A file URL's path, percent escapes removed; empty when not a file URL.
std::string filePath(const std::string& fileUrl);
// The file URL of an absolute path.
std::string fileUrlForPath(const std::string& path);
std::string percentDecode(const std::string& text);

}  // namespace platform::web::url
