/*
 * Makes a form control's box at least as large as its label and hands the drawing of its content
 * to the container. Layout fixes the content box first; drawing then shifts that same box to its
 * place on the page.
 */
#include "platform/web/layout/ControlElement.h"

#include <cstring>

#include "platform/web/layout/LayoutContainer.h"
#include "platform/web/layout/PageLayout.h"

namespace platform::web {

bool ControlElement::isControl(const char* tag) {
  return tag && (!std::strcmp(tag, "input") || !std::strcmp(tag, "textarea") || !std::strcmp(tag, "select"));
}

int ControlElement::render(int x, int y, int max_width, bool second_pass) {
  int width = html_tag::render(x, y, max_width, second_pass);
  const char* label = get_attr(PageLayout::kLabelMarker);
  if (!label) return width;
  litehtml::font_metrics fm;
  litehtml::uint_ptr f = get_font(&fm);
  int labelWidth = container_.text_width(label, f);
  // An auto width alone grows, and the returned width by the same amount: a 30 px box with a 48 px
  // label adds 18 to both.
  if (get_css_width().is_predefined() && m_pos.width < labelWidth) {
    width += labelWidth - m_pos.width;
    m_pos.width = labelWidth;
  }
  if (get_css_height().is_predefined() && m_pos.height < fm.height) m_pos.height = fm.height;
  return width;
}

void ControlElement::draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) {
  html_tag::draw(hdc, x, y, clip);
  litehtml::position content = m_pos;
  content.x += x;
  content.y += y;
  if (clip && !content.does_intersect(clip)) return;
  container_.drawControl(*this, content);
}

}  // namespace platform::web

