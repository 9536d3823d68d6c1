#pragma once
// Simple selectors for querySelector: tag, *, #id, .class, [attr], [attr=value]
// (also ~= ^= $= *=), compounds of these (tag.class#id[attr]), the descendant
// combinator (space), the child combinator (>), and lists separated by commas.
#include <optional>
#include <string>
#include <vector>

#include "platform/web/dom/Node.h"

namespace platform::web::dom {

class Selector {
 public:
  // Empty optional for a selector outside that subset.
  static std::optional<Selector> parse(const std::string& text);

  bool matches(const Node& element) const;
  // Elements below `scope` (not `scope` itself) that match, in document order.
  std::vector<NodePtr> queryAll(Node& scope, bool firstOnly = false) const;

 private:
  struct Attr {
    std::string name;
    char op = 0;  // 0 present, '=' equal, '~' word, '^' prefix, '$' suffix, '*' contains
    std::string value;
  };
  struct Compound {
    std::string tag;  // empty or "*" for any
    std::vector<std::string> ids;
    std::vector<std::string> classes;
    std::vector<Attr> attrs;
    char combinator = ' ';  // how it relates to the compound before it: ' ' or '>'
  };
  using Complex = std::vector<Compound>;

  static bool matchCompound(const Compound& c, const Node& n);
  static bool matchComplex(const Complex& c, std::size_t index, const Node& n);

  std::vector<Complex> alternatives_;
};

}  // namespace platform::web::dom
