#pragma once
// Draws what litehtml paints of a page into a graphics context on cairo:
// text with the platform's text layer (pango), backgrounds (colours and
// images, repeated and clipped as the page says, rounded corners), borders
// (solid, dashed, dotted, double; rounded when all four sides agree), list
// markers, clips and what form controls show. Coordinates are the document's, in CSS pixels, which
// are the context's points. Images come decoded from the page's resources.
// One painter per paint; main thread only.
#include <litehtml.h>

#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/web/layout/LayoutContainer.h"

namespace platform::web {

class PageResources;

class PagePainter {
 public:
  PagePainter(ui::GraphicsContext& context, const LayoutContainer& container, PageResources* resources);
  ~PagePainter();
  PagePainter(const PagePainter&) = delete;
  PagePainter& operator=(const PagePainter&) = delete;

  static ui::Rgba rgba(const litehtml::web_color& color);

  void drawText(const char* text, const LayoutContainer::Font& font, const litehtml::web_color& color,
                const litehtml::position& pos);
  void drawBackground(const litehtml::background_paint& bg);
  void drawBorders(const litehtml::borders& borders, const litehtml::position& box);
  void drawListMarker(const litehtml::list_marker& marker);
  // What a form control shows in its content box (see ControlElement);
  // `shown` is the label of a button or select (or null).
  void drawControl(const dom::Node& control, const char* shown, const LayoutContainer::Font& font,
                   const litehtml::web_color& color, const litehtml::position& content);
  void setClip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool validX, bool validY);
  void deleteClip();

 private:
  void drawImage(const litehtml::background_paint& bg);

  ui::GraphicsContext& context_;
  const LayoutContainer& container_;
  PageResources* resources_;
  int clips_ = 0;
};

}  // namespace platform::web
