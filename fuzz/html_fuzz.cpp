// Pages: parsed as a document and as a fragment, serialized back, and
// queried with selectors taken from the page itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/web/dom/HtmlParser.h"
#include "platform/web/dom/Selector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string html(reinterpret_cast<const char*>(data), size);
  auto document = platform::web::dom::parseDocument(html);
  (void)platform::web::dom::serializeNode(*document->root());
  (void)platform::web::dom::parseFragment(document, html, "div");
  (void)platform::web::dom::parseFragment(document, html, "table");
  if (auto selector = platform::web::dom::Selector::parse(html.substr(0, std::min<std::size_t>(200, html.find('\n')))))
    (void)selector->queryAll(*document->root());
  return 0;
}
