/*
 * Turns drawing calls into cairo operations on a bitmap that the caller can read directly. The
 * transform, cairo clip and line settings live in cairo's own state, while colours, alpha, blend
 * mode, shadow and mask live in states_; the two stacks must be pushed and popped together. Paths,
 * images, gradients, text and finished layers are passed as a callback to paint(), which adds
 * shadow, mask and blend mode around it, while clearRect() goes straight to cairo. Transparency
 * layers collect drawing in a cairo group that is later handed to paint() as one picture.
 */
#include "platform/ui/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/graphics/ImageFilters.h"

namespace platform::ui {
namespace {

// SourceIn, SourceOut and DestinationIn map to operators that cairo does not bound by the shape:
// they also change the pixels outside it, as far as the clip reaches. Clear and Copy stay within
// the shape.
cairo_operator_t cairoOperator(GraphicsContext::BlendMode mode) {
  using B = GraphicsContext::BlendMode;
  switch (mode) {
    case B::Normal: return CAIRO_OPERATOR_OVER;
    case B::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case B::Screen: return CAIRO_OPERATOR_SCREEN;
    case B::Overlay: return CAIRO_OPERATOR_OVERLAY;
    case B::Clear: return CAIRO_OPERATOR_CLEAR;
    case B::Copy: return CAIRO_OPERATOR_SOURCE;
    case B::SourceIn: return CAIRO_OPERATOR_IN;
    case B::SourceOut: return CAIRO_OPERATOR_OUT;
    case B::SourceAtop: return CAIRO_OPERATOR_ATOP;
    case B::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case B::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case B::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
  }
  // Reached only by a value outside the enum, which then draws as Normal.
  return CAIRO_OPERATOR_OVER;
}

void setSource(cairo_t* cr, Rgba c, double alpha) {
  // The colour goes in unpremultiplied, as cairo multiplies by alpha itself. Colour alpha 0.5
  // under a state alpha of 0.5 gives 0.25.
  cairo_set_source_rgba(cr, c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0, 1.0));
}

// A cairo surface over a bitmap's pixels, seen at a scale.
cairo_surface_t* surfaceFor(const ImageData& data, double scale) {
  // The surface borrows the pixels and does not keep them alive, so the ImageData must outlive it.
  // The const is cast away because cairo takes a mutable pointer even for a surface that is only
  // read as a source.
  auto* pixels = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(data.pixels()));
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, data.width(), data.height(), data.stride());
  // With a device scale of 2, a drawing at (10, 10) lands on pixel (20, 20), and a 200 pixel wide
  // bitmap used as a source is 100 units wide. The caller destroys the returned surface.
  cairo_surface_set_device_scale(s, scale, scale);
  return s;
}

void roundedRectPath(cairo_t* cr, const Rect& r, double radius) {
  double x = r.x(), y = r.y(), w = r.width(), h = r.height();
  // A negative size is turned into the same rectangle with a positive one, since the corner
  // centres below are measured inwards from the edges.
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  // At most half the shorter side, so that opposite corners do not overlap: radius 30 on a 100 by
  // 40 rectangle becomes 20, and the short sides become half circles.
  radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
  if (radius <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // Drops the current point; otherwise the first arc would be joined by a line to whatever the
  // path held before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
  cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, const Rect& r) {
  double w = r.width(), h = r.height();
  // A zero scale would make the matrix singular and put the cairo context into an error state that
  // lasts.
  if (w == 0 || h == 0) return;
  cairo_save(cr);
  cairo_translate(cr, r.x() + w / 2, r.y() + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  // The path survives the restore because cairo's saved state does not include it. Undoing the
  // scale before anyone strokes keeps the line width even all round the ellipse.
  cairo_restore(cr);
}

// Copies the settings that shape a stroke from one cairo context to another.
void copyStrokeSettings(cairo_t* from, cairo_t* to) {
  cairo_matrix_t m;
  cairo_get_matrix(from, &m);
  cairo_set_matrix(to, &m);
  cairo_set_line_width(to, cairo_get_line_width(from));
  cairo_set_line_cap(to, cairo_get_line_cap(from));
  cairo_set_line_join(to, cairo_get_line_join(from));
  cairo_set_miter_limit(to, cairo_get_miter_limit(from));
  cairo_set_antialias(to, cairo_get_antialias(from));
  cairo_set_fill_rule(to, cairo_get_fill_rule(from));
  int count = cairo_get_dash_count(from);
  // Without dashes nothing is set, which relies on the target being a fresh context whose lines
  // are solid.
  if (count > 0) {
    std::vector<double> dashes(static_cast<size_t>(count));
    double offset = 0;
    cairo_get_dash(from, dashes.data(), &offset);
    cairo_set_dash(to, dashes.data(), count, offset);
  }
}

}  // namespace

GraphicsContext::GraphicsContext(std::shared_ptr<ImageData> data, double scale)
    : data_(std::move(data)), scale_(scale) {
  // Derived from whole pixels; createBitmap() replaces it with the size that was asked for.
  points_ = {data_->width() / scale_, data_->height() / scale_};
  surface_ = surfaceFor(*data_, scale_);
  cr_ = cairo_create(surface_);
  // The bottom state. state() takes the last element unchecked, so states_ must never become
  // empty.
  states_.emplace_back();
}

GraphicsContext::~GraphicsContext() {
  // Runs before the members are destroyed, so data_ still holds the pixels that the surface refers
  // to.
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

std::shared_ptr<GraphicsContext> GraphicsContext::createBitmap(Size points, double scale, bool opaque) {
  // Written as a negated comparison so that NaN fails it too and falls back to 1.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  if (!(points.width > 0) || !(points.height > 0) || !std::isfinite(points.width) || !std::isfinite(points.height))
    return nullptr;
  // Part of a pixel counts as a whole one, but rounding noise does not: 10.5 points at scale 1
  // take 11 pixels, while a product of 100.0000000001 stays at 100 instead of becoming 101.
  double w = std::ceil(points.width * scale - 1e-9), h = std::ceil(points.height * scale - 1e-9);
  // Compared as doubles, before the casts to int, which would be undefined for values out of
  // range.
  if (w > ImageData::kMaxDimension || h > ImageData::kMaxDimension) return nullptr;
  auto data = ImageData::create(static_cast<int>(w), static_cast<int>(h));
  if (!data) return nullptr;
  // Done before the surface exists, so cairo need not be told that the pixels changed behind its
  // back.
  if (opaque) data->fill({0, 0, 0, 255});
  auto context = std::shared_ptr<GraphicsContext>(new GraphicsContext(data, scale));
  // Keeps the fractional size: for 10.5 points at scale 1, size() reports 10.5 although the bitmap
  // is 11 pixels wide.
  context->points_ = points;
  return context;
}

std::shared_ptr<GraphicsContext> GraphicsContext::createOnData(std::shared_ptr<ImageData> data, double scale) {
  if (!data || data->width() <= 0 || data->height() <= 0) return nullptr;
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  return std::shared_ptr<GraphicsContext>(new GraphicsContext(std::move(data), scale));
}

// The pixels are read directly through data_, so whatever cairo may still hold back has to be
// written out first.
void GraphicsContext::flush() const { cairo_surface_flush(surface_); }

// ---- state

void GraphicsContext::saveGState() {
  cairo_save(cr_);
  // The copy shares the mask bitmap with the state below it. That works because clipToMask() puts
  // a new bitmap in place and does not edit the old one.
  states_.push_back(states_.back());
}

void GraphicsContext::restoreGState() {
  // Unbalanced restores are ignored, also those that would leave a transparency layer.
  if (states_.size() <= 1 || (!layers_.empty() && states_.size() <= layers_.back() + 1)) return;
  cairo_restore(cr_);
  states_.pop_back();
}

void GraphicsContext::translate(double tx, double ty) { cairo_translate(cr_, tx, ty); }
void GraphicsContext::scaleBy(double sx, double sy) {
  if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) return;  // cairo refuses a singular matrix
  cairo_scale(cr_, sx, sy);
}
void GraphicsContext::rotate(double angle) { cairo_rotate(cr_, angle); }

void GraphicsContext::concat(const AffineTransform& t) {
  double det = t.a * t.d - t.b * t.c;
  // A transform that cannot be inverted, or one with infinite or NaN terms, is ignored, leaving
  // the current matrix as it was.
  if (det == 0 || !std::isfinite(det)) return;
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  // The new transform applies to coordinates first and the existing one after it, so later calls
  // act in the already transformed space.
  cairo_transform(cr_, &m);
}

AffineTransform GraphicsContext::ctm() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // The pixel scale does not show up here, because it is set on the surface and not in cairo's
  // matrix.
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// Colours are kept here until painting because cairo has a single source, shared by fills and
// strokes.
void GraphicsContext::setFillColor(Rgba color) { state().fill = color; }
void GraphicsContext::setStrokeColor(Rgba color) { state().stroke = color; }
void GraphicsContext::setLineWidth(double width) { cairo_set_line_width(cr_, std::max(0.0, width)); }

void GraphicsContext::setLineCap(LineCap cap) {
  cairo_set_line_cap(cr_, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                          : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                   : CAIRO_LINE_CAP_BUTT);
}

void GraphicsContext::setLineJoin(LineJoin join) {
  cairo_set_line_join(cr_, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                           : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                     : CAIRO_LINE_JOIN_MITER);
}

void GraphicsContext::setMiterLimit(double limit) { cairo_set_miter_limit(cr_, limit); }

void GraphicsContext::setLineDash(double phase, const std::vector<double>& lengths) {
  // Cairo answers a negative length, or lengths that are all zero, with a lasting error on the
  // context. Such input, like {0, 0}, gives a solid line instead, and so does an empty list.
  bool usable = !lengths.empty() && std::all_of(lengths.begin(), lengths.end(), [](double v) { return v >= 0; }) &&
                std::any_of(lengths.begin(), lengths.end(), [](double v) { return v > 0; });
  if (!usable) {
    cairo_set_dash(cr_, nullptr, 0, 0);
    return;
  }
  cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void GraphicsContext::setAlpha(double alpha) { state().alpha = std::clamp(alpha, 0.0, 1.0); }
void GraphicsContext::setBlendMode(BlendMode mode) { state().blend = mode; }
void GraphicsContext::setShouldAntialias(bool on) {
  cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void GraphicsContext::setShadow(Size offset, double blur, Rgba color) {
  State& s = state();
  // A fully transparent colour switches the shadow off, which spares paint() the extra bitmap and
  // the blur.
  s.shadow = color.a > 0;
  s.shadowOffset = offset;
  s.shadowBlur = std::max(0.0, blur);
  s.shadowColor = color;
}

void GraphicsContext::clearShadow() { state().shadow = false; }

void GraphicsContext::beginTransparencyLayer() {
  // Records the depth before the layer's own state is pushed, so that state sits at layers_.back()
  // + 1. restoreGState() and endTransparencyLayer() both count on this.
  layers_.push_back(states_.size());
  cairo_save(cr_);
  cairo_push_group(cr_);
  State inner = state();
  // These four are applied to the finished group by the outer state; left on inside, they would
  // take effect twice. Colours carry over, as do the line settings in cairo's state.
  inner.alpha = 1;
  inner.shadow = false;
  inner.mask = nullptr;
  inner.blend = BlendMode::Normal;
  states_.push_back(inner);
}

void GraphicsContext::endTransparencyLayer() {
  if (layers_.empty()) return;
  // Saves left open inside the layer end with it.
  while (states_.size() > layers_.back() + 1) restoreGState();
  // Must come before the cairo_restore below, which undoes the cairo_save made just ahead of the
  // group.
  cairo_pattern_t* group = cairo_pop_group(cr_);
  states_.pop_back();
  cairo_restore(cr_);
  layers_.pop_back();
  // From here state() is the state in force at the begin, so paint() uses its shadow, mask and
  // blend mode.
  double alpha = state().alpha;
  paint([&](cairo_t* cr) {
    cairo_set_source(cr, group);
    cairo_paint_with_alpha(cr, alpha);
  });
  cairo_pattern_destroy(group);
}

// ---- path

void GraphicsContext::beginPath() { cairo_new_path(cr_); }
void GraphicsContext::moveTo(double x, double y) { cairo_move_to(cr_, x, y); }

void GraphicsContext::addLineTo(double x, double y) {
  if (cairo_has_current_point(cr_)) cairo_line_to(cr_, x, y);
  else cairo_move_to(cr_, x, y);
}

void GraphicsContext::addQuadCurveTo(double cpx, double cpy, double x, double y) {
  // With no start point there is no curve to draw, so the path just begins at the end point.
  if (!cairo_has_current_point(cr_)) {
    cairo_move_to(cr_, x, y);
    return;
  }
  double x0, y0;
  cairo_get_current_point(cr_, &x0, &y0);
  // The same curve as a cubic, with control points two thirds of the way from each end to the
  // quadratic one. From (0, 0) by (3, 3) to (6, 0) they are (2, 2) and (4, 2).
  cairo_curve_to(cr_, x0 + 2.0 / 3 * (cpx - x0), y0 + 2.0 / 3 * (cpy - y0), x + 2.0 / 3 * (cpx - x),
                 y + 2.0 / 3 * (cpy - y), x, y);
}

void GraphicsContext::addCurveTo(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y) {
  // Without a current point the curve starts at its first control point.
  if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, cp1x, cp1y);
  cairo_curve_to(cr_, cp1x, cp1y, cp2x, cp2y, x, y);
}

void GraphicsContext::addArc(double cx, double cy, double radius, double startAngle, double endAngle,
                             bool clockwise) {
  // Cairo moves the end angle by full turns until it lies in the direction of travel: clockwise
  // from 0 to -pi/2 ends at 3pi/2 and sweeps three quarters of the circle.
  if (radius < 0) return;
  // Clockwise on screen is cairo's increasing angle.
  if (clockwise) cairo_arc(cr_, cx, cy, radius, startAngle, endAngle);
  else cairo_arc_negative(cr_, cx, cy, radius, startAngle, endAngle);
}

void GraphicsContext::closePath() {
  if (cairo_has_current_point(cr_)) cairo_close_path(cr_);
}
void GraphicsContext::addRect(const Rect& r) { cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height()); }
void GraphicsContext::addEllipseInRect(const Rect& r) { ellipsePath(cr_, r); }
void GraphicsContext::addRoundedRect(const Rect& r, double radius) { roundedRectPath(cr_, r, radius); }

bool GraphicsContext::isPathEmpty() const {
  cairo_path_t* path = cairo_copy_path(cr_);
  bool empty = path->num_data == 0;
  cairo_path_destroy(path);
  return empty;
}

// ---- painting

void GraphicsContext::paint(const std::function<void(cairo_t*)>& op) {
  // This refers into states_, so an operation must not save or restore the graphics state. With a
  // shadow the operation runs twice, first on a separate context and then on cr_, so it must also
  // leave its inputs intact.
  const State& s = state();
  cairo_set_operator(cr_, cairoOperator(s.blend));
  // Shadow and shape are gathered in a group so that the mask cuts them together, once.
  if (s.mask) cairo_push_group(cr_);

  if (s.shadow) {
    // The shape alone, drawn into a bitmap of the whole context, blurred,
    // coloured and laid under the shape at the offset.
    auto shape = ImageData::create(data_->width(), data_->height());
    cairo_surface_t* shapeSurface = surfaceFor(*shape, scale_);
    cairo_t* t = cairo_create(shapeSurface);
    // Takes over the transform but no clip: the shadow comes from the whole shape, and the clip on
    // cr_ cuts it when it is laid down.
    copyStrokeSettings(cr_, t);
    op(t);
    cairo_destroy(t);
    cairo_surface_destroy(shapeSurface);
    // Only the part around the shape is blurred.
    int x0 = shape->width(), y0 = shape->height(), x1 = -1, y1 = -1;
    // Finds the bounds of the pixels with some alpha. If nothing was drawn, x1 stays at -1 and the
    // shadow is skipped.
    for (int y = 0; y < shape->height(); ++y) {
      const uint32_t* row = shape->row(y);
      for (int x = 0; x < shape->width(); ++x) {
        if (row[x] >> 24) {
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
      }
    }
    if (x1 >= 0) {
      // Sigma is half the blur, in pixels. A blur of 10 points at scale 2 gives sigma 10 and a pad
      // of 32, room for three sigmas, beyond which a Gaussian has all but faded.
      const double sigma = s.shadowBlur * scale_ / 2;
      const int pad = sigma > 0 ? static_cast<int>(std::ceil(sigma * 3)) + 2 : 0;
      auto region = ImageData::create(x1 - x0 + 1 + 2 * pad, y1 - y0 + 1 + 2 * pad);
      if (region) {
        // Places the shape inside an empty border of pad pixels for the blur to spread into.
        for (int y = y0; y <= y1; ++y) std::copy(shape->row(y) + x0, shape->row(y) + x1 + 1, region->row(y - y0 + pad) + pad);
        auto blurred = ImageFilters::gaussianBlur(*region, sigma);
        const Rgba& c = s.shadowColor;
        for (size_t i = 0, n = size_t(blurred->width()) * blurred->height(); i < n; ++i) {
          // Only the alpha of the blurred shape counts; its colours are replaced by the shadow's,
          // premultiplied. Coverage 128 with a shadow alpha of 0.5 gives alpha 64. A shape drawn
          // half transparent casts a weaker shadow.
          uint32_t coverage = blurred->pixels()[i] >> 24;
          double a = coverage / 255.0 * std::clamp(c.a, 0.0, 1.0);
          blurred->pixels()[i] = packArgb(static_cast<uint8_t>(std::lround(a * 255)),
                                          static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0, 1.0) * a * 255)),
                                          static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0, 1.0) * a * 255)),
                                          static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0, 1.0) * a * 255)));
        }
        cairo_surface_t* shadowSurface = surfaceFor(*blurred, scale_);
        cairo_save(cr_);
        // Keeps the offset in points whatever the transform is, since the pixel scale stays on the
        // surface.
        cairo_identity_matrix(cr_);
        // Turns the pixel position of the padded region back into points: x0 = 100 with pad 32 at
        // scale 2 puts its left edge at 34, plus the offset.
        cairo_set_source_surface(cr_, shadowSurface, s.shadowOffset.width + (x0 - pad) / scale_,
                                 s.shadowOffset.height + (y0 - pad) / scale_);
        cairo_paint(cr_);
        cairo_restore(cr_);
        cairo_surface_destroy(shadowSurface);
      }
    }
  }

  op(cr_);

  if (s.mask) {
    cairo_pop_group_to_source(cr_);
    cairo_surface_t* maskSurface = surfaceFor(*s.mask, scale_);
    cairo_save(cr_);
    // The group stays where it was drawn, because cairo fixes a source to the matrix in force when
    // it is set. The mask is in device pixels, so it needs the identity to line up.
    cairo_identity_matrix(cr_);
    cairo_set_operator(cr_, cairoOperator(s.blend));
    cairo_mask_surface(cr_, maskSurface, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(maskSurface);
  }
  // Code that draws through cairo() then finds the default operator and not the last blend mode.
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  flush();
}

void GraphicsContext::paintPath(bool fill, bool stroke, bool evenOdd) {
  // The path is taken out of the context because painting consumes it, while the operation may run
  // twice and needs the full path both times.
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  const State& s = state();
  Rgba fillColor = s.fill, strokeColor = s.stroke;
  double alpha = s.alpha;
  paint([&](cairo_t* cr) {
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (fill) {
      setSource(cr, fillColor, alpha);
      // Keeps the path for the stroke, which goes on top of the fill.
      if (stroke) cairo_fill_preserve(cr);
      else cairo_fill(cr);
    }
    if (stroke) {
      // Alpha is applied to fill and stroke separately, so below 1 the fill shows through the
      // inner half of the line. A transparency layer fades the two as one.
      setSource(cr, strokeColor, alpha);
      cairo_stroke(cr);
    }
  });
  cairo_path_destroy(path);
}

void GraphicsContext::fillPath(bool evenOdd) { paintPath(true, false, evenOdd); }
void GraphicsContext::strokePath() { paintPath(false, true, false); }
void GraphicsContext::fillAndStrokePath(bool evenOdd) { paintPath(true, true, evenOdd); }

void GraphicsContext::clip(bool evenOdd) {
  cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  // Cairo's clip can only shrink; the way back to a larger one is restoreGState() to a state saved
  // before.
  cairo_clip(cr_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void GraphicsContext::fillRect(const Rect& rect) {
  // The shape helpers use the current path, so a path the caller was building is lost.
  beginPath();
  addRect(rect);
  fillPath();
}

void GraphicsContext::strokeRect(const Rect& rect) {
  beginPath();
  addRect(rect);
  strokePath();
}

void GraphicsContext::clearRect(const Rect& rect) {
  // Does not go through paint(): the transform and cairo's clip apply, but not alpha, shadow or
  // blend mode.
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr_);
  cairo_restore(cr_);
  flush();
}

void GraphicsContext::fillEllipseInRect(const Rect& rect) {
  beginPath();
  addEllipseInRect(rect);
  fillPath();
}

void GraphicsContext::strokeEllipseInRect(const Rect& rect) {
  beginPath();
  addEllipseInRect(rect);
  strokePath();
}

void GraphicsContext::clipToRect(const Rect& rect) {
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_clip(cr_);
}

void GraphicsContext::clipToRoundedRect(const Rect& rect, double radius) {
  cairo_new_path(cr_);
  roundedRectPath(cr_, rect, radius);
  cairo_clip(cr_);
}

void GraphicsContext::clipToMask(const Rect& rect, const BitmapImage& mask) {
  if (!mask.hasBitmap()) return;
  auto drawn = ImageData::create(data_->width(), data_->height());
  cairo_surface_t* s = surfaceFor(*drawn, scale_);
  cairo_t* t = cairo_create(s);
  // With the context's transform the mask image lands where drawImage() would put it.
  copyStrokeSettings(cr_, t);
  drawImagePieces(t, mask, rect, 1);
  cairo_destroy(t);
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  const uint32_t* px = drawn->pixels();
  const size_t n = size_t(drawn->width()) * drawn->height();
  auto source = mask.data();
  // Judged on the image itself, since the drawn bitmap is transparent outside the rectangle even
  // for an opaque image.
  bool opaque = std::all_of(source->pixels(), source->pixels() + size_t(source->width()) * source->height(),
                            [](uint32_t w) { return (w >> 24) == 0xFF; });
  auto coverage = ImageData::create(drawn->width(), drawn->height());
  for (size_t i = 0; i < n; ++i) {
    uint32_t w = px[i];
    uint32_t a = w >> 24;
    if (opaque && a > 0) {
      // Weighted brightness: white gives 255, black 0 and pure green 182. The channels are
      // premultiplied, so a partly covered edge pixel is dimmed already. Pixels the image did not
      // touch keep alpha 0 and block drawing.
      double lum = 0.2126 * ((w >> 16) & 0xFF) + 0.7152 * ((w >> 8) & 0xFF) + 0.0722 * (w & 0xFF);
      a = static_cast<uint32_t>(std::lround(std::clamp(lum, 0.0, 255.0)));
    }
    coverage->pixels()[i] = a << 24;
  }
  State& st = state();
  if (st.mask) {
    for (size_t i = 0; i < n; ++i) {
      // Nested masks multiply, as both bitmaps have the context's pixel size and share the index.
      // Adding 127 rounds to nearest: 200 and 200 give 157, not 156.
      uint32_t a = ((st.mask->pixels()[i] >> 24) * (coverage->pixels()[i] >> 24) + 127) / 255;
      coverage->pixels()[i] = a << 24;
    }
  }
  st.mask = coverage;
}

Rect GraphicsContext::clipBoundingBox() const {
  double x1, y1, x2, y2;
  // Reports cairo's clip only; a mask set by clipToMask() does not narrow it.
  cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
  return Rect(x1, y1, x2 - x1, y2 - y1);
}

// ---- images

void GraphicsContext::drawImagePieces(cairo_t* cr, const BitmapImage& image, const Rect& rect, double alpha) {
  auto stored = image.data();
  if (!stored || rect.width() == 0 || rect.height() == 0) return;
  const Size points = image.size();
  // At its natural size a resizable image needs no stretching and is drawn in one piece like any
  // other.
  const bool resizable = image.isResizable() && (std::fabs(rect.width() - points.width) > 1e-9 ||
                                                 std::fabs(rect.height() - points.height) > 1e-9);

  // Draws the part `src` (displayed pixels) of the image into `dst` (user space).
  auto piece = [&](const ImageData& pixels, const AffineTransform& displayToStored, Rect src, Rect dst) {
    // A negative destination size is let through: it makes sx or sy negative, which mirrors the
    // picture.
    if (src.width() <= 0 || src.height() <= 0 || dst.width() == 0 || dst.height() == 0) return;
    cairo_surface_t* surface = surfaceFor(pixels, 1);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    // Pattern space is stored pixels; the matrix maps user space to it.
    const double sx = src.width() / dst.width(), sy = src.height() / dst.height();
    // user -> displayed pixels
    cairo_matrix_t toDisplay;
    // For 200 source pixels shown 100 units wide from x = 10, sx is 2 and the shift is -20, so x =
    // 10 maps to pixel 0 and x = 110 to pixel 200.
    cairo_matrix_init(&toDisplay, sx, 0, 0, sy, src.x() - dst.x() * sx, src.y() - dst.y() * sy);
    cairo_matrix_t toStored;
    cairo_matrix_init(&toStored, displayToStored.a, displayToStored.b, displayToStored.c, displayToStored.d,
                      displayToStored.tx, displayToStored.ty);
    cairo_matrix_t m;
    // Cairo applies the first matrix first: user space to displayed pixels, then those to stored
    // pixels.
    cairo_matrix_multiply(&m, &toDisplay, &toStored);
    cairo_pattern_set_matrix(pattern, &m);
    // Repeats the border pixels outwards, so that smoothing at the edge does not mix in
    // transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, dst.x(), dst.y(), dst.width(), dst.height());
    // Clipping and then painting lets one alpha apply to the whole picture, which a plain fill has
    // no parameter for.
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, std::clamp(alpha, 0.0, 1.0));
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
  };

  if (!resizable) {
    // The size as displayed: 400 by 300 stored pixels with a quarter-turn orientation give 300 by
    // 400.
    const double dw = orientationSwapsAxes(image.orientation()) ? stored->height() : stored->width();
    const double dh = orientationSwapsAxes(image.orientation()) ? stored->width() : stored->height();
    piece(*stored, displayToStoredTransform(image.orientation(), dw, dh), Rect(0, 0, dw, dh), rect);
    return;
  }

  // Nine pieces from the upright pixels: corners as they are, edges
  // stretched (or tiled) along one axis, the middle along both.
  auto upright = image.uprightData();
  if (!upright) return;
  const double scale = image.scale();
  const AffineTransform identity{};
  EdgeInsets caps = image.capInsets();
  double W = rect.width(), H = rect.height();
  double capW = caps.left + caps.right, capH = caps.top + caps.bottom;
  // Caps wider than the target shrink in proportion: 20 and 20 in a width of 30 give a factor of
  // 0.75, so each takes 15 and the middle gets nothing.
  double fx = capW > std::fabs(W) && capW > 0 ? std::fabs(W) / capW : 1;
  double fy = capH > std::fabs(H) && capH > 0 ? std::fabs(H) / capH : 1;
  double L = caps.left * fx, R = caps.right * fx, T = caps.top * fy, B = caps.bottom * fy;
  // Source edges use the full caps and destination edges the shrunken ones, so caps that do not
  // fit are squeezed and not cut off.
  double xs[4] = {0, caps.left, points.width - caps.right, points.width};
  double ys[4] = {0, caps.top, points.height - caps.bottom, points.height};
  double xd[4] = {rect.x(), rect.x() + L, rect.x() + W - R, rect.x() + W};
  double yd[4] = {rect.y(), rect.y() + T, rect.y() + H - B, rect.y() + H};
  bool tile = image.resizingMode() == BitmapImage::ResizingMode::Tile;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Rect src(xs[col] * scale, ys[row] * scale, (xs[col + 1] - xs[col]) * scale, (ys[row + 1] - ys[row]) * scale);
      Rect dst(xd[col], yd[row], xd[col + 1] - xd[col], yd[row + 1] - yd[row]);
      // False only for the four corners, which are never tiled.
      bool stretched = row == 1 || col == 1;
      if (src.width() <= 0 || src.height() <= 0) continue;
      // Each piece samples only its own pixels, so a stretched middle does
      // not blend with the caps beside it.
      auto part = upright->cropped(static_cast<int>(std::lround(src.x())), static_cast<int>(std::lround(src.y())),
                                   std::max(1, static_cast<int>(std::lround(src.width()))),
                                   std::max(1, static_cast<int>(std::lround(src.height()))));
      if (!part) continue;
      if (!(tile && stretched)) {
        piece(*part, identity, Rect(0, 0, part->width(), part->height()), dst);
        continue;
      }
      // Tiles repeat the part at its own size from the piece's corner; edges
      // tile along their length and stretch across it.
      double sx = col == 1 ? scale : part->width() / dst.width();
      double sy = row == 1 ? scale : part->height() / dst.height();
      cairo_surface_t* surface = surfaceFor(*part, 1);
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
      cairo_matrix_t m;
      cairo_matrix_init(&m, sx, 0, 0, sy, -dst.x() * sx, -dst.y() * sy);
      cairo_pattern_set_matrix(pattern, &m);
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
      cairo_save(cr);
      cairo_new_path(cr);
      cairo_rectangle(cr, dst.x(), dst.y(), dst.width(), dst.height());
      cairo_clip(cr);
      cairo_set_source(cr, pattern);
      cairo_paint_with_alpha(cr, std::clamp(alpha, 0.0, 1.0));
      cairo_restore(cr);
      cairo_pattern_destroy(pattern);
      cairo_surface_destroy(surface);
    }
  }
}

void GraphicsContext::drawImage(const BitmapImage& image, const Rect& rect, double alpha) {
  if (!image.hasBitmap()) return;
  // The two alphas multiply, and drawImagePieces() limits the product to 0..1.
  double a = alpha * state().alpha;
  paint([&](cairo_t* cr) { drawImagePieces(cr, image, rect, a); });
}

void GraphicsContext::drawImageAtPoint(const BitmapImage& image, Point point, double alpha) {
  Size s = image.size();
  drawImage(image, Rect(point.x, point.y, s.width, s.height), alpha);
}

// ---- gradients

void GraphicsContext::drawLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops,
                                         bool extendStart, bool extendEnd) {
  if (stops.empty()) return;
  double alpha = state().alpha;
  paint([&](cairo_t* cr) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (const auto& stop : stops)
      cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stop.location, 0.0, 1.0), stop.color.r, stop.color.g,
                                        stop.color.b, std::clamp(stop.color.a * alpha, 0.0, 1.0));
    // Neither end extended leaves everything outside the two ends unpainted. One end alone has no
    // extend mode in cairo and is handled below with a clip.
    cairo_pattern_set_extend(pattern, extendStart && extendEnd ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cr);
    if (extendStart != extendEnd) {
      // One side extended: limit the paint to the half-plane beyond the other end.
      double dx = end.x - start.x, dy = end.y - start.y;
      double len = std::hypot(dx, dy);
      // Start and end on the same point give no direction to cut along.
      if (len > 0) {
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        // Vectors a million units long across and along the gradient, standing in for infinity.
        // From (0, 0) to (100, 0) with only the start extended, the clip covers x from 100 - 1e6
        // to 100.
        double nx = -dy / len * 1e6, ny = dx / len * 1e6;
        double ux = dx / len * 1e6, uy = dy / len * 1e6;
        Point a = extendStart ? Point{end.x - ux, end.y - uy} : start;
        Point b = extendStart ? end : Point{start.x + ux, start.y + uy};
        cairo_new_path(cr);
        cairo_move_to(cr, a.x + nx, a.y + ny);
        cairo_line_to(cr, b.x + nx, b.y + ny);
        cairo_line_to(cr, b.x - nx, b.y - ny);
        cairo_line_to(cr, a.x - nx, a.y - ny);
        cairo_close_path(cr);
        cairo_clip(cr);
      }
    }
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
  });
}

// ---- text

void GraphicsContext::drawText(const TextFrame& frame, const Rect& rect, TextAlign align, Rgba color) {
  Rgba c = color;
  c.a *= state().alpha;
  paint([&](cairo_t* cr) { drawTextFrame(cr, frame, rect, align, c); });
}

void GraphicsContext::drawText(const std::string& text, Point point, const TextFont& font, Rgba color) {
  // Default options set no limits here, and the rectangle is the frame's own size, so the text
  // starts exactly at the point.
  TextFrame frame = TextMeasure::layout(text, font, {});
  drawText(frame, Rect(point.x, point.y, frame.size.width, frame.size.height), TextAlign::Left, color);
}

void GraphicsContext::drawText(const std::string& text, const Rect& rect, const TextFont& font, Rgba color,
                               TextAlign align, TextWrap wrap) {
  TextLayoutOptions options;
  options.maxWidth = rect.width();
  options.maxHeight = rect.height();
  options.wrap = wrap;
  TextFrame frame = TextMeasure::layout(text, font, options);
  drawText(frame, rect, align, color);
}

// ---- pixels

Pixel GraphicsContext::pixelAt(int x, int y) const {
  // Drawing done through cairo() does not pass paint() and its flush.
  flush();
  return data_->pixel(x, y);
}

Pixel GraphicsContext::colorAtPoint(Point point) const {
  // Floor and not a plain cast, which rounds towards zero: -0.3 at scale 1 must give pixel -1,
  // outside the bitmap, and not pixel 0.
  return pixelAt(static_cast<int>(std::floor(point.x * scale_)), static_cast<int>(std::floor(point.y * scale_)));
}

std::shared_ptr<BitmapImage> GraphicsContext::makeImage() const {
  flush();
  // A copy of the pixels, so later drawing in this context does not change the image.
  auto image = BitmapImage::imageWithData(data_->copy(), scale_);
  return image;
}

}  // namespace platform::ui
