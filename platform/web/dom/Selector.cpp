#include "platform/web/dom/Selector.h"

#include <cctype>

namespace platform::web::dom {
namespace {
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Reader {
  const std::string& s;
  std::size_t i = 0;
  bool end() const { return i >= s.size(); }
  char peek() const { return end() ? '\0' : s[i]; }
  void skipSpace() {
    while (!end() && isSpace(s[i])) ++i;
  }
  std::string name() {
    std::size_t start = i;
    while (!end() && (isNameChar(s[i]) || s[i] == '\\')) {
      if (s[i] == '\\' && i + 1 < s.size()) ++i;
      ++i;
    }
    std::string raw = s.substr(start, i - start), out;
    for (std::size_t k = 0; k < raw.size(); ++k) {
      if (raw[k] == '\\' && k + 1 < raw.size()) ++k;
      out += raw[k];
    }
    return out;
  }
};
}  // namespace

std::optional<Selector> Selector::parse(const std::string& text) {
  Selector sel;
  Reader r{text};
  Complex complex;
  Compound current;
  bool hasCurrent = false;
  char pending = ' ';
  auto finishCompound = [&]() -> bool {
    if (!hasCurrent) return false;
    current.combinator = pending;
    complex.push_back(std::move(current));
    current = Compound{};
    hasCurrent = false;
    pending = ' ';
    return true;
  };
  r.skipSpace();
  while (true) {
    if (r.end() || r.peek() == ',') {
      if (!finishCompound() || complex.empty()) return std::nullopt;
      sel.alternatives_.push_back(std::move(complex));
      complex.clear();
      if (r.end()) break;
      ++r.i;
      r.skipSpace();
      continue;
    }
    char c = r.peek();
    if (isSpace(c) || c == '>') {
      r.skipSpace();
      char combinator = ' ';
      if (r.peek() == '>') {
        combinator = '>';
        ++r.i;
        r.skipSpace();
      }
      if (r.end() || r.peek() == ',') {
        if (combinator == '>') return std::nullopt;
        continue;
      }
      if (!finishCompound()) return std::nullopt;
      pending = combinator;
      continue;
    }
    if (c == '*') {
      ++r.i;
      current.tag.assign(1, '*');
      hasCurrent = true;
    } else if (isNameChar(c)) {
      if (hasCurrent) return std::nullopt;
      current.tag = lower(r.name());
      hasCurrent = true;
    } else if (c == '#' || c == '.') {
      ++r.i;
      std::string n = r.name();
      if (n.empty()) return std::nullopt;
      (c == '#' ? current.ids : current.classes).push_back(n);
      hasCurrent = true;
    } else if (c == '[') {
      ++r.i;
      r.skipSpace();
      Attr a;
      a.name = lower(r.name());
      if (a.name.empty()) return std::nullopt;
      r.skipSpace();
      char op = r.peek();
      if (op == '=' || ((op == '~' || op == '^' || op == '$' || op == '*') && r.i + 1 < text.size() && text[r.i + 1] == '=')) {
        a.op = op;
        r.i += op == '=' ? 1 : 2;
        r.skipSpace();
        char q = r.peek();
        if (q == '"' || q == '\'') {
          ++r.i;
          std::size_t close = text.find(q, r.i);
          if (close == std::string::npos) return std::nullopt;
          a.value = text.substr(r.i, close - r.i);
          r.i = close + 1;
        } else {
          a.value = r.name();
          if (a.value.empty()) return std::nullopt;
        }
        r.skipSpace();
      }
      if (r.peek() != ']') return std::nullopt;
      ++r.i;
      current.attrs.push_back(std::move(a));
      hasCurrent = true;
    } else {
      return std::nullopt;
    }
  }
  if (sel.alternatives_.empty()) return std::nullopt;
  return sel;
}

bool Selector::matchCompound(const Compound& c, const Node& n) {
  if (!n.isElement()) return false;
  if (!c.tag.empty() && c.tag != "*" && c.tag != n.localName()) return false;
  for (const auto& id : c.ids)
    if (n.id() != id) return false;
  for (const auto& cls : c.classes)
    if (!n.hasClass(cls)) return false;
  for (const auto& a : c.attrs) {
    auto v = n.getAttribute(a.name);
    if (!v) return false;
    const std::string& s = *v;
    switch (a.op) {
      case 0: break;
      case '=':
        if (s != a.value) return false;
        break;
      case '^':
        if (a.value.empty() || s.compare(0, a.value.size(), a.value) != 0) return false;
        break;
      case '$':
        if (a.value.empty() || s.size() < a.value.size() ||
            s.compare(s.size() - a.value.size(), a.value.size(), a.value) != 0)
          return false;
        break;
      case '*':
        if (a.value.empty() || s.find(a.value) == std::string::npos) return false;
        break;
      case '~': {
        bool found = false;
        std::size_t i = 0;
        while (i < s.size() && !found) {
          while (i < s.size() && isSpace(s[i])) ++i;
          std::size_t st = i;
          while (i < s.size() && !isSpace(s[i])) ++i;
          found = i > st && s.substr(st, i - st) == a.value;
        }
        if (!found) return false;
        break;
      }
    }
  }
  return true;
}

// Whether compounds [0, index] match with compound `index` on `n`.
bool Selector::matchComplex(const Complex& c, std::size_t index, const Node& n) {
  if (!matchCompound(c[index], n)) return false;
  if (index == 0) return true;
  char comb = c[index].combinator;
  for (NodePtr p = n.parent(); p && p->isElement(); p = p->parent()) {
    if (matchComplex(c, index - 1, *p)) return true;
    if (comb == '>') return false;
  }
  return false;
}

bool Selector::matches(const Node& element) const {
  for (const auto& alt : alternatives_)
    if (matchComplex(alt, alt.size() - 1, element)) return true;
  return false;
}

std::vector<NodePtr> Selector::queryAll(Node& scope, bool firstOnly) const {
  std::vector<NodePtr> out;
  scope.forEach([&](Node& n) {
    if (&n != &scope && matches(n)) {
      out.push_back(n.shared_from_this());
      if (firstOnly) return false;
    }
    return true;
  });
  return out;
}

}  // namespace platform::web::dom
