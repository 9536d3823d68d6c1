#include "platform/web/layout/LayoutContainer.h"

#include <cmath>

#include "platform/foundation/Text.h"
#include "platform/web/engine/UrlSupport.h"

namespace platform::web {

const ui::TextFont* LayoutContainer::font(litehtml::uint_ptr handle) const {
  return handle >= 1 && handle <= fonts_.size() ? &fonts_[handle - 1] : nullptr;
}

std::string LayoutContainer::absolute(const litehtml::tchar_t* src, const litehtml::tchar_t* base) const {
  std::string b = base && *base ? base : baseUrl;
  return url::resolve(b, src ? src : "");
}

litehtml::uint_ptr LayoutContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                                litehtml::font_style italic, unsigned int, litehtml::font_metrics* fm) {
  std::string family = faceName ? faceName : "System";
  if (auto comma = family.find(','); comma != std::string::npos) family.resize(comma);
  family = text::trim(family);
  if (family.size() >= 2 && (family.front() == '"' || family.front() == '\'')) family = family.substr(1, family.size() - 2);
  ui::TextFont f{family.empty() ? "System" : family, static_cast<double>(size > 0 ? size : 16), weight >= 600,
                 italic == litehtml::fontStyleItalic};
  if (fm) {
    double line = ui::TextMeasure::lineHeight(f);
    double ascent = ui::TextMeasure::ascender(f);
    fm->height = static_cast<int>(std::lround(line));
    fm->ascent = static_cast<int>(std::lround(ascent));
    fm->descent = fm->height - fm->ascent;
    fm->x_height = static_cast<int>(std::lround(f.size * 0.5));
    fm->draw_spaces = false;
  }
  fonts_.push_back(f);
  return static_cast<litehtml::uint_ptr>(fonts_.size());
}

int LayoutContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
  const ui::TextFont* f = font(hFont);
  if (!f || !text) return 0;
  return static_cast<int>(std::lround(ui::TextMeasure::sizeWithFont(text, *f).width));
}

void LayoutContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) {
  sz.width = sz.height = 0;
  if (!imageSize) return;
  if (auto s = imageSize(absolute(src, baseurl))) {
    sz.width = static_cast<int>(std::lround(s->width));
    sz.height = static_cast<int>(std::lround(s->height));
  }
}

void LayoutContainer::transform_text(litehtml::tstring& t, litehtml::text_transform tt) {
  if (tt == litehtml::text_transform_uppercase) t = text::toUpperAscii(t);
  else if (tt == litehtml::text_transform_lowercase) t = text::toLowerAscii(t);
  else if (tt == litehtml::text_transform_capitalize && !t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
}

void LayoutContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
  std::string absolute = url::resolve(baseurl.empty() ? baseUrl : baseurl, url);
  baseurl = absolute;
  if (styleSheet)
    if (auto sheet = styleSheet(absolute)) text = *sheet;
}

void LayoutContainer::get_client_rect(litehtml::position& client) const {
  ui::Size v = viewport ? viewport() : ui::Size{375, 667};
  client = litehtml::position(0, 0, static_cast<int>(v.width), static_cast<int>(v.height));
}

void LayoutContainer::get_media_features(litehtml::media_features& media) const {
  ui::Size v = viewport ? viewport() : ui::Size{375, 667};
  media.type = litehtml::media_type_screen;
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
