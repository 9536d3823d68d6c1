// Page addresses on the platform's URL type. Pages write addresses more
// loosely than the platform's parser takes them (spaces, quotes, non-ASCII
// text, "\" for "/"), so they are escaped first as browsers do; the result
// is then written in the form page scripts see: scheme in lower case, the
// host of http, https and file in lower case (other schemes' authority as
// written), no default port, "/" for an empty path of http, https and file.
#include "platform/web/engine/UrlSupport.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"

namespace platform::web::url {
namespace {

bool isSpecial(std::string_view scheme) {
  return text::equalsIgnoreCase(scheme, "http") || text::equalsIgnoreCase(scheme, "https") ||
         text::equalsIgnoreCase(scheme, "file");
}

bool validScheme(std::string_view s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Leading and trailing spaces and controls go, tabs and line breaks anywhere.
std::string trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  std::string out;
  out.reserve(e - b);
  for (std::size_t i = b; i < e; ++i)
    if (s[i] != '\n' && s[i] != '\r' && s[i] != '\t') out += s[i];
  return out;
}

// Escapes what the platform's parser refuses in an address or reference.
// `special`: "\" stands for "/" before the query.
std::string escaped(std::string_view s, bool special) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  // Brackets may stand only in the host; the authority ends at the first "/?#" after "//".
  std::size_t authorityEnd = 0;
  if (auto slashes = s.find("//"); slashes != std::string_view::npos && s.find_first_of("/?#") == slashes) {
    authorityEnd = s.find_first_of("/?#\\", slashes + 2);
    if (authorityEnd == std::string_view::npos) authorityEnd = s.size();
  } else if (auto colon = s.find(':'); colon != std::string_view::npos && validScheme(s.substr(0, colon)) &&
                                       s.substr(colon + 1, 2) == "//") {
    authorityEnd = s.find_first_of("/?#\\", colon + 3);
    if (authorityEnd == std::string_view::npos) authorityEnd = s.size();
  }
  bool inQuery = false, inFragment = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    bool escape = c <= 0x20 || c >= 0x7F;
    switch (c) {
      case '"': case '<': case '>': case '^': case '`': case '{': case '|': case '}': escape = true; break;
      case '\\':
        if (special && !inQuery && !inFragment) {
          out += '/';
          continue;
        }
        escape = true;
        break;
      case '%': escape = !(i + 2 < s.size() && isHex(s[i + 1]) && isHex(s[i + 2])); break;
      case '[': case ']': escape = i >= authorityEnd; break;
      case '?': inQuery = inQuery || !inFragment; break;
      case '#': escape = inFragment; inFragment = true; break;
      default: break;
    }
    if (escape) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

Parts partsOf(const platform::Url& u) {
  Parts p;
  p.scheme = text::toLowerAscii(u.scheme());
  const bool special = isSpecial(p.scheme);
  p.hierarchical = u.hasAuthority() || (p.scheme == "file" && !u.rawPath().empty() && u.rawPath()[0] == '/');
  if (u.hasAuthority()) {
    // The host of http, https and file is a DNS name, compared without case;
    // any other scheme's authority is a name of its own ("callnative://getMsgList"),
    // kept as written.
    std::string host = special ? text::toLowerAscii(u.host()) : u.host();
    p.host = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (p.host.empty() && p.scheme != "file") return Parts{};
    if (u.port()) p.port = std::to_string(*u.port());
    if (!u.user().empty() || !u.password().empty()) {
      p.userInfo = platform::url::percentEncode(u.user(), platform::url::CharacterSet::urlUserAllowed());
      if (!u.password().empty())
        p.userInfo += ":" + platform::url::percentEncode(u.password(), platform::url::CharacterSet::urlPasswordAllowed());
    }
  }
  p.path = u.rawPath();
  if (special && p.hierarchical && p.path.empty()) p.path = "/";
  if (u.query()) {
    p.query = *u.query();
    p.hasQuery = true;
  }
  if (u.fragment()) {
    p.fragment = *u.fragment();
    p.hasFragment = true;
  }
  if ((p.scheme == "http" && p.port == "80") || (p.scheme == "https" && p.port == "443")) p.port.clear();
  p.valid = true;
  return p;
}

}  // namespace

std::string percentDecode(const std::string& text) {
  auto value = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10); };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() + 0 && isHex(text[i + 1]) && isHex(text[i + 2])) {
      out += static_cast<char>(value(text[i + 1]) * 16 + value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

Parts parse(const std::string& input) {
  std::string t = trimmed(input);
  std::string scheme = schemeOf(t);
  if (scheme.empty()) return Parts{};
  t = escaped(t, isSpecial(scheme));
  auto u = platform::Url::parse(t);
  if (!u) return Parts{};
  // Resolving an address against itself removes its dot segments.
  auto normal = platform::Url::parse(t, *u);
  return partsOf(normal ? *normal : *u);
}

std::string serialize(const Parts& p) {
  if (!p.valid) return "";
  std::string out = p.scheme + ":";
  if (p.hierarchical) {
    out += "//";
    if (!p.userInfo.empty()) out += p.userInfo + "@";
    out += p.host;
    if (!p.port.empty()) out += ":" + p.port;
  }
  out += p.path;
  if (p.hasQuery) out += "?" + p.query;
  if (p.hasFragment) out += "#" + p.fragment;
  return out;
}

std::string resolve(const std::string& base, const std::string& referenceIn) {
  std::string reference = trimmed(referenceIn);
  if (!schemeOf(reference).empty()) {
    Parts r = parse(reference);
    if (r.valid) return serialize(r);
  }
  Parts b = parse(base);
  if (!b.valid) return "";
  if (!b.hierarchical) {
    // Only a fragment may be resolved against an address such as about:blank.
    if (reference.empty()) return serialize(b);
    if (reference[0] != '#') return "";
  }
  auto baseUrl = platform::Url::parse(serialize(b));
  if (!baseUrl) return "";
  auto resolved = platform::Url::parse(escaped(reference, isSpecial(b.scheme)), *baseUrl);
  if (!resolved) return "";
  return serialize(partsOf(*resolved));
}

std::string withoutFragment(const std::string& u) {
  auto h = u.find('#');
  return h == std::string::npos ? u : u.substr(0, h);
}

std::string schemeOf(const std::string& u) {
  std::size_t b = 0;
  while (b < u.size() && static_cast<unsigned char>(u[b]) <= ' ') ++b;
  auto colon = u.find(':', b);
  if (colon == std::string::npos) return "";
  std::string_view scheme = std::string_view(u).substr(b, colon - b);
  return validScheme(scheme) ? text::toLowerAscii(scheme) : "";
}

std::string filePath(const std::string& fileUrl) {
  Parts p = parse(fileUrl);
  if (!p.valid || p.scheme != "file") return "";
  return percentDecode(p.path);
}

std::string fileUrlForPath(const std::string& path) { return platform::Url::fileUrl(path).absoluteString(); }

std::string origin(const std::string& url) {
  Parts p = parse(url);
  if (!p.valid) return "null";
  if (p.scheme == "http" || p.scheme == "https") return p.scheme + "://" + p.host + (p.port.empty() ? "" : ":" + p.port);
  return p.scheme == "file" ? "file://" : "null";
}

}  // namespace platform::web::url
