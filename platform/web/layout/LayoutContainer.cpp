/*
 * Answers litehtml's questions during layout and passes its drawing calls on to the current
 * painter. Fonts go into a growing list, and the handle litehtml gets back is how later measuring
 * and drawing calls find them. Image and style sheet addresses are made absolute and looked up in
 * the page's resources. Form controls come back here when they draw, to be matched with their DOM
 * node through the index in their marker attribute.
 */
#include "platform/web/layout/LayoutContainer.h"

#include <cmath>

#include "platform/foundation/Text.h"
#include "platform/web/engine/UrlSupport.h"
#include "platform/web/layout/ControlElement.h"
#include "platform/web/layout/PageLayout.h"
#include "platform/web/layout/PagePainter.h"
#include "platform/web/layout/PageResources.h"

namespace platform::web {

// A handle is the list position plus one, so 0 can mean no font. The pointer leads into a vector
// and may go stale when create_font adds another font, so don't keep it.
const LayoutContainer::Font* LayoutContainer::font(litehtml::uint_ptr handle) const {
  return handle >= 1 && handle <= fonts_.size() ? &fonts_[handle - 1] : nullptr;
}

std::string LayoutContainer::absolute(const litehtml::tchar_t* src, const litehtml::tchar_t* base) const {
  std::string b = base && *base ? base : baseUrl;
  return url::resolve(b, src ? src : "");
}

litehtml::uint_ptr LayoutContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                                litehtml::font_style italic, unsigned int decoration,
                                                litehtml::font_metrics* fm) {
  std::string family = faceName ? faceName : "System";
  // CSS hands over a whole family list and the first name alone is used: "My Font", serif becomes
  // My Font, without its quotes.
  if (auto comma = family.find(','); comma != std::string::npos) family.resize(comma);
  family = text::trim(family);
  if (family.size() >= 2 && (family.front() == '"' || family.front() == '\'')) family = family.substr(1, family.size() - 2);
  Font f;
  // A size of 0 or less becomes 16, and the weight is reduced to bold or regular: 500 is regular,
  // 600 and 700 are bold.
  f.font = ui::TextFont{family.empty() ? "System" : family, static_cast<double>(size > 0 ? size : 16), weight >= 600,
                        italic == litehtml::fontStyleItalic};
  f.height = static_cast<int>(std::lround(ui::TextMeasure::lineHeight(f.font)));
  f.ascent = static_cast<int>(std::lround(ui::TextMeasure::ascender(f.font)));
  f.xHeight = static_cast<int>(std::lround(f.font.size * 0.5));
  f.underline = decoration & litehtml::font_decoration_underline;
  f.lineThrough = decoration & litehtml::font_decoration_linethrough;
  f.overline = decoration & litehtml::font_decoration_overline;
  // The descent is taken as the rest of the rounded height, so ascent and descent always add up to
  // the line. draw_spaces makes litehtml draw the spaces of decorated text as well, so that an
  // underline runs on between words.
  if (fm) {
    fm->height = f.height;
    fm->ascent = f.ascent;
    fm->descent = f.height - f.ascent;
    fm->x_height = f.xHeight;
    fm->draw_spaces = f.underline || f.lineThrough || f.overline;
  }
  fonts_.push_back(f);
  // Read after the push, the size is the new font's handle. delete_font removes nothing, so
  // handles given out earlier keep their meaning.
  return static_cast<litehtml::uint_ptr>(fonts_.size());
}

int LayoutContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
  const Font* f = font(hFont);
  if (!f || !text) return 0;
  return static_cast<int>(std::lround(ui::TextMeasure::sizeWithFont(text, f->font).width));
}

void LayoutContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                                litehtml::web_color color, const litehtml::position& pos) {
  if (const Font* f = font(hFont); f && painter_) painter_->drawText(text, *f, color, pos);
}

void LayoutContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
  if (painter_) painter_->drawListMarker(marker);
}

void LayoutContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
  if (painter_) painter_->drawBackground(bg);
}

void LayoutContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& borders,
                                   const litehtml::position& draw_pos, bool) {
  if (painter_) painter_->drawBorders(borders, draw_pos);
}

void LayoutContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool valid_x,
                               bool valid_y) {
  if (painter_) painter_->setClip(pos, radius, valid_x, valid_y);
}

void LayoutContainer::del_clip() {
  if (painter_) painter_->deleteClip();
}

std::shared_ptr<litehtml::element> LayoutContainer::create_element(const litehtml::tchar_t* tag,
                                                                   const litehtml::string_map&,
                                                                   const std::shared_ptr<litehtml::document>& doc) {
  // Null tells litehtml to build its own element for the tag.
  if (ControlElement::isControl(tag)) return std::make_shared<ControlElement>(doc, *this);
  return nullptr;
}

const dom::Node* LayoutContainer::nodeOf(const litehtml::element& element) const {
  const char* mark = element.get_attr(PageLayout::kNodeMarker);
  if (!mark || !nodes) return nullptr;
  char* end = nullptr;
  unsigned long i = std::strtoul(mark, &end, 10);
  // The marker has to be a plain number within the node list of the last layout; "12x" or an index
  // past the end gives null.
  return end && *end == '\0' && i < nodes->size() ? (*nodes)[i] : nullptr;
}

void LayoutContainer::drawControl(litehtml::element& element, const litehtml::position& content) {
  const dom::Node* node = nodeOf(element);
  const Font* f = font(element.get_font());
  if (painter_ && node && f)
    painter_->drawControl(*node, element.get_attr(PageLayout::kLabelMarker), *f, element.get_color("color", true),
                          content);
}

void LayoutContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
  // Asking is enough: the page's resources start a load of what they do not know.
  if (resources && src && *src) resources->image(absolute(src, baseurl));
}

void LayoutContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) {
  // An image that is not available measures 0 by 0. PageLayout lays out again once the resource
  // version changes, and the size is then asked for anew.
  sz.width = sz.height = 0;
  if (!resources || !src || !*src) return;
  if (auto image = resources->image(absolute(src, baseurl))) {
    ui::Size s = image->size();
    sz.width = static_cast<int>(std::lround(s.width));
    sz.height = static_cast<int>(std::lround(s.height));
  }
}

void LayoutContainer::transform_text(litehtml::tstring& t, litehtml::text_transform tt) {
  // Upper and lower case change ASCII letters only. The cast in the capitalize case is needed
  // because toupper is undefined for negative char values, which UTF-8 bytes can be.
  if (tt == litehtml::text_transform_uppercase) t = text::toUpperAscii(t);
  else if (tt == litehtml::text_transform_lowercase) t = text::toLowerAscii(t);
  else if (tt == litehtml::text_transform_capitalize && !t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
}

void LayoutContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
  // Resolve against the importing sheet before baseurl is overwritten. The new baseurl is the
  // imported sheet's own address, so relative addresses inside it resolve from there. The text is
  // left as it was when the sheet is not available.
  std::string absolute = url::resolve(baseurl.empty() ? baseUrl : baseurl, url);
  baseurl = absolute;
  if (resources)
    if (auto sheet = resources->styleSheet(absolute)) text = *sheet;
}

void LayoutContainer::get_client_rect(litehtml::position& client) const {
  ui::Size v = viewport ? viewport() : ui::Size{375, 667};
  client = litehtml::position(0, 0, static_cast<int>(v.width), static_cast<int>(v.height));
}

void LayoutContainer::get_media_features(litehtml::media_features& media) const {
  ui::Size v = viewport ? viewport() : ui::Size{375, 667};
  media.type = litehtml::media_type_screen;
  // The device size is reported as the viewport's, so width and device-width queries give the same
  // answer.
  media.width = media.device_width = static_cast<int>(v.width);
  media.height = media.device_height = static_cast<int>(v.height);
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  media.resolution = 96;
}

void LayoutContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  language = "zh";
  culture = "zh-CN";
}

}  // namespace platform::web
