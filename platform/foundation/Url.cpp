/*
 * Splits URL text into parts, resolves relative references against a base, and builds, edits and
 * reads URLs. UrlParser is the single way in from text: it checks the characters, then cuts
 * scheme, authority, path, query and fragment from left to right. Parts are stored as written,
 * percent escapes included, and decoding waits until a reader such as path() or user() asks. text_
 * has to agree with the parts, so code that changes a part calls compose() afterwards.
 */
#include "platform/foundation/Url.h"

#include <filesystem>

#include "platform/foundation/Text.h"

namespace platform {
namespace {

// The range tests cover ASCII only, do not depend on the locale and accept negative char values.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Every byte of a URL text must be one a URL may hold, and every "%" must
// start an escape.
bool charactersValid(std::string_view t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    // The cast to unsigned makes bytes from 0x80 up fail here, so non-ASCII text has to be
    // percent-encoded before parsing.
    if (c <= 0x20 || c >= 0x7F) return false;
    switch (c) {
      case '"':
      case '<':
      case '>':
      case '\\':
      case '^':
      case '`':
      case '{':
      case '|':
      case '}':
        return false;
      case '%':
        // Both hex digits must lie inside the text: in "a%4" the percent sign is at 1 and 1 + 2
        // reaches the size 3, so it is refused.
        if (i + 2 >= t.size() || !isHex(t[i + 1]) || !isHex(t[i + 2])) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

// Brackets pass charactersValid because an IP literal host needs them; the parser uses this test
// to refuse them in the other parts.
bool hasBracket(std::string_view t) { return t.find_first_of("[]") != std::string_view::npos; }

// Follows the dot-segment algorithm of RFC 3986, moving one segment at a time from in to out. For
// "/a/b/../c", out grows to "/a/b", then "/../c" becomes "/c" and out falls back to "/a", giving
// "/a/c". Every pass shortens in, so the loop ends.
std::string removeDotSegments(std::string_view input) {
  std::string in(input);
  std::string out;
  while (!in.empty()) {
    if (in.rfind("../", 0) == 0) {
      in.erase(0, 3);
    } else if (in.rfind("./", 0) == 0) {
      in.erase(0, 2);
    } else if (in.rfind("/./", 0) == 0) {
      in.erase(0, 2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.rfind("/../", 0) == 0 || in == "/..") {
      in = in == "/.." ? std::string("/") : in.substr(3);
      // Drops the last segment together with its slash. With out already empty nothing is removed,
      // so "/../a" gives "/a" and cannot climb above the root.
      const std::size_t slash = out.rfind('/');
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (in == "." || in == "..") {
      in.clear();
    } else {
      // A leading slash belongs to the segment being moved, so the search starts after it;
      // otherwise n would be 0 and the loop would never advance.
      const std::size_t next = in.find('/', in[0] == '/' ? 1 : 0);
      const std::size_t n = next == std::string::npos ? in.size() : next;
      out.append(in, 0, n);
      in.erase(0, n);
    }
  }
  return out;
}

std::string decodedOrRaw(const std::string& raw) { return url::percentDecode(raw).value_or(raw); }

}  // namespace

struct UrlParser {
  // Parses an absolute URL or a relative reference (then the scheme is empty).
  static std::optional<Url> reference(std::string_view t) {
    if (!charactersValid(t)) return std::nullopt;
    Url u;
    std::string_view rest = t;
    if (!t.empty() && isAlpha(t[0])) {
      std::size_t j = 1;
      while (j < t.size() && (isAlpha(t[j]) || isDigit(t[j]) || t[j] == '+' || t[j] == '-' || t[j] == '.')) ++j;
      // Without the colon the scanned letters are the start of a relative path, as in "img/a.png",
      // and rest still covers the whole text.
      if (j < t.size() && t[j] == ':') {
        u.scheme_ = std::string(t.substr(0, j));
        rest = t.substr(j + 1);
      }
    }
    if (rest.substr(0, 2) == "//") {
      rest.remove_prefix(2);
      const std::size_t end = rest.find_first_of("/?#");
      std::string_view authority = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
      u.hasAuthority_ = true;
      if (!authority_(u, authority)) return std::nullopt;
    }
    // The path ends at whichever of ? and # comes first, so a question mark after # stays in the
    // fragment.
    const std::size_t pathEnd = rest.find_first_of("?#");
    u.path_ = std::string(rest.substr(0, pathEnd));
    rest = pathEnd == std::string_view::npos ? std::string_view() : rest.substr(pathEnd);
    if (hasBracket(u.path_)) return std::nullopt;
    if (!rest.empty() && rest[0] == '?') {
      const std::size_t hash = rest.find('#');
      // For "?a=1#x" the hash is at 4, and substr(1, 3) gives "a=1". A lone "?" stores an empty
      // query, which is distinct from no query.
      u.query_ = std::string(rest.substr(1, hash == std::string_view::npos ? std::string_view::npos : hash - 1));
      rest = hash == std::string_view::npos ? std::string_view() : rest.substr(hash);
      if (hasBracket(*u.query_)) return std::nullopt;
    }
    if (!rest.empty() && rest[0] == '#') {
      u.fragment_ = std::string(rest.substr(1));
      if (hasBracket(*u.fragment_) || u.fragment_->find('#') != std::string::npos) return std::nullopt;
    }
    u.text_ = std::string(t);
    return u;
  }

  // Takes the userinfo off first, because it may contain a colon that would otherwise be read as
  // the start of the port.
  static bool authority_(Url& u, std::string_view a) {
    const std::size_t at = a.find('@');
    if (at != std::string_view::npos) {
      const std::string_view info = a.substr(0, at);
      if (info.find('@') != std::string_view::npos || hasBracket(info)) return false;
      u.userinfo_ = std::string(info);
      a = a.substr(at + 1);
      if (a.find('@') != std::string_view::npos) return false;
    }
    std::string_view portPart;
    bool hasPort = false;
    if (!a.empty() && a[0] == '[') {
      const std::size_t close = a.find(']');
      if (close == std::string_view::npos) return false;
      const std::string_view inside = a.substr(1, close - 1);
      if (inside.empty() || inside.find(':') == std::string_view::npos) return false;
      for (const char c : inside)
        if (!isHex(c) && c != ':' && c != '.') return false;
      // The brackets stay in host_ so that compose() writes the literal back unchanged; host()
      // strips them.
      u.host_ = std::string(a.substr(0, close + 1));
      const std::string_view after = a.substr(close + 1);
      if (!after.empty()) {
        if (after[0] != ':') return false;
        hasPort = true;
        portPart = after.substr(1);
      }
    } else {
      const std::size_t colon = a.find(':');
      u.host_ = std::string(a.substr(0, colon));
      if (colon != std::string_view::npos) {
        hasPort = true;
        portPart = a.substr(colon + 1);
      }
      if (hasBracket(u.host_)) return false;
    }
    if (hasPort) {
      // Five digits at most keep the sum within int, 99999 at the highest, before the check
      // against 65535.
      if (portPart.size() > 5) return false;
      int port = 0;
      for (const char c : portPart) {
        if (!isDigit(c)) return false;
        port = port * 10 + (c - '0');
      }
      if (port > 65535) return false;
      // "host:" keeps an empty portText_ so the colon survives compose(), while port_ stays unset.
      u.portText_ = std::string(portPart);
      if (!portPart.empty()) u.port_ = port;
    }
    return true;
  }
};

std::optional<Url> Url::parse(std::string_view text) {
  auto u = UrlParser::reference(text);
  if (!u || u->scheme_.empty()) return std::nullopt;
  return u;
}

std::optional<Url> Url::parse(std::string_view reference, const Url& base) {
  auto r = UrlParser::reference(reference);
  if (!r) return std::nullopt;
  Url t;
  if (!r->scheme_.empty()) {
    t = *r;
    t.path_ = removeDotSegments(r->path_);
  } else {
    if (r->hasAuthority_) {
      t = *r;
      t.path_ = removeDotSegments(r->path_);
    } else {
      t.hasAuthority_ = base.hasAuthority_;
      t.userinfo_ = base.userinfo_;
      t.host_ = base.host_;
      t.portText_ = base.portText_;
      t.port_ = base.port_;
      if (r->path_.empty()) {
        t.path_ = base.path_;
        // "?y" replaces the base query, while "#x" or an empty reference keeps it.
        t.query_ = r->query_ ? r->query_ : base.query_;
      } else {
        if (r->path_[0] == '/') {
          t.path_ = removeDotSegments(r->path_);
        } else {
          std::string merged;
          if (base.hasAuthority_ && base.path_.empty()) {
            merged = "/" + r->path_;
          } else {
            const std::size_t slash = base.path_.rfind('/');
            // Keeps the base path up to and including its last slash, so "/a/b" contributes "/a/".
            merged = (slash == std::string::npos ? std::string() : base.path_.substr(0, slash + 1)) + r->path_;
          }
          t.path_ = removeDotSegments(merged);
        }
        t.query_ = r->query_;
      }
    }
    t.scheme_ = base.scheme_;
  }
  // The fragment comes from the reference in every case; the base's own is never inherited.
  t.fragment_ = r->fragment_;
  return fromParts(std::move(t));
}

std::optional<Url> Url::fromParts(Url parts) {
  parts.text_ = parts.compose();
  // Parsing the composed text again checks that the parts still form a URL.
  return parse(parts.text_);
}

std::string Url::compose() const {
  std::string out = scheme_ + ":";
  if (hasAuthority_) {
    out += "//";
    if (userinfo_) out += *userinfo_ + "@";
    out += host_;
    if (portText_) out += ":" + *portText_;
  }
  out += path_;
  if (query_) out += "?" + *query_;
  if (fragment_) out += "#" + *fragment_;
  return out;
}

Url Url::fileUrl(std::string_view path, bool isDirectory) {
  std::string full(path);
  if (full.empty() || full[0] != '/') {
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    // Falling back to the root keeps cwd non-empty for back() below, and makes full start with a
    // slash.
    if (ec || cwd.empty()) cwd = "/";
    if (cwd.back() != '/') cwd += '/';
    full = cwd + full;
  }
  if (isDirectory && full.back() != '/') full += '/';
  Url u;
  u.scheme_ = "file";
  u.hasAuthority_ = true;
  u.path_ = url::percentEncode(full, url::CharacterSet::urlPathAllowed());
  u.text_ = u.compose();
  return u;
}

std::optional<Url> Url::resolve(std::string_view reference) const { return parse(reference, *this); }

// Joins with a slash where needed: "/a" and "b" give "/a/b", as do "/a/" and "/b". Query and
// fragment are kept.
Url Url::appendingPathComponent(std::string_view component) const {
  Url u = *this;
  std::string encoded = url::percentEncode(component, url::CharacterSet::urlPathAllowed());
  if (u.path_.empty()) {
    u.path_ = (u.hasAuthority_ && (encoded.empty() || encoded[0] != '/') ? "/" : "") + encoded;
  } else if (u.path_.back() == '/') {
    // For an empty component encoded[0] reads the terminating null, which std::string allows, and
    // nothing is appended.
    u.path_ += encoded[0] == '/' ? encoded.substr(1) : encoded;
  } else {
    u.path_ += (encoded.empty() || encoded[0] != '/' ? "/" : "") + encoded;
  }
  u.text_ = u.compose();
  return u;
}

Url Url::deletingLastPathComponent() const {
  Url u = *this;
  std::string p = u.path_;
  // A trailing slash does not count as a component: "/a/b/" becomes "/a/b" and then "/a/". The
  // size test leaves the root as "/".
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::size_t slash = p.rfind('/');
  u.path_ = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
  u.text_ = u.compose();
  return u;
}

// The scheme is stored in the case it was written, hence the case-insensitive comparison.
bool Url::isFileUrl() const { return text::equalsIgnoreCase(scheme_, "file"); }

std::string Url::user() const {
  if (!userinfo_) return std::string();
  // The split comes before decoding, so an escaped colon (%3A) in the name is not taken for the
  // separator.
  return decodedOrRaw(userinfo_->substr(0, userinfo_->find(':')));
}

// Only the first colon separates, so later ones belong to the password. A missing password and an
// empty one both give an empty string.
std::string Url::password() const {
  if (!userinfo_) return std::string();
  const std::size_t colon = userinfo_->find(':');
  return colon == std::string::npos ? std::string() : decodedOrRaw(userinfo_->substr(colon + 1));
}

std::string Url::host() const {
  if (host_.size() >= 2 && host_.front() == '[') return host_.substr(1, host_.size() - 2);
  return decodedOrRaw(host_);
}

// Unlike user() and host(), a path that cannot be decoded gives an empty string, not the raw text.
// One trailing slash is dropped, except for the root.
std::string Url::path() const {
  auto decoded = url::percentDecode(path_);
  if (!decoded) return std::string();
  if (decoded->size() > 1 && decoded->back() == '/') decoded->pop_back();
  return *decoded;
}

// Relies on text_ starting with the scheme and its colon, as compose() writes them.
std::string Url::resourceSpecifier() const { return text_.substr(scheme_.size() + 1); }

// The root counts as a component and empty pieces are skipped: "/a//b/" gives "/", "a" and "b".
std::vector<std::string> Url::pathComponents() const {
  std::vector<std::string> out;
  const std::string p = path();
  if (p.empty()) return out;
  if (p[0] == '/') out.emplace_back("/");
  for (std::string& piece : text::split(p, "/"))
    if (!piece.empty()) out.push_back(std::move(piece));
  return out;
}

std::string Url::lastPathComponent() const {
  const auto parts = pathComponents();
  return parts.empty() ? std::string() : parts.back();
}

std::string Url::pathExtension() const {
  const std::string last = lastPathComponent();
  const std::size_t dot = last.rfind('.');
  // A leading dot marks a name, not an extension: ".profile" has none, while "a.tar.gz" gives
  // "gz".
  if (dot == std::string::npos || dot == 0 || last == "/") return std::string();
  return last.substr(dot + 1);
}

std::vector<url::QueryItem> Url::queryItems() const {
  if (!query_) return {};
  return url::parseQuery(*query_);
}

// The first item with the name wins. A name present without a value gives an empty string, which
// callers can tell from the empty optional for an absent name.
std::optional<std::string> Url::queryValue(std::string_view name) const {
  for (const auto& item : queryItems())
    if (item.name == name) return item.value.value_or(std::string());
  return std::nullopt;
}

std::string loggableUrl(const std::string& url) {
  auto parsed = Url::parse(url);
  if (!parsed) return url.substr(0, url.find_first_of("?#"));
  // The result is built from scheme, host, port and path alone, which leaves userinfo, query and
  // fragment out of the log.
  std::string out = parsed->scheme() + ":";
  if (parsed->hasAuthority()) {
    out += "//" + parsed->host();
    if (parsed->port()) out += ":" + std::to_string(*parsed->port());
  }
  return out + parsed->rawPath();
}

}  // namespace platform
