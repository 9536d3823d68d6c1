/*
 * Turns a layer tree into pixels and stores the result as PNG files. The entry points lay views
 * out, make a bitmap context and hand the root layer to a LayerDrawer, which recurses from
 * drawTree (placement) to drawComposited (opacity, mask, shadow) to drawBody (the layer's own
 * picture) and back to drawTree for each sublayer. Structure such as sublayers, masks and delegate
 * views is read from the model, while drawn values come through a Look of the presentation. The
 * screens folder and the registered painters are the shared state, guarded by one mutex in
 * renderState.
 */
#include "platform/ui/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/render/BuiltinPainters.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/PlaneProjection.h"

namespace platform::ui::render {
namespace fs = std::filesystem;
namespace {

// ---- settings and the painter registry

struct RenderState {
  // Guards both fields below; code that reads or changes them takes it first.
  std::mutex mutex;
  // Empty means no folder was set, and screensFolder() then answers with the default under the
  // sandbox home.
  std::string screensFolder;
  // In order of registration; paintView walks it from the back, so the newest painter is asked
  // first.
  std::vector<ViewPainter> painters;
};

// Makes the state on first use and never deletes it, so the pointer captured by the callback below
// stays valid for the whole process. The callback empties the settings but keeps the object, since
// callers hold references to it.
RenderState& renderState() {
  static RenderState* s = [] {
    auto* st = new RenderState();
    ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->screensFolder.clear();
      st->painters.clear();
    });
    return st;
  }();
  return *s;
}

// Turns a requested scale into a usable one: 0, negative, NaN and infinite values fall back to the
// main screen's scale, and to 1 if that is not positive either. A request of 2 is kept as it is.
double effectiveScale(double scale) {
  if (scale > 0 && std::isfinite(scale)) return scale;
  double s = Screen::mainScreen().scale();
  return s > 0 ? s : 1;
}

// ---- presentation values
//
// The tree drawn is always the model's; each layer's own values are read from
// its presentation, which holds the values of animations in flight at the run
// loop's current time.

// The values to draw a layer with, and a class-specific view of them.
struct Look {
  // Owns the presentation, when there is one, for as long as the raw pointer below is used.
  // Without it the presentation could be destroyed in the middle of drawing.
  std::shared_ptr<const Layer> keep;
  // Points into `keep`, or at the model when there is no presentation; in that case the caller
  // keeps the model alive.
  const Layer* layer;
  // Prefers the presentation, so animated class-specific values are seen, and falls back to the
  // model if the presentation is not a T. The result is null when neither is one, which is how
  // drawBody tells gradient and shape layers from plain ones.
  template <class T>
  const T* as(const Layer& model) const {
    if (const T* p = dynamic_cast<const T*>(layer)) return p;
    return dynamic_cast<const T*>(&model);
  }
};

// Starts out pointing at the model and switches to the presentation only if one exists, so `layer`
// is never null.
Look lookOf(const Layer& model) {
  Look look{model.presentationLayer(), &model};
  if (look.keep) look.layer = look.keep.get();
  return look;
}

// ---- small helpers

bool isInvertible(const AffineTransform& t) {
  // The determinant is the factor by which areas grow. A scale of 0 along one axis makes it 0: the
  // layer has collapsed to a line, and drawDevicePixels could not invert such a transform.
  double det = t.a * t.d - t.b * t.c;
  return std::isfinite(det) && std::fabs(det) > 1e-12;
}

Rect localBounds(const Layer& l) { return l.bounds(); }

// Appends to the context's current path without starting or painting one, so callers call
// beginPath first and then fill or stroke.
void addBezierPath(GraphicsContext& ctx, const BezierPath& path) {
  for (const auto& e : path.elements()) {
    switch (e.type) {
      case BezierPath::ElementType::MoveTo: ctx.moveTo(e.points[0].x, e.points[0].y); break;
      case BezierPath::ElementType::LineTo: ctx.addLineTo(e.points[0].x, e.points[0].y); break;
      case BezierPath::ElementType::QuadCurveTo:
        ctx.addQuadCurveTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y);
        break;
      case BezierPath::ElementType::CurveTo:
        ctx.addCurveTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
        break;
      case BezierPath::ElementType::Close: ctx.closePath(); break;
    }
  }
}

// The part of a path's outline between two fractions of its length.
void addPartialOutline(GraphicsContext& ctx, const BezierPath& path, double start, double end) {
  // Curves become short straight pieces first, because the length along a straight piece can be
  // divided in proportion.
  auto polylines = path.flattened(0.05);
  double total = 0;
  for (const auto& line : polylines)
    for (size_t i = 1; i < line.size(); ++i) total += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
  // A path of no length has no fractions to cut at, and the divisions by length below need a
  // positive one.
  if (total <= 0) return;
  const double from = start * total, to = end * total;
  // The distance travelled so far, carried across subpaths: the fractions are of the whole path,
  // not of each subpath.
  double at = 0;
  for (const auto& line : polylines) {
    // True while the pen already stands at the start of the next piece. Pieces are then joined
    // rather than begun anew, which keeps line joins at the corners.
    bool drawing = false;
    for (size_t i = 1; i < line.size(); ++i) {
      Point a = line[i - 1], b = line[i];
      double len = std::hypot(b.x - a.x, b.y - a.y);
      double s0 = at, s1 = at + len;
      at = s1;
      if (len <= 0 || s1 < from || s0 > to) {
        drawing = false;
        continue;
      }
      // The cut points within this piece, as fractions of it. For two pieces of length 10 with
      // start 0.25 and end 0.75, `from` is 5 and `to` is 15: the first piece is drawn from 0.5 to
      // 1 and the second from 0 to 0.5, with a single moveTo.
      double t0 = std::clamp((from - s0) / len, 0.0, 1.0), t1 = std::clamp((to - s0) / len, 0.0, 1.0);
      Point p0{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
      Point p1{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
      if (!drawing) ctx.moveTo(p0.x, p0.y);
      ctx.addLineTo(p1.x, p1.y);
      // Only a piece drawn to its very end leads on into the next one.
      drawing = t1 >= 1.0;
    }
  }
}

GraphicsContext::LineCap capFor(ShapeLayer::LineCap c) {
  switch (c) {
    case ShapeLayer::LineCap::Round: return GraphicsContext::LineCap::Round;
    case ShapeLayer::LineCap::Square: return GraphicsContext::LineCap::Square;
    case ShapeLayer::LineCap::Butt: break;
  }
  return GraphicsContext::LineCap::Butt;
}

GraphicsContext::LineJoin joinFor(ShapeLayer::LineJoin j) {
  switch (j) {
    case ShapeLayer::LineJoin::Round: return GraphicsContext::LineJoin::Round;
    case ShapeLayer::LineJoin::Bevel: return GraphicsContext::LineJoin::Bevel;
    case ShapeLayer::LineJoin::Miter: break;
  }
  return GraphicsContext::LineJoin::Miter;
}

// A transparent context of the same pixels and user space as `ctx`.
std::shared_ptr<GraphicsContext> offscreenLike(const GraphicsContext& ctx) {
  auto data = ImageData::create(ctx.pixelWidth(), ctx.pixelHeight());
  if (!data) return nullptr;
  auto off = GraphicsContext::createOnData(std::move(data), ctx.scale());
  // Taking over the transform makes the same drawing calls land on the same pixels as in `ctx`.
  // The masking and shadow steps rely on this when they combine pictures pixel by pixel.
  if (off) off->concat(ctx.ctm());
  return off;
}

// Draws a bitmap of the context's own pixels at a point offset (in points of
// the context, not turned by its transform).
void drawDevicePixels(GraphicsContext& ctx, std::shared_ptr<const ImageData> pixels, Point origin, double alpha) {
  auto image = BitmapImage::imageWithData(std::move(pixels), ctx.scale());
  if (!image) return;
  AffineTransform ctm = ctx.ctm();
  ctx.saveGState();
  // Cancels the current transform, so that `origin` counts in plain points from the bitmap's
  // corner. The pixels were already drawn through the transform and must not go through it twice.
  ctx.concat(ctm.invert());
  Size s = image->size();
  ctx.drawImage(*image, Rect(origin.x, origin.y, s.width, s.height), alpha);
  ctx.restoreGState();
}

// One pass of a running box mean of `radius` over a line of samples
// (outside the line counts as nothing).
void boxPass(const float* in, float* out, int n, int stride, int radius) {
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  float sum = 0;
  for (int i = 0; i <= radius && i < n; ++i) sum += in[i * stride];
  for (int i = 0; i < n; ++i) {
    out[i * stride] = sum * norm;
    // Moves the window on by one for the next sample: the one entering on the right is added and
    // the one leaving on the left dropped, each only if it lies in the line.
    int add = i + radius + 1, drop = i - radius;
    if (add < n) sum += in[add * stride];
    if (drop >= 0) sum -= in[drop * stride];
  }
}

// Three box passes each way: close to a Gaussian of `sigma`, in linear time.
void blurCoverage(std::vector<float>& a, int w, int h, double sigma) {
  const int passes = 3;
  // The box width whose three passes would have the Gaussian's variance. It is seldom an odd whole
  // number, so the two odd widths around it are mixed: `m` passes use the lower and the others the
  // upper. For sigma 2 the ideal is about 4.12, the widths are 3 and 5 and m rounds from 1.5 to 2,
  // giving radii 1, 1 and 2.
  double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  lower = std::max(lower, 1);
  const int upper = lower + 2;
  const double m = std::round((12 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
                              (-4.0 * lower - 4));
  std::vector<float> tmp(a.size());
  for (int p = 0; p < passes; ++p) {
    int radius = ((p < m ? lower : upper) - 1) / 2;
    // A box of width 1 changes nothing, so the pass is skipped and `a` stays as it is.
    if (radius <= 0) continue;
    // Rows go from `a` to `tmp` and columns back from `tmp` to `a`, so after each pass the result
    // is in `a` again.
    for (int y = 0; y < h; ++y) boxPass(&a[static_cast<size_t>(y) * w], &tmp[static_cast<size_t>(y) * w], w, 1, radius);
    for (int x = 0; x < w; ++x) boxPass(&tmp[x], &a[x], h, w, radius);
  }
}

// A blurred, coloured copy of a picture's coverage under it, at an offset.
void drawShadowOf(GraphicsContext& ctx, const ImageData& shape, Size offset, double radius, Rgba color) {
  // Finds the smallest rectangle holding any pixel with alpha, so that only this part is blurred.
  // The starting values are inside out, and an x1 still at -1 means an empty picture with no
  // shadow to draw.
  int x0 = shape.width(), y0 = shape.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < shape.height(); ++y) {
    const uint32_t* row = shape.row(y);
    for (int x = 0; x < shape.width(); ++x)
      if (row[x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  if (x1 < 0) return;
  const double scale = ctx.scale();
  // The radius is in points and the blur in pixels, with sigma taken as half the radius: radius 4
  // at scale 2 gives sigma 4.
  const double sigma = std::max(0.0, radius) * scale / 2;
  // Room around the shape for the blur to spread into; without it the soft edge would be cut off
  // at the rectangle. Sigma 4 gives 14 pixels on each side, and a hard shadow needs none.
  const int pad = sigma > 0 ? static_cast<int>(std::ceil(sigma * 3)) + 2 : 0;
  const int w = x1 - x0 + 1 + 2 * pad, h = y1 - y0 + 1 + 2 * pad;
  if (!ImageData::sizeAllowed(w, h)) return;
  std::vector<float> coverage(static_cast<size_t>(w) * h, 0.0f);
  for (int y = y0; y <= y1; ++y) {
    const uint32_t* row = shape.row(y);
    // Row and column are both shifted by `pad`, which puts the shape in the middle of the padded
    // buffer.
    float* out = &coverage[static_cast<size_t>(y - y0 + pad) * w + pad];
    for (int x = x0; x <= x1; ++x) out[x - x0] = static_cast<float>(row[x] >> 24);
  }
  if (sigma > 0) blurCoverage(coverage, w, h, sigma);
  auto shadow = ImageData::create(w, h);
  if (!shadow) return;
  const double ca = std::clamp(color.a, 0.0, 1.0);
  for (size_t i = 0, n = coverage.size(); i < n; ++i) {
    double a = std::clamp(coverage[i] / 255.0, 0.0, 1.0) * ca;
    if (a <= 0) continue;
    // Pixels hold premultiplied colour, so each channel is multiplied by the final alpha as well.
    auto c8 = [a](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)); };
    shadow->pixels()[i] = packArgb(static_cast<uint8_t>(std::lround(a * 255)), c8(color.r), c8(color.g), c8(color.b));
  }
  // The buffer's corner lies `pad` pixels up and left of the shape's, so the pixel position is
  // converted to points before the offset is added.
  drawDevicePixels(ctx, shadow, Point{offset.width + (x0 - pad) / scale, offset.height + (y0 - pad) / scale}, 1);
}

// Multiplies a picture by a mask's coverage, pixel by pixel.
void applyMask(ImageData& picture, const ImageData& mask) {
  const size_t n = size_t(picture.width()) * picture.height();
  // Pixels are paired by index. drawComposited makes both pictures with offscreenLike from the
  // same context, so their sizes agree there.
  if (size_t(mask.width()) * mask.height() != n) return;
  for (size_t i = 0; i < n; ++i) {
    uint32_t m = mask.pixels()[i] >> 24;
    if (m == 255) continue;
    uint32_t w = picture.pixels()[i];
    // Adding 127 before dividing rounds to the nearest value: 255 under a mask of 128 gives 128.
    // All four channels are scaled, because the colours are premultiplied and must shrink along
    // with alpha.
    auto ch = [m](uint32_t v) { return static_cast<uint8_t>((v * m + 127) / 255); };
    picture.pixels()[i] = packArgb(ch(w >> 24), ch((w >> 16) & 0xFF), ch((w >> 8) & 0xFF), ch(w & 0xFF));
  }
}

// A template image's shape in one colour.
std::shared_ptr<BitmapImage> tinted(const BitmapImage& image, const Color& tint) {
  auto upright = image.uprightData();
  if (!upright) return nullptr;
  // Works on a copy, so the source image's own pixels stay as they were.
  auto out = upright->copy();
  for (size_t i = 0, n = size_t(out->width()) * out->height(); i < n; ++i) {
    // Only the alpha of the source counts and its colours are discarded. A pixel of alpha 128
    // under a tint of alpha 0.5 comes out with alpha 64.
    double a = (out->pixels()[i] >> 24) / 255.0 * std::clamp(tint.a, 0.0, 1.0);
    auto c8 = [a](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)); };
    out->pixels()[i] = packArgb(static_cast<uint8_t>(std::lround(a * 255)), c8(tint.r), c8(tint.g), c8(tint.b));
  }
  auto result = BitmapImage::imageWithData(std::move(out), image.scale());
  // The new bitmap knows nothing of the source's stretching, so cap insets and resizing mode are
  // put back.
  if (result && image.isResizable()) result = result->resizableImageWithCapInsets(image.capInsets(), image.resizingMode());
  return result;
}

// A template image draws its shape in the tint colour; so do the images of
// system buttons unless they ask for their own colours.
bool drawsAsTemplate(const Layer& model, const Image& image) {
  if (image.renderingMode() == Image::RenderingMode::AlwaysTemplate) return true;
  if (image.renderingMode() == Image::RenderingMode::AlwaysOriginal) return false;
  const View* view = model.delegateView();
  if (!view) return false;
  auto button = std::dynamic_pointer_cast<Button>(view->superview());
  // The button's own image view (the other image view it makes is the background's).
  return button && button->buttonType() != ButtonType::Custom && dynamic_cast<const ImageView*>(view) &&
         button->backgroundImageView().get() != view;
}

// ---- drawing a layer

class LayerDrawer {
 public:
  explicit LayerDrawer(GraphicsContext& ctx) : ctx_(ctx) {}

  // The context is in the superlayer's coordinates.
  void drawTree(const Layer& model) { drawTree(model, lookOf(model), Transform3D::identity(), Point{0, 0}); }

  // The superlayer's sublayer transform applies about `center`, its anchor
  // point in its bounds. A layer whose whole transform maps its plane
  // affinely is drawn through the context's transform; any other (a turn
  // under perspective) is drawn flat and projected (PlaneProjection).
  void drawTree(const Layer& model, const Look& look, const Transform3D& sublayerTransform, Point center) {
    const Layer& l = *look.layer;
    // Written as a negated comparison so that an opacity of NaN is skipped too. Returning here
    // leaves out the whole subtree.
    if (l.isHidden() || !(l.opacity() > 0)) return;
    Rect b = l.bounds();
    Point a = l.anchorPoint();
    // Moves the anchor point to the origin, applies the layer's transform there and then moves it
    // to `position`, so turns and scales happen about the anchor. For bounds of 100 by 50, anchor
    // (0.5, 0.5) and position (200, 100), the top left corner goes to (-50, -25) and ends at (150,
    // 75).
    Transform3D t = Transform3D::makeTranslation(-b.x() - a.x * b.width(), -b.y() - a.y * b.height(), -l.anchorPointZ())
                        .concat(l.transform())
                        .concat(Transform3D::makeTranslation(l.position().x, l.position().y, l.zPosition()));
    if (!sublayerTransform.isIdentity())
      t = t.concat(Transform3D::makeTranslation(-center.x, -center.y, 0))
              .concat(sublayerTransform)
              .concat(Transform3D::makeTranslation(center.x, center.y, 0));
    if (!PlaneProjection::isAffineOnPlane(t)) {
      drawProjected(model, look, t);
      return;
    }
    AffineTransform flat = PlaneProjection::planeAffine(t);
    // A layer squashed to a line or a point has nothing to show.
    if (!isInvertible(flat)) return;
    ctx_.saveGState();
    if (!flat.isIdentity()) ctx_.concat(flat);
    drawComposited(model, look);
    ctx_.restoreGState();
  }

  // The layer's picture drawn flat at the context's scale, then projected.
  void drawProjected(const Layer& model, const Look& look, const Transform3D& toUser) {
    // The bitmap covers the bounds alone, and the translation below puts their origin at its
    // corner. drawComposited is called rather than drawTree, because the layer's placement is
    // already part of `toUser`.
    const Rect b = look.layer->bounds();
    if (!(b.width() > 0) || !(b.height() > 0)) return;
    auto flat = GraphicsContext::createBitmap(b.size, ctx_.scale());
    if (!flat) return;
    flat->translate(-b.x(), -b.y());
    LayerDrawer(*flat).drawComposited(model, look);
    PlaneProjection::draw(ctx_, *flat->data(), b, toUser);
  }

  // The context is in the layer's own bounds coordinates.
  void drawComposited(const Layer& model, const Look& look) {
    const Layer& l = *look.layer;
    const double opacity = std::clamp(l.opacity(), 0.0, 1.0);
    const auto shadowColor = l.shadowColor();
    // A layer that masks to its bounds has no shadow, since the shadow would fall outside them.
    const bool shadow = !l.masksToBounds() && l.shadowOpacity() > 0 && shadowColor && shadowColor->a > 0;
    const auto mask = model.mask();
    if (!shadow && !mask) {
      if (opacity >= 1) {
        drawBody(model, look);
        return;
      }
      // Opacity applies to the finished group and not to each part. Two overlapping opaque
      // sublayers at opacity 0.5 would otherwise cover 0.75 where they overlap and let one show
      // through the other.
      ctx_.saveGState();
      ctx_.setAlpha(opacity);
      ctx_.beginTransparencyLayer();
      drawBody(model, look);
      ctx_.endTransparencyLayer();
      ctx_.restoreGState();
      return;
    }
    // The picture is drawn apart, masked, its shadow laid down, then the picture itself.
    auto picture = offscreenLike(ctx_);
    if (!picture) return;
    {
      LayerDrawer inner(*picture);
      inner.drawBody(model, look);
    }
    if (mask) {
      auto maskContext = offscreenLike(ctx_);
      if (!maskContext) return;
      // The mask goes through drawTree like a sublayer, so its position and transform apply in
      // this layer's coordinates. A hidden mask draws nothing, which leaves nothing of the
      // picture.
      LayerDrawer(*maskContext).drawTree(*mask);
      applyMask(*picture->data(), *maskContext->data());
    }
    if (shadow) {
      Rgba color = rgbaFor(*shadowColor);
      // The picture is still at full opacity here, so the layer's opacity has to be brought into
      // the shadow separately: shadow opacity 0.5 on a layer of opacity 0.5 gives a factor of
      // 0.25.
      color.a *= std::clamp(l.shadowOpacity(), 0.0, 1.0) * opacity;
      if (const auto& path = l.shadowPath()) {
        auto shape = offscreenLike(ctx_);
        if (shape) {
          // Only the alpha of this shape is used, so any opaque colour would do.
          shape->setFillColor(Rgba::black());
          shape->beginPath();
          addBezierPath(*shape, *path);
          shape->fillPath(path->usesEvenOddFillRule);
          drawShadowOf(ctx_, *shape->data(), l.shadowOffset(), l.shadowRadius(), color);
        }
      } else {
        drawShadowOf(ctx_, *picture->data(), l.shadowOffset(), l.shadowRadius(), color);
      }
    }
    // Comes after the shadow so that the picture covers it, and applies the layer's opacity once
    // to the whole.
    drawDevicePixels(ctx_, picture->data(), Point{0, 0}, opacity);
  }

  void drawBody(const Layer& model, const Look& look) {
    const Layer& l = *look.layer;
    const Rect b = localBounds(l);
    // Corners cannot be larger than half the shorter side: a radius of 30 on bounds of 100 by 20
    // becomes 10.
    const double radius = std::clamp(l.cornerRadius(), 0.0, std::min(b.width(), b.height()) / 2);

    if (auto bg = l.backgroundColor(); bg && bg->a > 0) {
      ctx_.setFillColor(rgbaFor(*bg));
      ctx_.beginPath();
      ctx_.addRoundedRect(b, radius);
      ctx_.fillPath();
    }

    // The clip holds for contents, class drawing and sublayers, and is lifted before the border,
    // whose rounded edge is drawn on its own path.
    ctx_.saveGState();
    if (l.masksToBounds()) ctx_.clipToRoundedRect(b, radius);

    drawContents(model, l, b);
    if (const auto* gradient = look.as<GradientLayer>(model)) drawGradient(*gradient, b, radius);
    if (const auto* shape = look.as<ShapeLayer>(model)) drawShape(*shape);
    if (const View* view = model.delegateView()) paintView(*view, ctx_);

    // Sublayers, back to front by z position (equal ones in order).
    struct Sub {
      std::shared_ptr<Layer> model;
      Look look;
    };
    std::vector<Sub> subs;
    // Each look is taken once, so sorting and drawing use the same presentation values. A z
    // position in the middle of an animation therefore decides the order.
    for (const auto& s : model.sublayers()) subs.push_back({s, lookOf(*s)});
    // Stability keeps equal z positions in sublayer order: z values 0, 5, 0 are drawn first,
    // third, second.
    std::stable_sort(subs.begin(), subs.end(),
                     [](const Sub& x, const Sub& y) { return x.look.layer->zPosition() < y.look.layer->zPosition(); });
    if (!subs.empty()) {
      const Transform3D st = l.sublayerTransform();
      Point a = l.anchorPoint();
      Point c{b.x() + a.x * b.width(), b.y() + a.y * b.height()};
      for (const auto& s : subs) drawTree(*s.model, s.look, st, c);
    }
    ctx_.restoreGState();

    // The border lies inside the bounds, over everything.
    if (auto bc = l.borderColor(); bc && bc->a > 0 && l.borderWidth() > 0) {
      double w = std::min(l.borderWidth(), std::min(b.width(), b.height()) / 2);
      ctx_.setStrokeColor(rgbaFor(*bc));
      ctx_.setLineWidth(w);
      ctx_.beginPath();
      // A stroke is centred on its path, so the path is moved in by half the width. A border of
      // width 2 runs 1 point inside the edge and covers exactly the outer 2 points; a corner
      // radius of 8 becomes 7 on the path, so the outer edge still has 8.
      ctx_.addRoundedRect(b.insetBy(w / 2, w / 2), std::max(0.0, radius - w / 2));
      ctx_.strokePath();
    }
  }

  void drawContents(const Layer& model, const Layer& l, const Rect& b) {
    auto image = l.contents();
    if (!image) return;
    auto bitmap = bitmapFor(*image);
    if (!bitmap) return;
    // Tinting comes before cropping, while the bitmap still has the insets that tinted() carries
    // over.
    if (drawsAsTemplate(model, *image)) {
      Color tint = model.delegateView() ? model.delegateView()->tintColor() : Color::black();
      bitmap = tinted(*bitmap, tint);
      if (!bitmap) return;
    }
    Rect cr = l.contentsRect();
    if (!(nearlyEqual(cr, Rect(0, 0, 1, 1)))) {
      // The rectangle is in fractions of the picture as it is seen, so the pixels are turned
      // upright before it is applied. On 40 by 20 pixels, (0.5, 0, 0.5, 1) selects the right half,
      // (20, 0, 20, 20).
      auto upright = bitmap->upright();
      if (!upright) return;
      Rect px(cr.x() * upright->pixelWidth(), cr.y() * upright->pixelHeight(), cr.width() * upright->pixelWidth(),
              cr.height() * upright->pixelHeight());
      auto part = upright->croppedToPixelRect(px);
      if (!part) return;
      bitmap = BitmapImage::imageWithData(part->data(), bitmap->scale());
      if (!bitmap) return;
    }
    Rect f = l.contentsFrame();
    if (f.isNull()) return;
    // The contents frame is counted from the corner of the bounds, so the bounds' origin is added.
    ctx_.drawImage(*bitmap, f.offsetBy(b.x(), b.y()));
  }

  void drawGradient(const GradientLayer& g, const Rect& b, double radius) {
    const auto& colors = g.colors();
    if (colors.empty() || b.isEmpty()) return;
    std::vector<GraphicsContext::GradientStop> stops;
    const auto& locations = g.locations();
    for (size_t i = 0; i < colors.size(); ++i) {
      // The given locations count only when there is one for each colour. Otherwise the colours
      // are spread evenly: three of them fall at 0, 0.5 and 1. The single colour is handled apart
      // because it would divide by zero.
      double at = locations.size() == colors.size() ? locations[i]
                  : colors.size() == 1               ? 0
                                                     : static_cast<double>(i) / static_cast<double>(colors.size() - 1);
      stops.push_back({at, rgbaFor(colors[i])});
    }
    Point s{b.x() + g.startPoint().x * b.width(), b.y() + g.startPoint().y * b.height()};
    Point e{b.x() + g.endPoint().x * b.width(), b.y() + g.endPoint().y * b.height()};
    ctx_.saveGState();
    // A gradient keeps to the rounded bounds even if the layer does not mask its sublayers.
    ctx_.clipToRoundedRect(b, radius);
    // With one colour or with equal start and end points there is no direction to blend along, so
    // the last colour fills the bounds.
    if (colors.size() == 1 || (s.x == e.x && s.y == e.y)) {
      ctx_.setFillColor(stops.back().color);
      ctx_.fillRect(b);
    } else {
      ctx_.drawLinearGradient(s, e, stops);
    }
    ctx_.restoreGState();
  }

  void drawShape(const ShapeLayer& s) {
    const auto& path = s.path();
    if (!path || path->isEmpty()) return;
    if (auto fill = s.fillColor(); fill && fill->a > 0) {
      ctx_.setFillColor(rgbaFor(*fill));
      ctx_.beginPath();
      addBezierPath(ctx_, *path);
      ctx_.fillPath(s.fillRule() == ShapeLayer::FillRule::EvenOdd);
    }
    auto stroke = s.strokeColor();
    double start = std::clamp(s.strokeStart(), 0.0, 1.0), end = std::clamp(s.strokeEnd(), 0.0, 1.0);
    // The stroke range limits the outline only; the fill above has already used the whole path.
    if (!stroke || !(stroke->a > 0) || !(s.lineWidth() > 0) || end <= start) return;
    ctx_.saveGState();
    ctx_.setStrokeColor(rgbaFor(*stroke));
    ctx_.setLineWidth(s.lineWidth());
    ctx_.setLineCap(capFor(s.lineCap()));
    ctx_.setLineJoin(joinFor(s.lineJoin()));
    ctx_.setMiterLimit(s.miterLimit());
    ctx_.setLineDash(s.lineDashPhase(), s.lineDashPattern());
    ctx_.beginPath();
    // A full outline keeps its real curves and closed corners. Only a partial one is flattened and
    // cut.
    if (start <= 0 && end >= 1) addBezierPath(ctx_, *path);
    else addPartialOutline(ctx_, *path, start, end);
    ctx_.strokePath();
    ctx_.restoreGState();
  }

  static void paintView(const View& view, GraphicsContext& ctx) {
    // The list is copied under the lock and the painters run without it. A painter that registers
    // another one would otherwise lock the same mutex twice on one thread.
    std::vector<ViewPainter> painters;
    {
      auto& st = renderState();
      std::lock_guard<std::mutex> lock(st.mutex);
      painters = st.painters;
    }
    for (auto it = painters.rbegin(); it != painters.rend(); ++it) {
      // Each painter gets its own saved state, so whatever a painter set before declining the view
      // does not reach the next one.
      ctx.saveGState();
      bool done = (*it)(view, ctx);
      ctx.restoreGState();
      if (done) return;
    }
    ctx.saveGState();
    paintBuiltinView(view, ctx);
    ctx.restoreGState();
  }

 private:
  GraphicsContext& ctx_;
};

// The layer's own picture at the origin of a new bitmap.
std::shared_ptr<BitmapImage> renderOwn(const Layer& layer, double scale) {
  Look look = lookOf(layer);
  const Layer& l = *look.layer;
  Rect b = l.bounds();
  if (!(b.width() > 0) || !(b.height() > 0)) return nullptr;
  auto ctx = GraphicsContext::createBitmap(b.size, effectiveScale(scale));
  if (!ctx) return nullptr;
  // A hidden or fully transparent layer still gives an image, only an empty one; nullptr is for
  // layers without area.
  if (!l.isHidden() && l.opacity() > 0) {
    ctx->translate(-b.x(), -b.y());
    // Starts at drawComposited, because drawTree would apply the layer's position and transform.
    LayerDrawer(*ctx).drawComposited(layer, look);
  }
  return ctx->makeImage();
}

// ---- the status bar

void drawStatusBar(GraphicsContext& ctx, double width) {
  auto& app = Application::shared();
  if (app.isStatusBarHidden()) return;
  const auto profile = DeviceProfile::current();
  const double h = profile.statusBarHeight;
  if (!(h > 0)) return;
  Rgba color = app.statusBarStyle() == StatusBarStyle::LightContent ? Rgba::white() : Rgba::black();
  const TextFont font = TextFont::system(12);
  const TextFont bold = TextFont::boldSystem(12);
  std::string network = profile.reachability == DeviceProfile::Reachability::WiFi ? "WiFi"
                        : profile.reachability == DeviceProfile::Reachability::Cellular ? "4G"
                                                                                          : "无服务";
  std::string left = profile.carrierName.empty() ? network : profile.carrierName + " " + network;
  // The top of a line of text centred in the bar: a 14 point line in a 20 point bar starts at 3.
  auto lineTop = [&](const TextFont& f) { return (h - TextMeasure::lineHeight(f)) / 2; };
  ctx.drawText(left, Point{6, lineTop(font)}, font, color);
  std::string time = date::format(clock::wallNow(), "HH:mm");
  Size ts = TextMeasure::sizeWithFont(time, bold);
  ctx.drawText(time, Point{(width - ts.width) / 2, lineTop(bold)}, bold, color);
  // The battery, full.
  Rect battery(width - 6 - 25, (h - 11) / 2, 22, 11);
  ctx.setStrokeColor(color);
  ctx.setLineWidth(1);
  ctx.beginPath();
  ctx.addRoundedRect(battery.insetBy(0.5, 0.5), 2.5);
  ctx.strokePath();
  ctx.setFillColor(color);
  ctx.fillRect(battery.insetBy(2, 2));
  ctx.fillRect(Rect(battery.maxX() + 0.5, battery.midY() - 2, 1.5, 4));
  std::string level = "100%";
  Size ls = TextMeasure::sizeWithFont(level, font);
  ctx.drawText(level, Point{battery.x() - 3 - ls.width, lineTop(font)}, font, color);
}

std::string safeFileName(const std::string& name) {
  std::string out;
  for (char c : name) {
    // Bytes of UTF-8 names above 0x7F are negative where char is signed and would be taken for
    // control characters without this cast.
    unsigned char u = static_cast<unsigned char>(c);
    out += (c == '/' || c == '\\' || u < 0x20 || u == 0x7F || c == ':') ? '_' : c;
  }
  // Runs after the separators are replaced, so "../a/b" becomes ".._a_b" and then "_a_b". A name
  // made only of dots and spaces ends up empty and is called "screen".
  size_t start = out.find_first_not_of(". ");
  out = start == std::string::npos ? std::string() : out.substr(start);
  if (out.empty()) out = "screen";
  if (out.size() > 200) out.resize(200);
  return out;
}

}  // namespace

void drawLayerTree(const Layer& layer, GraphicsContext& context) { LayerDrawer(context).drawTree(layer); }

std::shared_ptr<BitmapImage> renderView(const std::shared_ptr<View>& view, double scale) {
  if (!view) return nullptr;
  // Frames must be settled before drawing, as the drawer reads the geometry as it finds it.
  view->layoutIfNeeded();
  return renderOwn(view->layer(), scale);
}

std::shared_ptr<BitmapImage> renderLayer(const std::shared_ptr<Layer>& layer, double scale) {
  if (!layer) return nullptr;
  return renderOwn(*layer, scale);
}

std::shared_ptr<BitmapImage> renderWindow(const std::shared_ptr<Window>& window, double scale) {
  return renderView(window, scale);
}

std::shared_ptr<BitmapImage> snapshotKeyWindow(double scale, bool statusBar) {
  View::runLayoutPass();
  auto& app = Application::shared();
  auto windows = app.windows();
  auto key = app.keyWindow();
  if (key) {
    auto it = std::find(windows.begin(), windows.end(), key);
    // Drops the windows listed before the key window, and the rest are drawn in list order, later
    // ones on top. [A, key, alert] becomes [key, alert]; if the key window is not listed, all of
    // them stay.
    if (it != windows.end()) windows.erase(windows.begin(), it);
  }
  if (windows.empty()) return nullptr;
  for (auto& w : windows) w->layoutIfNeeded();
  Rect screen = Screen::mainScreen().bounds();
  auto ctx = GraphicsContext::createBitmap(screen.size, effectiveScale(scale), true);
  if (!ctx) return nullptr;
  for (auto& w : windows) drawLayerTree(w->layer(), *ctx);
  if (statusBar) drawStatusBar(*ctx, screen.width());
  return ctx->makeImage();
}

bool writePNG(const BitmapImage& image, const std::string& path) {
  Data png = image.pngRepresentation();
  if (png.empty() || path.empty()) return false;
  std::error_code ec;
  fs::path p(path);
  // An error here is not looked at on its own, because opening the file below then fails and gives
  // false.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  // The bytes go into a neighbouring file that is renamed once it is written, so a reader of
  // `path` does not meet a half-written picture. The inner block closes the stream before the
  // rename.
  std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool writePNG(const std::shared_ptr<View>& view, const std::string& path, double scale) {
  auto image = renderView(view, scale);
  return image && writePNG(*image, path);
}

void setScreensFolder(const std::string& folder) {
  auto& st = renderState();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.screensFolder = folder;
}

std::string screensFolder() {
  {
    auto& st = renderState();
    std::lock_guard<std::mutex> lock(st.mutex);
    // Returns a copy made while the lock is held; the default below needs no shared state and is
    // built after it is released.
    if (!st.screensFolder.empty()) return st.screensFolder;
  }
  return (fs::path(sandbox::home()) / "screens").string();
}

std::string writeScreen(const std::string& name) {
  auto image = snapshotKeyWindow();
  if (!image) {
    // Drawing and writing failures both give an empty string, and the log tells them apart.
    APP_LOG("render", "no window to draw for " + safeFileName(name));
    return {};
  }
  std::string path = (fs::path(screensFolder()) / (safeFileName(name) + ".png")).string();
  if (!writePNG(*image, path)) {
    APP_LOG_WARNING("render", "could not write " + path);
    return {};
  }
  return path;
}

void registerViewPainter(ViewPainter painter) {
  // Calling an empty std::function throws, so an empty painter is refused here and not found out
  // in the middle of drawing.
  if (!painter) return;
  auto& st = renderState();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.painters.push_back(std::move(painter));
}

}  // namespace platform::ui::render
