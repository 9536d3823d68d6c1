#pragma once
// The cairo and pango steps of the message benchmarks' floors: a surface
// scaled to the screen's scale, a wrapping layout in the messages' face, and
// the list's visible rows (each text and the line under it) drawn at their
// frames.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace bench {

// An ARGB surface of `width` x `height` points at `scale` and its context,
// scaled so that drawing is in points.
struct ScaledSurface {
  ScaledSurface(double width, double height, double scale)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width * scale),
                                           static_cast<int>(height * scale))),
        cr(cairo_create(surface)) {
    cairo_scale(cr, scale, scale);
  }
  ~ScaledSurface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  ScaledSurface(const ScaledSurface&) = delete;
  ScaledSurface& operator=(const ScaledSurface&) = delete;

  cairo_surface_t* surface;
  cairo_t* cr;
};

// A layout on `cr` in the messages' face at `font` points, wrapping words and
// characters at `width` points. The caller unrefs it.
inline PangoLayout* messageLayout(cairo_t* cr, double font, double width) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, "Noto Sans CJK SC");
  pango_font_description_set_absolute_size(description, font * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  return layout;
}

// The rows that show in `table`, from its top: each text at most three lines,
// ellipsized, in white at (gap, edge) into its row, and the row's line of
// translucent white under it; clipped to `table`.
inline void drawMessageRows(cairo_t* cr, PangoLayout* layout, const platform::ui::Rect& table, double gap,
                            double edge, const std::vector<std::string>& rows, const std::vector<double>& heights) {
  cairo_save(cr);
  cairo_rectangle(cr, table.x(), table.y(), table.width(), table.height());
  cairo_clip(cr);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_height(layout, -3);
  double y = table.y();
  for (std::size_t i = 0; i < rows.size() && y < table.y() + table.height(); ++i) {
    pango_layout_set_text(layout, rows[i].c_str(), -1);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, table.x() + gap, y + edge);
    pango_cairo_show_layout(cr, layout);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_rectangle(cr, table.x(), y + heights[i], table.width(), 1);
    cairo_fill(cr);
    y += heights[i];
  }
  cairo_restore(cr);
}

}  // namespace bench
