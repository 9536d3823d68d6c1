// Pages nested far deeper than any honest page: parsed in linear time and
// memory into a tree of bounded depth, with nothing of the text lost.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/web/dom/HtmlParser.h"

namespace platform::web::dom {
namespace {

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct Shape {
  std::size_t depth = 0;
  std::size_t elements = 0;
  std::string text;
};

Shape shapeOf(const Node& root) {
  Shape shape;
  std::vector<std::pair<const Node*, std::size_t>> todo{{&root, 0}};
  while (!todo.empty()) {
    auto [n, depth] = todo.back();
    todo.pop_back();
    shape.depth = std::max(shape.depth, depth);
    if (n->type() == Node::Type::Element) ++shape.elements;
    if (n->type() == Node::Type::Text) shape.text += n->data();
    const auto& kids = n->childNodes();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.emplace_back(it->get(), depth + 1);
  }
  return shape;
}

TEST(HtmlParserDepthTest, DeeplyNestedPagesGiveATreeOfBoundedDepth) {
  struct Case {
    const char* name;
    std::string html;
    std::size_t elements;  // html, head and body included
  } cases[] = {
      // Formatting tags: recording parse errors made this gigabytes.
      {"20,000 nested b", repeat("<b>", 20000) + "x", 20003},
      {"5,000 nested div", repeat("<div>", 5000) + "x", 5003},
      {"nested and closed", repeat("<span>", 3000) + "x" + repeat("</span>", 3000) + "y", 3003},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto document = parseDocument(c.html);
    Shape shape = shapeOf(*document->root());
    EXPECT_LE(shape.depth, 512u);
    EXPECT_EQ(shape.elements, c.elements);
    EXPECT_EQ(shape.text.find('x') != std::string::npos, true);
    // The same for fragments (innerHTML).
    auto nodes = parseFragment(document, c.html, "div");
    std::size_t fragmentElements = 0, fragmentDepth = 0;
    for (const auto& n : nodes) {
      Shape s = shapeOf(*n);
      fragmentElements += s.elements;
      fragmentDepth = std::max(fragmentDepth, s.depth);
    }
    EXPECT_LE(fragmentDepth, 512u);
    EXPECT_EQ(fragmentElements, c.elements - 3);
  }
}

TEST(HtmlParserDepthTest, OrdinaryNestingIsKept) {
  auto document = parseDocument(repeat("<div>", 100) + "deep");
  EXPECT_EQ(shapeOf(*document->root()).depth, 103u);  // html, body, 100 div, the text
}

}  // namespace
}  // namespace platform::web::dom
