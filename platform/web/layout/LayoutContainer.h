#pragma once
// What litehtml asks of its host while it styles, lays out and paints a page:
// fonts and text widths (the platform's text measuring), images and linked
// style sheets (the page's resources), the viewport and media features.
// Drawing and clip calls go to the PagePainter of the paint in progress
// (setPainter); outside a paint litehtml makes none.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <litehtml.h>

#include "platform/ui/Geometry.h"
#include "platform/ui/graphics/TextMeasure.h"
#include "platform/web/dom/Node.h"

namespace platform::web {

class PageResources;

class LayoutContainer final : public litehtml::document_container {
 public:
  struct Font {
    ui::TextFont font;
    int height = 0;   // the line's height
    int ascent = 0;   // from the line's top to the baseline
    int xHeight = 0;
    bool underline = false;
    bool lineThrough = false;
    bool overline = false;
  };

  std::function<ui::Size()> viewport;
  // The page's style sheets and images (may be null: nothing loaded).
  PageResources* resources = nullptr;
  // The document's base address, against which litehtml's relative addresses resolve.
  std::string baseUrl;

  // The font behind a litehtml font handle.
  const Font* font(litehtml::uint_ptr handle) const;
  std::string absolute(const litehtml::tchar_t* src, const litehtml::tchar_t* base) const;

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr) override {}
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override;
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "System"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override;
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                    bool root) override;
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool valid_x,
                bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>& doc) override;
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

  void setPainter(class PagePainter* painter) { painter_ = painter; }

  // The script DOM's elements of the last layout, by the index litehtml's
  // elements carry (see PageLayout).
  const std::vector<const dom::Node*>* nodes = nullptr;
  const dom::Node* nodeOf(const litehtml::element& element) const;
  // What a form control shows inside its content box.
  void drawControl(litehtml::element& element, const litehtml::position& content);

 private:
  std::vector<Font> fonts_;
  class PagePainter* painter_ = nullptr;
};

}  // namespace platform::web
