#pragma once
// Style and layout of a document on litehtml: the cascade of the web view's
// own style sheet and the page's, computed values and the boxes of elements.
//
// litehtml builds its documents from HTML text only, so the layout is made
// from the script DOM written out again (each element marked with its
// index, to find it back) whenever the document changed since the last
// layout: a change only marks the layout out of date, and the next geometry
// or computed-style read, or paint, lays the page out anew; so does the
// arrival of a style sheet or image. Fonts and text widths come from the
// platform's text measuring. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/web/dom/Node.h"

namespace litehtml {
class document;
class element;
class context;
}  // namespace litehtml

namespace platform::web {

class LayoutContainer;
class PageResources;

class PageLayout {
 public:
  // The attribute that carries each element's index in the written-out page.
  static constexpr const char* kNodeMarker = "data-kvnode";
  // The attribute that carries what a button-like input or a select shows.
  static constexpr const char* kLabelMarker = "data-kvlabel";

  // What the layout needs of the page around it.
  struct Environment {
    std::function<ui::Size()> viewport;
    // The page's style sheets and images (null: none loaded); a layout is
    // out of date when more of them arrived.
    std::shared_ptr<PageResources> resources;
  };

  PageLayout(std::shared_ptr<dom::Document> document, Environment environment);
  ~PageLayout();
  PageLayout(const PageLayout&) = delete;
  PageLayout& operator=(const PageLayout&) = delete;

  // Lays the page out again if it changed (or the viewport did) since the last time.
  void update();
  // Marks the layout out of date (a style sheet or image arrived).
  void invalidate() { valid_ = false; }
  // How many times the page was laid out.
  std::uint64_t layoutCount() const { return layoutCount_; }

  // The border box of an element in document coordinates; nothing when the
  // element is not rendered (display none, in head, detached).
  std::optional<ui::Rect> borderBox(const dom::Node& element);
  ui::Rect paddingBox(const dom::Node& element);
  // The boxes of an element's fragments (one per line for inline elements).
  std::vector<ui::Rect> clientRects(const dom::Node& element);
  // Border widths (top, right, bottom, left).
  ui::EdgeInsets borders(const dom::Node& element);
  // The element that offsetTop and offsetLeft count from.
  dom::NodePtr offsetParent(const dom::Node& element);
  // A property's computed value as getComputedStyle gives it ("" when unknown).
  std::string computedValue(const dom::Node& element, const std::string& property);
  // The laid-out size of the whole page.
  ui::Size contentSize();

  // Paints the part of the page in `area` (document coordinates, which are
  // the context's user space): the canvas in the background of the root or
  // else of the body (nothing when both have none), then the page.
  void paint(ui::GraphicsContext& context, const ui::Rect& area);

  // The litehtml document (null before the first layout), for painting.
  litehtml::document* document();
  LayoutContainer& container() { return *container_; }

 private:
  std::shared_ptr<litehtml::element> elementOf(const dom::Node& node);
  bool rendered(const std::shared_ptr<litehtml::element>& el) const;

  std::weak_ptr<dom::Document> document_;
  Environment environment_;
  std::unique_ptr<LayoutContainer> container_;
  std::unique_ptr<litehtml::context> context_;
  std::shared_ptr<litehtml::document> page_;
  std::unordered_map<const dom::Node*, std::shared_ptr<litehtml::element>> elements_;
  // The elements of the last layout by index (the marker's value).
  std::vector<const dom::Node*> nodes_;
  std::uint64_t laidOutVersion_ = ~std::uint64_t(0);
  std::uint64_t laidOutResources_ = 0;
  ui::Size laidOutViewport_;
  bool valid_ = false;
  std::uint64_t layoutCount_ = 0;
};

}  // namespace platform::web
