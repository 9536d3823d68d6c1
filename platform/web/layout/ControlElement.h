#pragma once
// The elements of form controls (input, textarea, select) in litehtml's
// tree. litehtml lays them out as plain boxes and draws nothing inside them,
// so this element draws, after its box, what the control shows: the value
// or placeholder of a text field, the mark of a checked box or radio button,
// a button's label, a text area's text, a select's chosen option. Their
// size is the style sheet's (the web view's own sheet gives each a default);
// litehtml 0.6 leaves no room for an intrinsic size of our own.
#include <litehtml.h>
#include <litehtml/html_tag.h>

namespace platform::web {

class LayoutContainer;

class ControlElement final : public litehtml::html_tag {
 public:
  ControlElement(const std::shared_ptr<litehtml::document>& doc, LayoutContainer& container)
      : html_tag(doc), container_(container) {}
  void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override;
  // A width or height left auto is at least the label's (see PageLayout's control labels).
  int render(int x, int y, int max_width, bool second_pass = false) override;

  // Whether a tag gets this element.
  static bool isControl(const char* tag);

 private:
  LayoutContainer& container_;
};

}  // namespace platform::web
