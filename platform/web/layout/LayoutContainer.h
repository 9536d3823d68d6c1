#pragma once
// What litehtml asks of its host while it styles and lays out a page: fonts
// and text widths (the platform's text measuring), image sizes, linked style
// sheets, the viewport and media features. Drawing calls go to a painter
// when one is set (the page's paint), and do nothing otherwise.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <litehtml.h>

#include "platform/ui/Geometry.h"
#include "platform/ui/graphics/TextMeasure.h"

namespace platform::web {

class LayoutContainer final : public litehtml::document_container {
 public:
  std::function<ui::Size()> viewport;
  std::function<std::optional<std::string>(const std::string& url)> styleSheet;
  std::function<std::optional<ui::Size>(const std::string& url)> imageSize;
  // The document's base address, against which litehtml's relative addresses resolve.
  std::string baseUrl;

  // The platform font behind a litehtml font handle.
  const ui::TextFont* font(litehtml::uint_ptr handle) const;
  std::string absolute(const litehtml::tchar_t* src, const litehtml::tchar_t* base) const;

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr) override {}
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t*, litehtml::uint_ptr, litehtml::web_color,
                 const litehtml::position&) override {}
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "System"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
  void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

 private:
  std::vector<ui::TextFont> fonts_;
};

}  // namespace platform::web
