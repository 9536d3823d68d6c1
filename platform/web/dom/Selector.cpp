/*
 * Turns the text of a CSS selector into a list of alternatives, tests elements against it and
 * collects the matches below a node. A recursive-descent parser moves one cursor over the text; a
 * construct it cannot read gives an empty optional that passes up through its callers, so one bad
 * part refuses the entire selector. Each alternative is a chain of compounds in source order, and
 * matching starts at the last compound on the element itself, then works back through ancestors or
 * earlier siblings. Matching reads the tree and keeps no results between calls, so positions and
 * states are worked out anew for every test.
 */
#include "platform/web/dom/Selector.h"

#include <cctype>
#include <cstdlib>

#include "platform/foundation/Text.h"

namespace platform::web::dom {
namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
// Bytes from 0x80 up count as name characters, so a UTF-8 sequence passes into a name whole
// without being decoded. The casts keep negative char values away from the cctype functions, where
// they are undefined.
bool isNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool isNameChar(char c) { return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-'; }
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
NodePtr previousElement(const Node& n) {
  NodePtr p = n.previousSibling();
  while (p && !p->isElement()) p = p->previousSibling();
  return p;
}
// Null when the parent is the document or a fragment as well as when there is none, so a climb
// through ancestors ends at the topmost element.
NodePtr parentElement(const Node& n) {
  NodePtr p = n.parent();
  return p && p->isElement() ? p : nullptr;
}

// The 1-based position of an element among its element siblings (of its type
// only when `ofType`), counted from the end when `fromEnd`.
long position(const Node& n, bool ofType, bool fromEnd) {
  // An element without a parent counts as first and last at once, so it matches :only-child.
  NodePtr parent = n.parent();
  if (!parent) return 1;
  const auto& kids = parent->childNodes();
  long count = 0, at = 0;
  for (const auto& k : kids) {
    if (!k->isElement() || (ofType && k->localName() != n.localName())) continue;
    ++count;
    if (k.get() == &n) at = count;
  }
  // With five counted siblings and the element second, the position from the end is 5 - 2 + 1 = 4.
  return fromEnd ? count - at + 1 : at;
}

// Whether pos = a*n + b for some n of zero or more. For 2n+1, position 3 gives diff 2, which
// divides to n = 1. For -n+3, position 1 gives -2 / -1 = 2 and matches, while position 4 gives 1 /
// -1 = -1 and does not. A zero step is handled first because the remainder would divide by zero.
bool nthMatches(long a, long b, long pos) {
  if (a == 0) return pos == b;
  long diff = pos - b;
  return diff % a == 0 && diff / a >= 0;
}
}  // namespace

// The cursor `i` is shared by all the methods: each starts at the first character of its construct
// and leaves `i` just past it. After a failure `i` stays where it stopped, as nothing backtracks.
// The text is held by reference and must outlive the parser.
struct Selector::Parser {
  const std::string& s;
  std::size_t i = 0;

  bool end() const { return i >= s.size(); }
  // Past the end this gives NUL, which equals none of the delimiters tested for, so callers can
  // compare without a bounds check and an unclosed bracket is refused.
  char peek(std::size_t ahead = 0) const { return i + ahead < s.size() ? s[i + ahead] : '\0'; }
  void skipSpace() {
    while (!end() && isSpace(s[i])) ++i;
  }
  // A single hyphen needs a name start, another hyphen or a backslash after it: "-a" and "--x"
  // begin names, "-1" does not.
  bool startsName() const {
    char c = peek();
    if (isNameStart(c) || c == '\\') return true;
    if (c == '-') return isNameStart(peek(1)) || peek(1) == '-' || peek(1) == '\\';
    return false;
  }
  // One escape after a backslash: hex digits (and one space after them) or a character.
  bool escape(std::string& out) {
    ++i;
    if (end()) return false;
    if (std::isxdigit(static_cast<unsigned char>(s[i]))) {
      std::size_t start = i;
      while (!end() && i - start < 6 && std::isxdigit(static_cast<unsigned char>(s[i]))) ++i;
      unsigned long cp = std::strtoul(s.substr(start, i - start).c_str(), nullptr, 16);
      // An escaped zero is U+FFFD, as every other value that is no character.
      text::appendUtf8(out, cp == 0 || cp > 0x10FFFF ? 0xFFFD : static_cast<char32_t>(cp));
      // The space ends the escape and is not part of the name: "\31 23" reads as "123", whereas
      // "\3123" would be one code point.
      if (!end() && isSpace(s[i])) ++i;
      return true;
    }
    if (s[i] == '\n') return false;
    out += s[i++];
    return true;
  }
  // Letter case is kept here; callers lower it where case does not matter (tags, attribute names,
  // pseudo-classes), while ids and classes stay as written.
  std::optional<std::string> name() {
    if (!startsName()) return std::nullopt;
    std::string out;
    while (!end()) {
      if (s[i] == '\\') {
        if (!escape(out)) return std::nullopt;
      } else if (isNameChar(s[i])) {
        out += s[i++];
      } else {
        break;
      }
    }
    return out;
  }
  std::optional<std::string> quoted() {
    char q = s[i++];
    std::string out;
    while (!end() && s[i] != q) {
      if (s[i] == '\n') return std::nullopt;
      if (s[i] == '\\') {
        // A backslash before a line break continues the string on the next line and adds nothing
        // to it.
        if (peek(1) == '\n') {
          i += 2;
          continue;
        }
        if (!escape(out)) return std::nullopt;
      } else {
        out += s[i++];
      }
    }
    if (end()) return std::nullopt;
    ++i;
    return out;
  }

  std::optional<Attr> attribute() {
    ++i;  // [
    skipSpace();
    auto n = name();
    if (!n) return std::nullopt;
    Attr a;
    // Lowered to agree with the lower-case attribute names kept by the nodes.
    a.name = lower(*n);
    skipSpace();
    char op = peek();
    if (op == '=') {
      a.op = '=';
      ++i;
    } else if ((op == '~' || op == '|' || op == '^' || op == '$' || op == '*') && peek(1) == '=') {
      a.op = op;
      i += 2;
    }
    if (a.op) {
      skipSpace();
      std::optional<std::string> v;
      if (peek() == '"' || peek() == '\'') v = quoted();
      else v = name();
      if (!v) return std::nullopt;
      a.value = *v;
      skipSpace();
      // The flag may follow a quoted value directly, but an unquoted one needs a space before it:
      // in [a=bi] the name reader has already taken the "i" as part of the value.
      if (peek() == 'i' || peek() == 'I') {
        a.ignoreCase = true;
        ++i;
        skipSpace();
      }
    }
    if (peek() != ']') return std::nullopt;
    ++i;
    return a;
  }

  // an+b, odd, even; up to the closing parenthesis.
  bool nth(long& a, long& b) {
    std::string text;
    while (!end() && s[i] != ')') {
      if (!isSpace(s[i])) text += static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
      ++i;
    }
    if (text == "odd") {
      a = 2, b = 1;
      return true;
    }
    if (text == "even") {
      a = 2, b = 0;
      return true;
    }
    std::size_t k = 0;
    auto number = [&](long& out) {
      std::size_t start = k;
      while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
      // At most nine digits, so the value fits a 32-bit long and the subtraction in nthMatches
      // cannot overflow.
      if (k == start || k - start > 9) return false;
      out = std::atol(text.substr(start, k - start).c_str());
      return true;
    };
    long sign = 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) sign = text[k++] == '-' ? -1 : 1;
    std::size_t nAt = text.find('n', k);
    if (nAt == std::string::npos) {
      if (!number(b) || k != text.size()) return false;
      a = 0;
      b *= sign;
      return true;
    }
    // No digits before the "n" mean a step of one, with the sign read above.
    if (nAt == k) {
      a = sign;
    } else {
      if (!number(a) || k != nAt) return false;
      a *= sign;
    }
    k = nAt + 1;
    b = 0;
    if (k == text.size()) return true;
    if (text[k] != '+' && text[k] != '-') return false;
    long bs = text[k++] == '-' ? -1 : 1;
    if (!number(b) || k != text.size()) return false;
    b *= bs;
    return true;
  }

  std::optional<Pseudo> pseudo() {
    ++i;  // :
    if (peek() == ':') return std::nullopt;  // pseudo-elements
    auto n = name();
    if (!n) return std::nullopt;
    std::string kind = lower(*n);
    Pseudo p;
    if (peek() == '(') {
      ++i;
      skipSpace();
      if (kind == "not") {
        // The nested list stops at the parenthesis without consuming it, and may itself hold
        // commas, combinators and further :not().
        auto inner = list(true);
        if (!inner || peek() != ')') return std::nullopt;
        p.kind = PseudoKind::Not;
        p.inner = std::make_shared<Selector>(std::move(*inner));
      } else {
        static const std::pair<const char*, PseudoKind> nths[] = {{"nth-child", PseudoKind::NthChild},
                                                                   {"nth-last-child", PseudoKind::NthLastChild},
                                                                   {"nth-of-type", PseudoKind::NthOfType},
                                                                   {"nth-last-of-type", PseudoKind::NthLastOfType}};
        bool known = false;
        for (const auto& [k, v] : nths)
          if (kind == k) {
            p.kind = v;
            known = true;
          }
        if (!known || !nth(p.a, p.b) || peek() != ')') return std::nullopt;
      }
      ++i;
      return p;
    }
    // States listed as Never are parsed although no element matches them, so "a:hover, b" still
    // finds b. An unlisted name would refuse the whole text.
    static const std::pair<const char*, PseudoKind> plain[] = {
        {"first-child", PseudoKind::FirstChild}, {"last-child", PseudoKind::LastChild},
        {"only-child", PseudoKind::OnlyChild},   {"first-of-type", PseudoKind::FirstOfType},
        {"last-of-type", PseudoKind::LastOfType}, {"only-of-type", PseudoKind::OnlyOfType},
        {"checked", PseudoKind::Checked},        {"disabled", PseudoKind::Disabled},
        {"enabled", PseudoKind::Enabled},        {"empty", PseudoKind::Empty},
        {"root", PseudoKind::Root},              {"link", PseudoKind::Link},
        {"any-link", PseudoKind::Link},          {"hover", PseudoKind::Never},
        {"active", PseudoKind::Never},           {"focus", PseudoKind::Never},
        {"visited", PseudoKind::Never},          {"target", PseudoKind::Never},
        {"focus-within", PseudoKind::Never}};
    for (const auto& [k, v] : plain)
      if (kind == k) {
        p.kind = v;
        return p;
      }
    return std::nullopt;
  }

  std::optional<Compound> compound() {
    Compound c;
    bool any = false;
    // A tag or "*" can stand only at the front; the loop below stops at either, and complex() then
    // refuses what follows without a space.
    if (peek() == '*') {
      ++i;
      c.tag = "*";
      any = true;
    } else if (startsName()) {
      auto n = name();
      if (!n) return std::nullopt;
      c.tag = lower(*n);
      any = true;
    }
    while (!end()) {
      char ch = peek();
      if (ch == '#' || ch == '.') {
        ++i;
        auto n = name();
        if (!n) return std::nullopt;
        (ch == '#' ? c.ids : c.classes).push_back(*n);
      } else if (ch == '[') {
        auto a = attribute();
        if (!a) return std::nullopt;
        c.attrs.push_back(std::move(*a));
      } else if (ch == ':') {
        auto p = pseudo();
        if (!p) return std::nullopt;
        c.pseudos.push_back(std::move(*p));
      } else {
        break;
      }
      any = true;
    }
    // Refuses an empty compound, which is how a leading, doubled or trailing combinator and a
    // stray comma are caught.
    if (!any) return std::nullopt;
    return c;
  }

  std::optional<Complex> complex() {
    Complex out;
    char combinator = ' ';
    while (true) {
      auto c = compound();
      if (!c) return std::nullopt;
      // A compound carries the combinator that joins it to the one before: "ul > li a" is stored
      // as ul, li with '>', a with ' '. The first one's value is never consulted.
      c->combinator = combinator;
      out.push_back(std::move(*c));
      // Noted before the spaces are skipped, because a space is a combinator only when no '>', '+'
      // or '~' comes after it.
      bool space = !end() && isSpace(peek());
      skipSpace();
      char ch = peek();
      if (ch == '>' || ch == '+' || ch == '~') {
        combinator = ch;
        ++i;
        skipSpace();
        continue;
      }
      if (end() || ch == ',' || ch == ')') return out;
      if (!space) return std::nullopt;
      combinator = ' ';
    }
  }

  // A comma-separated list, up to the end (or a closing parenthesis when `nested`).
  std::optional<Selector> list(bool nested) {
    Selector sel;
    while (true) {
      skipSpace();
      auto c = complex();
      if (!c) return std::nullopt;
      sel.alternatives_.push_back(std::move(*c));
      skipSpace();
      if (peek() == ',') {
        ++i;
        continue;
      }
      // A closing parenthesis ends complex() at either level, but at the top level it is not the
      // end of the text, so "a)" is refused here.
      if (nested ? peek() == ')' : end()) return sel;
      return std::nullopt;
    }
  }
};

std::optional<Selector> Selector::parse(const std::string& text) {
  Parser p{text};
  return p.list(false);
}

bool Selector::matchAttr(const Attr& a, const Node& n) {
  auto v = n.getAttribute(a.name);
  // A missing attribute fails every operator, so an empty value and an absent attribute stay
  // distinct.
  if (!v) return false;
  std::string s = a.ignoreCase ? lower(*v) : *v;
  std::string want = a.ignoreCase ? lower(a.value) : a.value;
  switch (a.op) {
    case 0: return true;
    case '=': return s == want;
    // For "en" this accepts "en" and "en-US" but not "english", whose first three characters are
    // not "en-".
    case '|': return s == want || s.compare(0, want.size() + 1, want + "-") == 0;
    // An empty value would be a prefix, suffix and substring of everything; here and in the next
    // two cases it matches nothing.
    case '^': return !want.empty() && s.compare(0, want.size(), want) == 0;
    case '$':
      return !want.empty() && s.size() >= want.size() && s.compare(s.size() - want.size(), want.size(), want) == 0;
    case '*': return !want.empty() && s.find(want) != std::string::npos;
    case '~': {
      if (want.empty()) return false;
      std::size_t i = 0;
      while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        std::size_t st = i;
        while (i < s.size() && !isSpace(s[i])) ++i;
        // Words are compared whole, so a wanted value that contains white space never matches.
        if (i > st && s.compare(st, i - st, want) == 0 && i - st == want.size()) return true;
      }
      return false;
    }
  }
  return false;
}

bool Selector::matchPseudo(const Pseudo& p, const Node& n) {
  switch (p.kind) {
    case PseudoKind::FirstChild: return position(n, false, false) == 1;
    case PseudoKind::LastChild: return position(n, false, true) == 1;
    case PseudoKind::OnlyChild: return position(n, false, false) == 1 && position(n, false, true) == 1;
    case PseudoKind::FirstOfType: return position(n, true, false) == 1;
    case PseudoKind::LastOfType: return position(n, true, true) == 1;
    case PseudoKind::OnlyOfType: return position(n, true, false) == 1 && position(n, true, true) == 1;
    case PseudoKind::NthChild: return nthMatches(p.a, p.b, position(n, false, false));
    case PseudoKind::NthLastChild: return nthMatches(p.a, p.b, position(n, false, true));
    case PseudoKind::NthOfType: return nthMatches(p.a, p.b, position(n, true, false));
    case PseudoKind::NthLastOfType: return nthMatches(p.a, p.b, position(n, true, true));
    case PseudoKind::Not: return !p.inner->matches(n);
    case PseudoKind::Checked: {
      if (n.hasTag("option")) return n.optionSelected();
      if (!n.hasTag("input")) return false;
      std::string type = lower(n.attribute("type"));
      return (type == "checkbox" || type == "radio") && n.checkedness();
    }
    case PseudoKind::Disabled: return n.isDisabledControl();
    // Not the opposite of :disabled: elements outside this list match neither, at least as far as
    // this test goes.
    case PseudoKind::Enabled: {
      static const char* controls[] = {"button", "input", "select", "textarea", "optgroup", "option", "fieldset"};
      for (const char* c : controls)
        if (n.hasTag(c)) return !n.isDisabledControl();
      return false;
    }
    // Comments and empty texts do not count as content, but a text of white space does.
    case PseudoKind::Empty:
      for (const auto& c : n.childNodes())
        if (c->isElement() || (c->isText() && !c->data().empty())) return false;
      return true;
    case PseudoKind::Root: {
      auto p2 = n.parent();
      return p2 && p2->type() == Node::Type::Document;
    }
    case PseudoKind::Link: return (n.hasTag("a") || n.hasTag("area")) && n.hasAttribute("href");
    case PseudoKind::Never: return false;
  }
  return false;
}

bool Selector::matchCompound(const Compound& c, const Node& n) {
  if (!n.isElement()) return false;
  if (!c.tag.empty() && c.tag != "*" && c.tag != n.localName()) return false;
  for (const auto& id : c.ids)
    if (n.id() != id) return false;
  for (const auto& cls : c.classes)
    if (!n.hasClass(cls)) return false;
  for (const auto& a : c.attrs)
    if (!matchAttr(a, n)) return false;
  for (const auto& p : c.pseudos)
    if (!matchPseudo(p, n)) return false;
  return true;
}

// Whether compounds [0, index] match with compound `index` on `n`.
bool Selector::matchComplex(const Complex& c, std::size_t index, const Node& n) {
  if (!matchCompound(c[index], n)) return false;
  if (index == 0) return true;
  switch (c[index].combinator) {
    case '>': {
      NodePtr p = parentElement(n);
      return p && matchComplex(c, index - 1, *p);
    }
    case '+': {
      NodePtr p = previousElement(n);
      return p && matchComplex(c, index - 1, *p);
    }
    case '~':
      for (NodePtr p = previousElement(n); p; p = previousElement(*p))
        if (matchComplex(c, index - 1, *p)) return true;
      return false;
    default:
      // Every ancestor is tried, not just the nearest match. For "div > ul a" with nested lists,
      // the inner ul may sit in an li while the outer one is the child of the div; stopping at the
      // inner would miss it. The '~' case goes through earlier siblings for the same reason.
      for (NodePtr p = parentElement(n); p; p = parentElement(*p))
        if (matchComplex(c, index - 1, *p)) return true;
      return false;
  }
}

bool Selector::matches(const Node& element) const {
  // The index is valid because complex() returns no chain without at least one compound.
  for (const auto& alt : alternatives_)
    if (matchComplex(alt, alt.size() - 1, element)) return true;
  return false;
}

std::vector<NodePtr> Selector::queryAll(Node& scope, bool firstOnly) const {
  std::vector<NodePtr> out;
  scope.forEach([&](Node& n) {
    // The scope itself is left out of the results, yet matching may climb above it: "body p" asked
    // of a div finds the paragraphs inside that div. Results come in document order and share
    // ownership of the nodes.
    if (&n != &scope && matches(n)) {
      out.push_back(n.shared_from_this());
      // Answering false ends the walk, so a first-only query does not visit the rest of the tree.
      if (firstOnly) return false;
    }
    return true;
  });
  return out;
}

}  // namespace platform::web::dom
