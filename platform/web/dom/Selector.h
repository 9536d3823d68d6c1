#pragma once
// CSS3 selectors for querySelector(All), matches and closest: type and
// universal selectors, #id, .class, attributes ([a], = ~= |= ^= $= *=, quoted
// or not, with the " i" flag), the combinators " ", ">", "+" and "~", lists
// separated by commas, and the pseudo-classes :first-child, :last-child,
// :only-child, :first-of-type, :last-of-type, :only-of-type, :nth-child(),
// :nth-last-child(), :nth-of-type(), :nth-last-of-type() (an+b, odd, even),
// :not(list), :checked, :disabled, :enabled, :empty, :root, :link, and the
// user-action ones (:hover, :active, :focus, :visited, :target,
// :focus-within), which match nothing here. Anything else (pseudo-elements,
// jQuery's own extensions like ":visible") is not a valid selector, as in
// browsers, so page libraries fall back to their own engines.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/dom/Node.h"

namespace platform::web::dom {

class Selector {
 public:
  // Empty optional for text that is not a valid selector list.
  static std::optional<Selector> parse(const std::string& text);

  bool matches(const Node& element) const;
  // Elements below `scope` (not `scope` itself) that match, in document order.
  std::vector<NodePtr> queryAll(Node& scope, bool firstOnly = false) const;

 private:
  struct Attr {
    std::string name;
    char op = 0;  // 0 present, '=' equal, '~' word, '|' value or prefix "-", '^' prefix, '$' suffix, '*' contains
    std::string value;
    bool ignoreCase = false;
  };
  enum class PseudoKind {
    FirstChild, LastChild, OnlyChild, FirstOfType, LastOfType, OnlyOfType,
    NthChild, NthLastChild, NthOfType, NthLastOfType,
    Not, Checked, Disabled, Enabled, Empty, Root, Link, Never,
  };
  struct Pseudo {
    PseudoKind kind = PseudoKind::Never;
    long a = 0, b = 0;                // an+b of the nth pseudo-classes
    std::shared_ptr<Selector> inner;  // :not()
  };
  struct Compound {
    std::string tag;  // empty or "*" for any
    std::vector<std::string> ids;
    std::vector<std::string> classes;
    std::vector<Attr> attrs;
    std::vector<Pseudo> pseudos;
    char combinator = ' ';  // how it relates to the compound before it: ' ', '>', '+' or '~'
  };
  using Complex = std::vector<Compound>;
  struct Parser;

  static bool matchCompound(const Compound& c, const Node& n);
  static bool matchAttr(const Attr& a, const Node& n);
  static bool matchPseudo(const Pseudo& p, const Node& n);
  static bool matchComplex(const Complex& c, std::size_t index, const Node& n);

  std::vector<Complex> alternatives_;
};

}  // namespace platform::web::dom
