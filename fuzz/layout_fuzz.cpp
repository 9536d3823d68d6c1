// Style and layout: a page whose first part (up to the first NUL byte) is
// its style sheet and whose rest is its markup, laid out on a phone's
// viewport and asked for the computed style and boxes of its elements (not
// painted: drawing text goes through the system fonts whatever the metrics). Inputs are kept to a few kilobytes so that
// each lays out in milliseconds. Text is measured with the fixed metrics
// (the system fonts are not what is under test, and keep caches of their own).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/graphics/TextMeasure.h"
#include "platform/web/dom/HtmlParser.h"
#include "platform/web/dom/Node.h"
#include "platform/web/layout/PageLayout.h"

namespace {

constexpr std::size_t kMaxInput = 8 * 1024;
constexpr const char* kProperties[] = {"display", "width", "height", "margin-top", "font-size", "color", "position"};

void visit(platform::web::PageLayout& layout, const platform::web::dom::Node& node, int& budget) {
  for (const auto& child : node.childNodes()) {
    if (--budget < 0) return;
    if (child->isElement()) {
      (void)layout.borderBox(*child);
      (void)layout.clientRects(*child);
      for (const char* property : kProperties) (void)layout.computedValue(*child, property);
    }
    visit(layout, *child, budget);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return -1;
  platform::ui::TextMeasure::setFixedMetrics(true);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto split = input.find('\0');
  const std::string css = split == std::string::npos ? std::string() : input.substr(0, split);
  const std::string markup = split == std::string::npos ? input : input.substr(split + 1);
  auto document = platform::web::dom::parseDocument("<!DOCTYPE html><html><head><style>" + css + "</style></head><body>" +
                                                    markup + "</body></html>");
  platform::web::PageLayout::Environment environment;
  environment.viewport = [] { return platform::ui::Size{375, 667}; };
  platform::web::PageLayout layout(document, environment);
  layout.update();
  (void)layout.contentSize();
  int budget = 200;
  visit(layout, *document->root(), budget);
  return 0;
}
