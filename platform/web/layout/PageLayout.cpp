/*
 * Lays out the script DOM through litehtml and answers questions about geometry, style and
 * painting. A layout writes the DOM out as HTML with its elements numbered, lets litehtml parse
 * and render that text, then walks litehtml's tree to map each DOM node to its element. Queries by
 * node go through elementOf and so through update(), which does the work again only when the
 * document, the viewport or the resources have changed. Any query may therefore replace the whole
 * tree, and elements fetched before a DOM change belong to the old one.
 */
#include "platform/web/layout/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Text.h"
#include "platform/web/layout/DefaultStyleSheet.h"
#include "platform/web/layout/LayoutContainer.h"
#include "platform/web/layout/PagePainter.h"
#include "platform/web/layout/PageResources.h"

namespace platform::web {
namespace {

constexpr const char* kMarker = PageLayout::kNodeMarker;

// These tags must be written without an end tag: an HTML parser reads a closing br as a second
// line break.
bool isVoid(const std::string& tag) {
  static const char* tags[] = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                               "source", "track", "wbr"};
  for (const char* t : tags)
    if (tag == t) return true;
  return false;
}

// Double quotes matter only inside attribute values, which writeNode puts in double quotes. There,
// a<"b" becomes a&lt;&quot;b&quot;.
void escapeInto(std::string& out, const std::string& s, bool attribute) {
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (attribute && c == '"') out += "&quot;";
    else out += c;
  }
}

// What a button-like input or a select shows, which sizes its box
// (ControlElement) and is drawn in it (PagePainter).
constexpr const char* kLabel = PageLayout::kLabelMarker;

// No value means the control has no label at all, while an empty string is a label of no width.
// For buttons, the value held in the control's state comes first, then the attribute, then the
// default word.
std::optional<std::string> controlLabel(const dom::Node& n) {
  if (n.hasTag("select")) {
    std::string label;
    // The cast only gets past forEach not being const; the callback changes nothing. It returns
    // false at the first selected option to end the walk. With none selected, the label is just
    // the two wide spaces.
    const_cast<dom::Node&>(n).forEach([&](dom::Node& o) {
      if (!o.hasTag("option") || !o.optionSelected()) return true;
      label = text::trim(o.textContent());
      return false;
    });
    // Room for the arrow.
    return label + "\u2003\u2003";
  }
  if (!n.hasTag("input")) return std::nullopt;
  std::string type = text::toLowerAscii(text::trim(n.attribute("type")));
  if (type != "button" && type != "submit" && type != "reset") return std::nullopt;
  if (n.controlState().value) return *n.controlState().value;
  // The attribute's presence decides, not its text, so a submit input with value="" shows nothing
  // rather than Submit.
  if (auto v = n.getAttribute("value")) return *v;
  return type == "submit" ? "Submit" : type == "reset" ? "Reset" : "";
}

// A table cell's span as the HTML rules read it (a non-negative integer
// after leading blanks, 1 when there is none or it is 0), at most 1000
// columns or 65534 rows: litehtml reads the text with atoi and overflows
// its table grid on larger numbers.
std::string cellSpan(const std::string& text, long limit) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\f' || text[i] == '\r')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  long value = 0;
  // The limit is applied at each digit, so a long run of digits cannot overflow. With a limit of
  // 1000, "+99999" goes 9, 99, 999, 1000, 1000. Reading stops at the first non-digit, so "3x"
  // gives 3, while "-2", "0" and blank text end up as 1.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(limit, value * 10 + (text[i] - '0'));
  return std::to_string(std::max(1L, value));
}

// The document as HTML, each element marked with its index in `nodes`.
void writeNode(const dom::Node& n, std::string& out, std::vector<const dom::Node*>& nodes) {
  switch (n.type()) {
    case dom::Node::Type::Text: {
      auto parent = n.parent();
      // Style text goes out raw because HTML parsers do not decode entities inside style, and an
      // escaped > would break a child selector. Script text is left out, as layout has no use for
      // it.
      if (parent && (parent->hasTag("style"))) out += n.data();
      else if (!(parent && parent->hasTag("script"))) escapeInto(out, n.data(), false);
      return;
    }
    case dom::Node::Type::Element: {
      const std::string& tag = n.localName();
      out += '<';
      out += tag;
      out += ' ';
      out += kMarker;
      out += "=\"";
      // The number is taken before the push, so it equals the node's own position in the list.
      out += std::to_string(nodes.size());
      out += '"';
      nodes.push_back(&n);
      for (const auto& [k, v] : n.attributes()) {
        // Attributes of the page that bear the marker names are dropped, so they cannot be
        // mistaken for the ones written here.
        if (k == kMarker || k == kLabel) continue;
        out += ' ';
        out += k;
        out += "=\"";
        if ((k == "colspan" || k == "rowspan") && (tag == "td" || tag == "th"))
          out += cellSpan(v, k == "colspan" ? 1000 : 65534);
        else
          escapeInto(out, v, true);
        out += '"';
      }
      if (auto label = controlLabel(n)) {
        out += ' ';
        out += kLabel;
        out += "=\"";
        escapeInto(out, *label, true);
        out += '"';
      }
      out += '>';
      if (isVoid(tag)) return;
      for (const auto& c : n.childNodes()) writeNode(*c, out, nodes);
      out += "</";
      out += tag;
      out += '>';
      return;
    }
    case dom::Node::Type::Document:
    case dom::Node::Type::Fragment:
      for (const auto& c : n.childNodes()) writeNode(*c, out, nodes);
      return;
    // Comments and other kinds of node leave no trace in the HTML.
    default: return;
  }
}

void indexElements(const litehtml::element::ptr& el, const std::vector<const dom::Node*>& nodes,
                   std::unordered_map<const dom::Node*, litehtml::element::ptr>& out) {
  if (const char* mark = el->get_attr(kMarker)) {
    char* end = nullptr;
    unsigned long i = std::strtoul(mark, &end, 10);
    if (end && *end == '\0' && i < nodes.size()) out[nodes[i]] = el;
  }
  // Elements the parser adds by itself, such as a tbody the page left out, carry no marker and get
  // no entry, but their children are still visited.
  for (std::size_t i = 0; i < el->get_children_count(); ++i) indexElements(el->get_child(static_cast<int>(i)), nodes, out);
}

std::string px(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%gpx", v);
  return buf;
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

const char* displayName(litehtml::style_display d) {
  switch (d) {
    case litehtml::display_none: return "none";
    case litehtml::display_block: return "block";
    case litehtml::display_inline: return "inline";
    case litehtml::display_inline_block: return "inline-block";
    case litehtml::display_inline_table: return "inline-table";
    case litehtml::display_list_item: return "list-item";
    case litehtml::display_table: return "table";
    case litehtml::display_table_caption: return "table-caption";
    case litehtml::display_table_cell: return "table-cell";
    case litehtml::display_table_column: return "table-column";
    case litehtml::display_table_column_group: return "table-column-group";
    case litehtml::display_table_footer_group: return "table-footer-group";
    case litehtml::display_table_header_group: return "table-header-group";
    case litehtml::display_table_row: return "table-row";
    case litehtml::display_table_row_group: return "table-row-group";
    // Text runs are a display kind of litehtml's own, so they are reported under the nearest CSS
    // name.
    case litehtml::display_inline_text: return "inline";
  }
  return "inline";
}

// Properties children take from their parents, and the initial values of the
// common others.
bool inherited(const std::string& p) {
  static const char* names[] = {"color", "font-family", "font-size", "font-style", "font-weight", "font-variant",
                                "line-height", "text-align", "text-indent", "text-transform", "white-space",
                                "visibility", "cursor", "list-style-type", "list-style-position", "letter-spacing",
                                "word-spacing", "direction", "border-collapse", "border-spacing"};
  for (const char* n : names)
    if (p == n) return true;
  return false;
}

std::string initialValue(const std::string& p) {
  static const std::pair<const char*, const char*> values[] = {
      {"position", "static"}, {"float", "none"}, {"clear", "none"}, {"visibility", "visible"},
      {"overflow", "visible"}, {"overflow-x", "visible"}, {"overflow-y", "visible"}, {"opacity", "1"},
      {"z-index", "auto"}, {"top", "auto"}, {"left", "auto"}, {"right", "auto"}, {"bottom", "auto"},
      {"color", "rgb(0, 0, 0)"}, {"background-color", "rgba(0, 0, 0, 0)"}, {"background-image", "none"},
      {"text-align", "start"}, {"font-style", "normal"}, {"font-weight", "normal"}, {"white-space", "normal"},
      {"text-decoration", "none"}, {"vertical-align", "baseline"}, {"box-sizing", "content-box"},
      {"line-height", "normal"}, {"cursor", "auto"}, {"list-style-type", "disc"}, {"text-transform", "none"},
      {"border-top-style", "none"}, {"border-right-style", "none"}, {"border-bottom-style", "none"},
      {"border-left-style", "none"}, {"transform", "none"}, {"min-width", "0px"}, {"min-height", "0px"},
      {"max-width", "none"}, {"max-height", "none"}};
  for (const auto& [k, v] : values)
    if (p == k) return v;
  // An empty string means no initial value is listed; computedValue relies on it to fall back to
  // black for other colours.
  return "";
}

std::string colorText(const std::string& value, litehtml::document_container* container) {
  litehtml::web_color c = litehtml::web_color::from_string(value.c_str(), container);
  if (text::equalsIgnoreCase(text::trim(value), "transparent")) return "rgba(0, 0, 0, 0)";
  if (c.alpha == 255)
    return "rgb(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
  // Alpha is scaled from 0..255 to 0..1 and rounded to two decimals: 128 / 255 is 0.50196, which
  // prints as 0.5.
  return "rgba(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ", " +
         number(std::round(c.alpha / 255.0 * 100) / 100) + ")";
}

}  // namespace

PageLayout::PageLayout(std::shared_ptr<dom::Document> document, Environment environment)
    : document_(std::move(document)), environment_(std::move(environment)),
      container_(std::make_unique<LayoutContainer>()), context_(std::make_unique<litehtml::context>()) {
  // From here on the resources are never null, so update() can ask for their version without a
  // check.
  if (!environment_.resources) environment_.resources = std::make_shared<PageResources>();
  container_->viewport = environment_.viewport;
  container_->resources = environment_.resources.get();
  context_->load_master_stylesheet(defaultStyleSheet());
}

PageLayout::~PageLayout() = default;

void PageLayout::update() {
  auto doc = document_.lock();
  // The document is held weakly; once it is gone, the last layout simply stays.
  if (!doc) return;
  ui::Size viewport = environment_.viewport ? environment_.viewport() : ui::Size{375, 667};
  // All three inputs have to match the last layout for it to be kept. A missing page_ also forces
  // a new attempt.
  if (valid_ && page_ && doc->contentVersion() == laidOutVersion_ && viewport == laidOutViewport_ &&
      environment_.resources->version() == laidOutResources_)
    return;
  // What arrives while the page is laid out (none do: loads end later) counts for the next layout.
  laidOutResources_ = environment_.resources->version();
  std::string html;
  nodes_.clear();
  writeNode(*doc->root(), html, nodes_);
  // The base address has to be set before createFromUTF8, because litehtml already asks the
  // container for style sheets and images while it builds the document.
  container_->baseUrl = doc->baseUrl();
  container_->nodes = &nodes_;
  elements_.clear();
  page_ = litehtml::document::createFromUTF8(html.c_str(), container_.get(), context_.get());
  if (page_) {
    // Only the width is given; the page's height follows from its content.
    page_->render(static_cast<int>(viewport.width));
    if (auto root = page_->root()) indexElements(root, nodes_, elements_);
  }
  laidOutVersion_ = doc->contentVersion();
  laidOutViewport_ = viewport;
  valid_ = true;
  ++layoutCount_;
}

litehtml::document* PageLayout::document() {
  update();
  // The pointer is good until the next layout replaces the page.
  return page_.get();
}

std::shared_ptr<litehtml::element> PageLayout::elementOf(const dom::Node& node) {
  update();
  // Text nodes are not numbered, so they are never found here, and neither are nodes outside the
  // document.
  auto it = elements_.find(&node);
  return it == elements_.end() ? nullptr : it->second;
}

bool PageLayout::rendered(const std::shared_ptr<litehtml::element>& el) const {
  // The walk goes up to the root because an element keeps its own display value even when an
  // ancestor is hidden. A null element counts as not rendered.
  for (auto e = el; e; e = e->parent())
    if (e->get_display() == litehtml::display_none) return false;
  return el != nullptr;
}

std::optional<ui::Rect> PageLayout::borderBox(const dom::Node& element) {
  auto el = elementOf(element);
  if (!rendered(el)) return std::nullopt;
  auto d = el->get_display();
  // An inline element may be split over several lines, so its box is the union of its pieces, or
  // an empty rectangle if it has none. This test must stay the same as the one in clientRects:
  // each method calls the other for the opposite case, and a mismatch could make them recurse
  // without end.
  if (d == litehtml::display_inline || d == litehtml::display_inline_text) {
    auto rects = clientRects(element);
    if (rects.empty()) return ui::Rect();
    ui::Rect u = rects.front();
    for (const auto& r : rects) u = u.unionWith(r);
    return u;
  }
  litehtml::position p = el->get_placement();
  litehtml::margins pad = el->get_paddings(), bor = el->get_borders();
  // The placement is the content box, so padding and border are added on both sides. Content at x
  // 20 and 100 wide, with padding 5 and border 2, gives x 13 and width 114.
  return ui::Rect(p.x - pad.left - bor.left, p.y - pad.top - bor.top, p.width + pad.width() + bor.width(),
                  p.height + pad.height() + bor.height());
}

ui::Rect PageLayout::paddingBox(const dom::Node& element) {
  auto box = borderBox(element);
  if (!box) return ui::Rect();
  ui::EdgeInsets b = borders(element);
  // The size is kept from going below zero when the borders are wider than the box.
  return ui::Rect(box->x() + b.left, box->y() + b.top, std::max(0.0, box->width() - b.left - b.right),
                  std::max(0.0, box->height() - b.top - b.bottom));
}

std::vector<ui::Rect> PageLayout::clientRects(const dom::Node& element) {
  std::vector<ui::Rect> out;
  auto el = elementOf(element);
  if (!rendered(el)) return out;
  auto d = el->get_display();
  if (d == litehtml::display_inline || d == litehtml::display_inline_text) {
    litehtml::position::vector boxes;
    el->get_inline_boxes(boxes);
    litehtml::position origin;
    // litehtml gives inline boxes relative to the parent, so the parent's placement is added to
    // bring them to page coordinates like the other boxes.
    if (auto parent = el->parent()) origin = parent->get_placement();
    for (const auto& b : boxes) out.emplace_back(b.x + origin.x, b.y + origin.y, b.width, b.height);
    return out;
  }
  if (auto box = borderBox(element)) out.push_back(*box);
  return out;
}

ui::EdgeInsets PageLayout::borders(const dom::Node& element) {
  auto el = elementOf(element);
  if (!rendered(el)) return {};
  litehtml::margins b = el->get_borders();
  return ui::EdgeInsets{static_cast<double>(b.top), static_cast<double>(b.left), static_cast<double>(b.bottom),
                        static_cast<double>(b.right)};
}

dom::NodePtr PageLayout::offsetParent(const dom::Node& element) {
  // An element that is not rendered has no offset parent.
  if (!borderBox(element)) return nullptr;
  for (auto p = element.parent(); p && p->isElement(); p = p->parent()) {
    // The body ends the walk whether or not it is positioned, and so do table cells and tables
    // below. Ancestors without a laid-out element are passed over.
    if (p->hasTag("body")) return p;
    auto el = elementOf(*p);
    if (!el) continue;
    if (el->is_positioned() || p->hasTag("td") || p->hasTag("th") || p->hasTag("table")) return p;
  }
  auto doc = document_.lock();
  return doc ? doc->body() : nullptr;
}

ui::Size PageLayout::contentSize() {
  update();
  if (!page_) return {};
  return {static_cast<double>(page_->width()), static_cast<double>(page_->height())};
}

void PageLayout::paint(ui::GraphicsContext& context, const ui::Rect& area) {
  update();
  if (!page_ || area.isEmpty()) return;
  context.saveGState();
  context.clipToRect(area);
  // A root without a background takes the body's for the canvas.
  auto doc = document_.lock();
  // The root is tried before the body, and the first with a colour or an image ends the search.
  // The colour fills the whole area, even beyond the element's own box. A root with only an image
  // stops the search without any fill.
  for (const auto& node : {doc ? doc->documentElement() : nullptr, doc ? doc->body() : nullptr}) {
    auto el = node ? elementOf(*node) : nullptr;
    const litehtml::background* bg = el ? el->get_background(true) : nullptr;
    if (!bg) continue;
    if (bg->m_color.alpha > 0) {
      context.setFillColor(PagePainter::rgba(bg->m_color));
      context.fillRect(area);
    }
    if (bg->m_color.alpha > 0 || !bg->m_image.empty()) break;
  }
  {
    PagePainter painter(context, *container_, environment_.resources.get());
    // The container's drawing methods reach the painter through this pointer, not through the
    // handle passed to draw. It must be cleared before the block ends, because the painter dies
    // there.
    container_->setPainter(&painter);
    // Rounding goes outwards, and the extra pixel covers a fractional start. An area from 10.9
    // with width 20 ends at 30.9: without the extra pixel the clip would end at 30, with it at 31.
    litehtml::position clip(static_cast<int>(std::floor(area.x())), static_cast<int>(std::floor(area.y())),
                            static_cast<int>(std::ceil(area.width())) + 1, static_cast<int>(std::ceil(area.height())) + 1);
    page_->draw(reinterpret_cast<litehtml::uint_ptr>(&painter), 0, 0, &clip);
    container_->setPainter(nullptr);
  }
  context.restoreGState();
}

std::string PageLayout::computedValue(const dom::Node& element, const std::string& property) {
  auto el = elementOf(element);
  if (!el) return "";
  const std::string& p = property;
  if (p == "display") return rendered(el) || el->get_display() == litehtml::display_none ? displayName(el->get_display()) : "none";
  if (p == "width" || p == "height") {
    // Without a box there is no measured size, so the declared text is returned, or auto. A
    // rendered element gives its content size in px, except an inline one, which gives auto.
    if (!rendered(el)) {
      const char* v = el->get_style_property(p.c_str(), false, nullptr);
      return v ? v : "auto";
    }
    litehtml::position pos = el->get_placement();
    if (el->get_display() == litehtml::display_inline) return "auto";
    return px(p == "width" ? pos.width : pos.height);
  }
  // Both spellings are accepted, so margin-top and border-top-width each find their side. Names
  // without a side, such as plain margin, match nothing and go on to the style lookup below.
  auto side = [&](const std::string& prefix, const litehtml::margins& m) -> std::optional<std::string> {
    if (p == prefix + "-top" || p == prefix + "-top-width") return px(m.top);
    if (p == prefix + "-right" || p == prefix + "-right-width") return px(m.right);
    if (p == prefix + "-bottom" || p == prefix + "-bottom-width") return px(m.bottom);
    if (p == prefix + "-left" || p == prefix + "-left-width") return px(m.left);
    return std::nullopt;
  };
  if (auto v = side("margin", el->get_margins())) return *v;
  if (auto v = side("padding", el->get_paddings())) return *v;
  if (auto v = side("border", el->get_borders())) return *v;
  // Taken from the element rather than from the style text, so a size given in em comes out in px.
  if (p == "font-size") return px(el->get_font_size());
  const char* raw = el->get_style_property(p.c_str(), inherited(p), nullptr);
  std::string value = raw ? text::trim(raw) : initialValue(p);
  if (p == "color" || p == "background-color" || text::hasSuffix(p, "-color")) {
    // An unset colour is black for text, transparent for the background and black for the rest,
    // such as border colours.
    if (!raw) return p == "color" ? colorText("black", container_.get()) : initialValue(p).empty() ? "rgb(0, 0, 0)" : initialValue(p);
    return colorText(value, container_.get());
  }
  if (p == "opacity" || p == "z-index" || p == "flex-grow" || p == "flex-shrink") {
    char* end = nullptr;
    double d = std::strtod(value.c_str(), &end);
    // Numbers are rewritten in their shortest form, so ".50" becomes "0.5". Text that is not
    // wholly a number, such as auto, is returned unchanged.
    if (end && end != value.c_str() && *end == '\0') return number(d);
  }
  return value;
}

}  // namespace platform::web
