/*
 * Turns litehtml's paint calls into drawing on a graphics context. Boxes arrive as litehtml
 * positions and become rectangles through rectOf; rounded fills, outlines and clips share the path
 * that addRoundedRect builds. A method that changes colour, line or clip saves the graphics state
 * first and restores it before returning, so its settings do not reach the next drawing. Clips are
 * the exception: setClip leaves its saved state open until deleteClip, and clips_ counts those
 * still open, so the pairs must nest around the drawing between them. An image that has not
 * arrived is left out of this paint.
 */
#include "platform/web/layout/PagePainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/foundation/Text.h"
#include "platform/web/layout/PageResources.h"

namespace platform::web {
namespace {

ui::Rect rectOf(const litehtml::position& p) { return ui::Rect(p.x, p.y, p.width, p.height); }

// Looking at the horizontal radii is enough: addRoundedRect takes the smaller radius of each
// corner, so a corner without a horizontal one is square anyway.
bool hasRadius(const litehtml::border_radiuses& r) {
  return r.top_left_x > 0 || r.top_right_x > 0 || r.bottom_right_x > 0 || r.bottom_left_x > 0;
}

// A rectangle with its own radius at each corner (the smaller of each
// corner's two radii, kept within half the sides).
void addRoundedRect(ui::GraphicsContext& cx, const ui::Rect& r, const litehtml::border_radiuses& radius) {
  // Half the shorter side is the most a corner may take, so that two neighbouring arcs never
  // overlap. In a 100 by 40 box the limit is 20, and a corner of 30 by 50 becomes min(30, 50) =
  // 30, then 20.
  const double limit = std::min(r.width(), r.height()) / 2;
  auto corner = [&](int x, int y) { return std::clamp<double>(std::min(x, y), 0, limit); };
  const double tl = corner(radius.top_left_x, radius.top_left_y);
  const double tr = corner(radius.top_right_x, radius.top_right_y);
  const double br = corner(radius.bottom_right_x, radius.bottom_right_y);
  const double bl = corner(radius.bottom_left_x, radius.bottom_left_y);
  const double x0 = r.x(), y0 = r.y(), x1 = r.maxX(), y1 = r.maxY();
  constexpr double pi = 3.14159265358979323846;
  // The path starts after the top left corner and runs along the top, right, bottom and left
  // sides. With y pointing down, -pi/2 is the top of a circle and 0 its right end. The caller
  // begins the path and then fills, strokes or clips it.
  cx.moveTo(x0 + tl, y0);
  cx.addLineTo(x1 - tr, y0);
  if (tr > 0) cx.addArc(x1 - tr, y0 + tr, tr, -pi / 2, 0, true);
  cx.addLineTo(x1, y1 - br);
  if (br > 0) cx.addArc(x1 - br, y1 - br, br, 0, pi / 2, true);
  cx.addLineTo(x0 + bl, y1);
  if (bl > 0) cx.addArc(x0 + bl, y1 - bl, bl, pi / 2, pi, true);
  cx.addLineTo(x0, y0 + tl);
  if (tl > 0) cx.addArc(x0 + tl, y0 + tl, tl, pi, pi * 1.5, true);
  cx.closePath();
}

// A border that fails this test counts as zero wide in drawBorders, whatever width it declares.
bool visible(const litehtml::border& b) {
  return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden &&
         b.color.alpha > 0;
}

bool sameSide(const litehtml::border& a, const litehtml::border& b) {
  return a.width == b.width && a.style == b.style && a.color.red == b.color.red && a.color.green == b.color.green &&
         a.color.blue == b.color.blue && a.color.alpha == b.color.alpha;
}

// The dash pattern of a dashed or dotted line of width `w`; empty for a plain one.
std::vector<double> dashes(litehtml::border_style style, double w) {
  // Lengths grow with the line: a dashed border 2 wide gets dashes of 6 and gaps of 6, a dotted
  // one dots of 2 and gaps of 2.
  if (style == litehtml::border_style_dashed) return {w * 3, w * 3};
  if (style == litehtml::border_style_dotted) return {w, w};
  return {};
}

}  // namespace

// The context and container are kept by reference and must outlive the painter, whose destructor
// still uses the context. The resources may be null; images are then skipped.
PagePainter::PagePainter(ui::GraphicsContext& context, const LayoutContainer& container, PageResources* resources)
    : context_(context), container_(container), resources_(resources) {}

// Closes the clips still open, so that the context gets back the graphics state it had before the
// first of them.
PagePainter::~PagePainter() {
  while (clips_ > 0) deleteClip();
}

ui::Rgba PagePainter::rgba(const litehtml::web_color& c) {
  return ui::Rgba{c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0};
}

void PagePainter::drawText(const char* text, const LayoutContainer::Font& font, const litehtml::web_color& color,
                           const litehtml::position& pos) {
  if (!text || !*text || color.alpha == 0) return;
  const ui::Rgba c = rgba(color);
  context_.drawText(text, ui::Point{static_cast<double>(pos.x), static_cast<double>(pos.y)}, font.font, c);
  // The decoration lines are drawn by hand as filled rectangles, so the text is only measured when
  // there is at least one.
  if (!font.underline && !font.lineThrough && !font.overline) return;
  // A sixteenth of the font size, rounded, but at least 1: size 16 gives 1, size 40 gives 2.5 and
  // so 3.
  const double thickness = std::max(1.0, std::round(font.font.size / 16));
  const double width = ui::TextMeasure::sizeWithFont(text, font.font).width;
  context_.saveGState();
  context_.setFillColor(c);
  auto line = [&](double y) { context_.fillRect(ui::Rect(pos.x, y, width, thickness)); };
  // pos.y + ascent is the baseline. The underline starts one thickness below it; the line through
  // has its middle half an x-height above it.
  if (font.underline) line(pos.y + font.ascent + thickness);
  if (font.lineThrough) line(pos.y + font.ascent - font.xHeight / 2.0 - thickness / 2);
  if (font.overline) line(pos.y);
  context_.restoreGState();
}

// The colour goes first and the image over it, so the colour shows where the image is transparent,
// does not reach or has not arrived.
void PagePainter::drawBackground(const litehtml::background_paint& bg) {
  ui::Rect clip = rectOf(bg.clip_box);
  if (bg.color.alpha > 0) {
    context_.saveGState();
    context_.setFillColor(rgba(bg.color));
    context_.beginPath();
    // The root's background is the canvas's: all of the area painted.
    if (bg.is_root) context_.addRect(context_.clipBoundingBox());
    else if (hasRadius(bg.border_radius)) addRoundedRect(context_, clip, bg.border_radius);
    else context_.addRect(clip);
    context_.fillPath();
    context_.restoreGState();
  }
  if (!bg.image.empty()) drawImage(bg);
}

void PagePainter::drawImage(const litehtml::background_paint& bg) {
  if (!resources_) return;
  // Looking up an unknown URL also asks for it to be loaded. Its arrival raises the resources'
  // version, which puts the layout out of date, so a later paint can draw it.
  auto image = resources_->image(container_.absolute(bg.image.c_str(), bg.baseurl.c_str()));
  if (!image) return;
  ui::Size natural = image->size();
  // A size that is zero or less falls back to the image's natural one, for each axis by itself.
  // The check below keeps zero sizes out of the divisions and the tile loops, which would not
  // advance.
  double w = bg.image_size.width > 0 ? bg.image_size.width : natural.width;
  double h = bg.image_size.height > 0 ? bg.image_size.height : natural.height;
  if (!(w > 0) || !(h > 0)) return;
  ui::Rect clip = rectOf(bg.clip_box);
  if (clip.isEmpty()) return;
  context_.saveGState();
  context_.beginPath();
  if (hasRadius(bg.border_radius)) addRoundedRect(context_, clip, bg.border_radius);
  else context_.addRect(clip);
  context_.clip();
  const bool repeatX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
  const bool repeatY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
  // The first tile at or before the clip's edge, then tiles until past its other edge.
  double x0 = bg.position_x, y0 = bg.position_y;
  // Rounding up moves the start back to the clip's edge or before it, and forward when it lies too
  // far before. With the edge at 10 and tiles 8 wide, a start of 30 moves by ceil(20 / 8) = 3
  // tiles to 6, and a start of -20 by -3 tiles to 4.
  if (repeatX) x0 -= std::ceil((x0 - clip.x()) / w) * w;
  if (repeatY) y0 -= std::ceil((y0 - clip.y()) / h) * h;
  // Without repetition the end lies just 1 past the start, so a tile at least 1 wide is drawn once
  // on that axis.
  const double x1 = repeatX ? clip.maxX() : x0 + 1, y1 = repeatY ? clip.maxY() : y0 + 1;
  // Tiles are bounded by the clip: a tiny tile over a huge area is drawn at most this often.
  constexpr int kMaxTiles = 20000;
  int tiles = 0;
  for (double y = y0; y < y1 && tiles < kMaxTiles; y += h)
    for (double x = x0; x < x1 && tiles < kMaxTiles; x += w, ++tiles) context_.drawImage(*image, ui::Rect(x, y, w, h));
  context_.restoreGState();
}

void PagePainter::drawBorders(const litehtml::borders& b, const litehtml::position& pos) {
  const ui::Rect box = rectOf(pos);
  if (box.isEmpty()) return;
  const double l = visible(b.left) ? b.left.width : 0, t = visible(b.top) ? b.top.width : 0;
  const double r = visible(b.right) ? b.right.width : 0, btm = visible(b.bottom) ? b.bottom.width : 0;
  if (l == 0 && t == 0 && r == 0 && btm == 0) return;
  context_.saveGState();
  // Four equal sides: one outline, rounded as the box is.
  if (sameSide(b.left, b.top) && sameSide(b.left, b.right) && sameSide(b.left, b.bottom) &&
      b.left.style != litehtml::border_style_double) {
    // The sides are equal and not all invisible, so l is above zero and stands for all four.
    const double w = l;
    context_.setStrokeColor(rgba(b.left.color));
    context_.setLineWidth(w);
    context_.setLineDash(0, dashes(b.left.style, w));
    // A stroke is centred on its path, so the path runs half a width inside the box and its radii
    // shrink as much. With a width of 4 and a radius of 10 the path has radius 8, and the stroke's
    // outer edge is back at 10.
    litehtml::border_radiuses inner = b.radius;
    litehtml::margins half;
    half.left = half.right = half.top = half.bottom = static_cast<int>(w / 2);
    inner -= half;
    context_.beginPath();
    addRoundedRect(context_, box.insetBy(w / 2, w / 2), inner);
    context_.strokePath();
    context_.restoreGState();
    return;
  }
  // Otherwise each side is its own trapezoid (or line, when dashed or dotted).
  struct Side {
    // A reference into the borders passed in, so a Side must not outlive the call.
    const litehtml::border& border;
    double width;
    // Outer points run clockwise round the box and inner points run back, so outer[0] faces
    // inner[1] and outer[1] faces inner[0]. The code below pairs them that way; a new side must
    // keep this order.
    ui::Point outer[2];
    ui::Point inner[2];
  };
  const double x0 = box.x(), y0 = box.y(), x1 = box.maxX(), y1 = box.maxY();
  const Side sides[] = {
      {b.top, t, {{x0, y0}, {x1, y0}}, {{x1 - r, y0 + t}, {x0 + l, y0 + t}}},
      {b.right, r, {{x1, y0}, {x1, y1}}, {{x1 - r, y1 - btm}, {x1 - r, y0 + t}}},
      {b.bottom, btm, {{x1, y1}, {x0, y1}}, {{x0 + l, y1 - btm}, {x1 - r, y1 - btm}}},
      {b.left, l, {{x0, y1}, {x0, y0}}, {{x0 + l, y0 + t}, {x0 + l, y1 - btm}}},
  };
  for (const Side& s : sides) {
    if (s.width <= 0) continue;
    auto pattern = dashes(s.border.style, s.width);
    // A pattern needs a stroked line, so these sides are not mitred at the corners. For a top side
    // 4 high and a left side 4 wide at the origin, the line starts at (2, 2), halfway between (0,
    // 0) and (4, 4).
    if (!pattern.empty()) {
      // Along the middle of the side.
      ui::Point a{(s.outer[0].x + s.inner[1].x) / 2, (s.outer[0].y + s.inner[1].y) / 2};
      ui::Point e{(s.outer[1].x + s.inner[0].x) / 2, (s.outer[1].y + s.inner[0].y) / 2};
      context_.setStrokeColor(rgba(s.border.color));
      context_.setLineWidth(s.width);
      context_.setLineDash(0, pattern);
      context_.beginPath();
      context_.moveTo(a.x, a.y);
      context_.addLineTo(e.x, e.y);
      context_.strokePath();
      continue;
    }
    context_.setFillColor(rgba(s.border.color));
    // Fraction 0 is the outer edge and 1 the inner. Both ends move along the corner diagonals, so
    // neighbouring sides meet in a mitre even when their widths differ.
    auto trapezoid = [&](double from, double to) {
      // The part of the side between two fractions of its width, outside in.
      auto at = [&](const ui::Point& o, const ui::Point& i, double f) {
        return ui::Point{o.x + (i.x - o.x) * f, o.y + (i.y - o.y) * f};
      };
      ui::Point p0 = at(s.outer[0], s.inner[1], from), p1 = at(s.outer[1], s.inner[0], from);
      ui::Point p2 = at(s.outer[1], s.inner[0], to), p3 = at(s.outer[0], s.inner[1], to);
      context_.beginPath();
      context_.moveTo(p0.x, p0.y);
      context_.addLineTo(p1.x, p1.y);
      context_.addLineTo(p2.x, p2.y);
      context_.addLineTo(p3.x, p3.y);
      context_.closePath();
      context_.fillPath();
    };
    // Two bands with a gap, each a third of the width: a border 9 wide gives 3, 3 and 3. Below 3
    // the thirds would be thinner than a pixel, so it is drawn as one solid band.
    if (s.border.style == litehtml::border_style_double && s.width >= 3) {
      trapezoid(0, 1.0 / 3);
      trapezoid(2.0 / 3, 1);
    } else {
      trapezoid(0, 1);
    }
  }
  context_.restoreGState();
}

void PagePainter::drawListMarker(const litehtml::list_marker& marker) {
  ui::Rect box = rectOf(marker.pos);
  // While the image is missing, the marker falls through to the shape or number of its type, so
  // the item does not go unmarked.
  if (!marker.image.empty() && resources_) {
    if (auto image = resources_->image(container_.absolute(marker.image.c_str(), marker.baseurl))) {
      context_.drawImage(*image, box);
      return;
    }
  }
  if (box.isEmpty()) return;
  const ui::Rgba c = rgba(marker.color);
  context_.saveGState();
  switch (marker.marker_type) {
    case litehtml::list_style_type_none: break;
    case litehtml::list_style_type_disc:
      context_.setFillColor(c);
      context_.fillEllipseInRect(box);
      break;
    case litehtml::list_style_type_circle:
      context_.setStrokeColor(c);
      context_.setLineWidth(1);
      // The inset of half the line width keeps the whole stroke inside the marker box.
      context_.strokeEllipseInRect(box.insetBy(0.5, 0.5));
      break;
    case litehtml::list_style_type_square:
      context_.setFillColor(c);
      context_.fillRect(box);
      break;
    default: {
      // Numbered kinds: the item's number and a full stop, ending where the marker box ends.
      const LayoutContainer::Font* f = container_.font(marker.font);
      // Breaking out, rather than returning, still reaches the restoreGState after the switch.
      if (!f || marker.index <= 0) break;
      std::string label = std::to_string(marker.index) + ".";
      // The width is needed to align the label at the right, so that "9." and "10." end at the
      // same place.
      double width = ui::TextMeasure::sizeWithFont(label, f->font).width;
      double top = box.maxY() - f->height + (f->height - f->ascent) / 2.0;
      context_.drawText(label, ui::Point{box.maxX() - width, std::round(top)}, f->font, c);
      break;
    }
  }
  context_.restoreGState();
}

void PagePainter::drawControl(const dom::Node& control, const char* shown, const LayoutContainer::Font& font,
                              const litehtml::web_color& color, const litehtml::position& content) {
  const ui::Rect box = rectOf(content);
  if (box.isEmpty()) return;
  ui::Rgba ink = rgba(color);
  const std::string type = text::toLowerAscii(text::trim(control.attribute("type")));
  std::string label;
  bool centred = false;
  context_.saveGState();
  // Long values are cut off at the content box, with 1 to spare on each side.
  context_.clipToRect(box.insetBy(-1, -1));
  if (control.hasTag("input")) {
    // The control's current value wins over the attribute, even when it is empty: value_or falls
    // back only when no value is set.
    const std::string value = control.controlState().value.value_or(control.attribute("value"));
    if (type == "checkbox" || type == "radio") {
      if (control.checkedness()) {
        context_.setFillColor(ink);
        context_.setStrokeColor(ink);
        if (type == "radio") {
          // A quarter off each side leaves a dot of half the box: 8 across in a box of 16.
          context_.fillEllipseInRect(box.insetBy(box.width() / 4, box.height() / 4));
        } else {
          context_.setLineWidth(std::max(1.5, box.width() / 7));
          context_.beginPath();
          // The tick's three points are fractions of the box, so it scales with the control, as
          // does its line width down to a minimum of 1.5.
          context_.moveTo(box.x() + box.width() * 0.18, box.y() + box.height() * 0.52);
          context_.addLineTo(box.x() + box.width() * 0.42, box.y() + box.height() * 0.76);
          context_.addLineTo(box.x() + box.width() * 0.84, box.y() + box.height() * 0.24);
          context_.strokePath();
        }
      }
      // The early returns in this method must restore the state themselves, or the clip set above
      // would stay on for the rest of the page.
      context_.restoreGState();
      return;
    }
    if (type == "button" || type == "submit" || type == "reset") {
      label = shown ? shown : "";
      // Hidden, file and image inputs match neither branch and keep an empty label, so no text is
      // drawn for them.
      centred = true;
    } else if (type != "hidden" && type != "file" && type != "image") {
      label = type == "password" ? std::string() : value;
      // One bullet for each UTF-16 unit, so a character outside the basic plane shows as two.
      if (type == "password")
        for (std::size_t i = 0, n = text::utf16Length(value); i < n; ++i) label += "\u2022";
      if (label.empty()) {
        label = control.attribute("placeholder");
        ink = ui::Rgba{0.46, 0.46, 0.46, 1};
      }
    }
  } else if (control.hasTag("textarea")) {
    std::string value = control.controlState().value.value_or(control.textContent());
    if (value.empty()) {
      value = control.attribute("placeholder");
      ink = ui::Rgba{0.46, 0.46, 0.46, 1};
    }
    // The only control text that wraps: it is laid out in the box from its top, while the one-line
    // labels below are centred vertically.
    context_.drawText(value, box, font.font, ink, ui::TextAlign::Left, ui::TextWrap::Word);
    context_.restoreGState();
    return;
  } else if (control.hasTag("select")) {
    label = text::trim(shown ? shown : "");
    // The drop-down arrow at the right end.
    const double s = std::min(box.height(), 8.0);
    const double ax = box.maxX() - s - 2, ay = box.midY() - s / 4;
    context_.setFillColor(ink);
    context_.beginPath();
    context_.moveTo(ax, ay);
    context_.addLineTo(ax + s, ay);
    context_.addLineTo(ax + s / 2, ay + s / 2);
    context_.closePath();
    context_.fillPath();
  }
  if (!label.empty()) {
    const double width = centred ? ui::TextMeasure::sizeWithFont(label, font.font).width : 0;
    const double x = centred ? box.midX() - width / 2 : box.x();
    const double y = box.y() + (box.height() - font.height) / 2;
    context_.drawText(label, ui::Point{std::round(x), std::round(y)}, font.font, ink);
  }
  context_.restoreGState();
}

void PagePainter::setClip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool validX,
                          bool validY) {
  // Far beyond page coordinates, so an axis that is not to be clipped is in effect unbounded.
  constexpr double kFar = 1e7;
  ui::Rect r = rectOf(pos);
  if (!validX) r = ui::Rect(-kFar, r.y(), 2 * kFar, r.height());
  if (!validY) r = ui::Rect(r.x(), -kFar, r.width(), 2 * kFar);
  context_.saveGState();
  ++clips_;
  context_.beginPath();
  // Corners are rounded only when both axes clip; otherwise they would belong to the stretched
  // rectangle, not to the box.
  if (validX && validY && hasRadius(radius)) addRoundedRect(context_, r, radius);
  else context_.addRect(r);
  context_.clip();
}

void PagePainter::deleteClip() {
  // A call without an open clip is ignored; restoring here would undo a state that the painter did
  // not save.
  if (clips_ <= 0) return;
  --clips_;
  context_.restoreGState();
}

}  // namespace platform::web
