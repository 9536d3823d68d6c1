#include "platform/web/engine/UrlSupport.h"

#include <cctype>
#include <vector>

namespace platform::web::url {
namespace {
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool validScheme(const std::string& s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

std::string trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  std::string out;
  for (std::size_t i = b; i < e; ++i)
    if (s[i] != '\n' && s[i] != '\r' && s[i] != '\t') out += s[i];
  return out;
}

std::string removeDotSegments(const std::string& path) {
  std::vector<std::string> out;
  std::size_t i = 0;
  bool absolute = !path.empty() && path[0] == '/';
  if (absolute) i = 1;
  std::string segment;
  bool trailing = false;
  while (i <= path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    segment = path.substr(i, j - i);
    trailing = false;
    if (segment == "..") {
      if (!out.empty()) out.pop_back();
      trailing = true;
    } else if (segment == ".") {
      trailing = true;
    } else {
      out.push_back(segment);
    }
    i = j + 1;
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t k = 0; k < out.size(); ++k) {
    if (k) result += '/';
    result += out[k];
  }
  if (trailing && (result.empty() || result.back() != '/')) result += '/';
  return result;
}
}  // namespace

std::string percentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() + 0 && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

Parts parse(const std::string& input) {
  Parts p;
  std::string s = trimmed(input);
  std::size_t colon = s.find(':');
  if (colon == std::string::npos) return p;
  std::string scheme = s.substr(0, colon);
  if (!validScheme(scheme)) return p;
  p.scheme = lower(scheme);
  std::string rest = s.substr(colon + 1);
  for (char& c : rest)
    if (c == '\\' && (p.scheme == "http" || p.scheme == "https" || p.scheme == "file")) c = '/';
  if (auto h = rest.find('#'); h != std::string::npos) {
    p.fragment = rest.substr(h + 1);
    p.hasFragment = true;
    rest.resize(h);
  }
  if (auto q = rest.find('?'); q != std::string::npos) {
    p.query = rest.substr(q + 1);
    p.hasQuery = true;
    rest.resize(q);
  }
  if (rest.rfind("//", 0) == 0) {
    p.hierarchical = true;
    std::string authority;
    std::size_t slash = rest.find('/', 2);
    const bool special = p.scheme == "http" || p.scheme == "https" || p.scheme == "file";
    if (slash == std::string::npos) {
      authority = rest.substr(2);
      // Special schemes always have a path; others keep the URL as written.
      if (special) p.path.assign(1, '/');
    } else {
      authority = rest.substr(2, slash - 2);
      p.path = rest.substr(slash);
    }
    if (auto at = authority.rfind('@'); at != std::string::npos) {
      p.userInfo = authority.substr(0, at);
      authority = authority.substr(at + 1);
    }
    std::size_t portColon = authority.rfind(':');
    if (portColon != std::string::npos && authority.find(']', portColon) == std::string::npos) {
      p.port = authority.substr(portColon + 1);
      authority.resize(portColon);
      for (char c : p.port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return Parts{};
    }
    p.host = lower(authority);
    if (p.host.empty() && p.scheme != "file") return Parts{};
    if (!p.path.empty()) p.path = removeDotSegments(p.path);
  } else {
    p.path = rest;
    if (p.scheme == "file" && !p.path.empty() && p.path[0] == '/') {
      p.hierarchical = true;
      p.path = removeDotSegments(p.path);
    }
  }
  if ((p.scheme == "http" && p.port == "80") || (p.scheme == "https" && p.port == "443")) p.port.clear();
  p.valid = true;
  return p;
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
  Parts r = parse(reference);
  if (r.valid) return serialize(r);
  Parts b = parse(base);
  if (!b.valid) return "";
  if (!b.hierarchical) {
    if (reference.empty()) return serialize(b);
    if (reference[0] == '#') {
      b.fragment = reference.substr(1);
      b.hasFragment = true;
      return serialize(b);
    }
    return "";
  }
  Parts t = b;
  t.hasFragment = false;
  t.fragment.clear();
  std::string ref = reference;
  std::string frag;
  bool hasFrag = false;
  if (auto h = ref.find('#'); h != std::string::npos) {
    frag = ref.substr(h + 1);
    hasFrag = true;
    ref.resize(h);
  }
  if (ref.rfind("//", 0) == 0) {
    Parts n = parse(b.scheme + ":" + ref);
    if (!n.valid) return "";
    n.fragment = frag;
    n.hasFragment = hasFrag;
    return serialize(n);
  }
  std::string query;
  bool hasQuery = false;
  if (auto q = ref.find('?'); q != std::string::npos) {
    query = ref.substr(q + 1);
    hasQuery = true;
    ref.resize(q);
  }
  if (ref.empty()) {
    if (hasQuery) {
      t.query = query;
      t.hasQuery = true;
    }
  } else {
    std::string path;
    if (ref[0] == '/') {
      path = ref;
    } else {
      std::string dir = b.path;
      auto slash = dir.rfind('/');
      dir = slash == std::string::npos ? "/" : dir.substr(0, slash + 1);
      path = dir + ref;
    }
    t.path = removeDotSegments(path);
    t.query = query;
    t.hasQuery = hasQuery;
  }
  t.fragment = frag;
  t.hasFragment = hasFrag;
  return serialize(t);
}

std::string withoutFragment(const std::string& u) {
  auto h = u.find('#');
  return h == std::string::npos ? u : u.substr(0, h);
}

std::string schemeOf(const std::string& u) {
  std::string s = trimmed(u);
  auto colon = s.find(':');
  if (colon == std::string::npos) return "";
  std::string scheme = s.substr(0, colon);
  return validScheme(scheme) ? lower(scheme) : "";
}

std::string filePath(const std::string& fileUrl) {
  Parts p = parse(fileUrl);
  if (!p.valid || p.scheme != "file") return "";
  return percentDecode(p.path);
}

std::string fileUrlForPath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace platform::web::url
