/*
 * Blends, adds, scales and measures LayerValue variants by finding which kind they hold and
 * working on that kind's numbers. interpolateValues is the general blend and passes colours and
 * paths to their own helpers, while catmullRom is built from the add, subtract and scale functions
 * and falls back to interpolateValues. The arithmetic on two variants compares index() before
 * std::get, which throws on a different kind. Nothing is kept between calls.
 */
#include "platform/ui/LayerValueMath.h"

#include <cmath>

#include "platform/ui/TransformDecomposition.h"

namespace platform::ui {
namespace animation_detail {

// ca is settled first because cb may be made from it. Fading from no colour to {1, 0, 0, 1} starts
// at {1, 0, 0, 0}, so halfway it is {1, 0, 0, 0.5}: the hue holds and just the alpha moves.
Color lerpColor(const std::optional<Color>& a, const std::optional<Color>& b, double t) {
  Color ca = a ? *a : (b ? b->withAlpha(0) : Color::clear());
  Color cb = b ? *b : ca.withAlpha(0);
  return {lerp(ca.r, cb.r, t), lerp(ca.g, cb.g, t), lerp(ca.b, cb.b, t), lerp(ca.a, cb.a, t)};
}

std::optional<BezierPath> lerpPath(const std::optional<BezierPath>& a, const std::optional<BezierPath>& b, double t) {
  if (!a || !b || a->elements().size() != b->elements().size()) return t < 0.5 ? a : b;
  const auto& ea = a->elements();
  const auto& eb = b->elements();
  // Element types are checked in full before out is built, because the loop further down reads
  // both paths by x.type alone.
  for (size_t i = 0; i < ea.size(); ++i)
    if (ea[i].type != eb[i].type) return t < 0.5 ? a : b;
  BezierPath out;
  auto mix = [t](Point p, Point q) { return Point{lerp(p.x, q.x, t), lerp(p.y, q.y, t)}; };
  for (size_t i = 0; i < ea.size(); ++i) {
    const auto& x = ea[i];
    const auto& y = eb[i];
    switch (x.type) {
      case BezierPath::ElementType::MoveTo: out.moveToPoint(mix(x.points[0], y.points[0])); break;
      case BezierPath::ElementType::LineTo: out.addLineToPoint(mix(x.points[0], y.points[0])); break;
      // The elements keep the end point after the control points, whereas the add calls take it
      // first; hence index 1 here and index 2 for the cubic.
      case BezierPath::ElementType::QuadCurveTo:
        out.addQuadCurveToPoint(mix(x.points[1], y.points[1]), mix(x.points[0], y.points[0]));
        break;
      case BezierPath::ElementType::CurveTo:
        out.addCurveToPoint(mix(x.points[2], y.points[2]), mix(x.points[0], y.points[0]), mix(x.points[1], y.points[1]));
        break;
      case BezierPath::ElementType::Close: out.closePath(); break;
    }
  }
  out.lineWidth = lerp(a->lineWidth, b->lineWidth, t);
  return out;
}

// Values of different kinds, and kinds without a sum such as colours and paths, give a back
// unchanged.
LayerValue addValues(const LayerValue& a, const LayerValue& b) {
  if (isEmpty(a)) return b;
  if (isEmpty(b) || a.index() != b.index()) return a;
  if (auto x = std::get_if<double>(&a)) return *x + std::get<double>(b);
  if (auto x = std::get_if<Point>(&a)) return *x + std::get<Point>(b);
  if (auto x = std::get_if<Size>(&a)) {
    const Size& y = std::get<Size>(b);
    return Size{x->width + y.width, x->height + y.height};
  }
  if (auto x = std::get_if<Rect>(&a)) {
    const Rect& y = std::get<Rect>(b);
    return Rect(x->x() + y.x(), x->y() + y.y(), x->width() + y.width(), x->height() + y.height());
  }
  // Concatenation depends on order: b is the left operand and a the right.
  if (auto x = std::get_if<Transform3D>(&a)) return std::get<Transform3D>(b).concat(*x);
  return a;
}

LayerValue subtractValues(const LayerValue& a, const LayerValue& b) {
  if (isEmpty(a) || isEmpty(b) || a.index() != b.index()) return {};
  if (auto x = std::get_if<double>(&a)) return *x - std::get<double>(b);
  if (auto x = std::get_if<Point>(&a)) return *x - std::get<Point>(b);
  if (auto x = std::get_if<Size>(&a)) {
    const Size& y = std::get<Size>(b);
    return Size{x->width - y.width, x->height - y.height};
  }
  if (auto x = std::get_if<Rect>(&a)) {
    const Rect& y = std::get<Rect>(b);
    return Rect(x->x() - y.x(), x->y() - y.y(), x->width() - y.width(), x->height() - y.height());
  }
  return {};
}

// Kinds that cannot be scaled give an empty value, which addValues then passes over as if the term
// were not there.
LayerValue scaleValue(const LayerValue& a, double k) {
  if (auto x = std::get_if<double>(&a)) return *x * k;
  if (auto x = std::get_if<Point>(&a)) return *x * k;
  if (auto x = std::get_if<Size>(&a)) return Size{x->width * k, x->height * k};
  if (auto x = std::get_if<Rect>(&a)) return Rect(x->x() * k, x->y() * k, x->width() * k, x->height() * k);
  return {};
}

double distanceBetween(const LayerValue& a, const LayerValue& b) {
  if (a.index() != b.index()) return -1;
  if (auto x = std::get_if<double>(&a)) return std::fabs(*x - std::get<double>(b));
  if (auto x = std::get_if<Point>(&a)) {
    Point d = *x - std::get<Point>(b);
    return std::hypot(d.x, d.y);
  }
  if (auto x = std::get_if<Size>(&a)) {
    const Size& y = std::get<Size>(b);
    return std::hypot(x->width - y.width, x->height - y.height);
  }
  // A rect counts as four numbers: origins 3 and 4 apart with equal sizes give 5.
  if (auto x = std::get_if<Rect>(&a)) {
    const Rect& y = std::get<Rect>(b);
    return std::hypot(std::hypot(x->x() - y.x(), x->y() - y.y()), std::hypot(x->width() - y.width(), x->height() - y.height()));
  }
  return -1;
}


LayerValue catmullRom(const LayerValue& p0, const LayerValue& p1, const LayerValue& p2, const LayerValue& p3, double t) {
  auto isNumeric = [](const LayerValue& v) {
    return std::holds_alternative<double>(v) || std::holds_alternative<Point>(v) || std::holds_alternative<Size>(v) ||
           std::holds_alternative<Rect>(v);
  };
  // All four must be of one kind, because addValues and subtractValues would otherwise drop a term
  // and distort the curve.
  if (!isNumeric(p1) || p0.index() != p1.index() || p2.index() != p1.index() || p3.index() != p1.index())
    return interpolateValues(p1, p2, t);
  double t2 = t * t, t3 = t2 * t;
  // 0.5 * (2 p1 + (p2 - p0) t + (2 p0 - 5 p1 + 4 p2 - p3) t^2 + (3 p1 - p0 - 3 p2 + p3) t^3)
  LayerValue v = scaleValue(p1, 2);
  v = addValues(v, scaleValue(subtractValues(p2, p0), t));
  LayerValue c2 = addValues(addValues(scaleValue(p0, 2), scaleValue(p1, -5)), addValues(scaleValue(p2, 4), scaleValue(p3, -1)));
  v = addValues(v, scaleValue(c2, t2));
  LayerValue c3 = addValues(addValues(scaleValue(p1, 3), scaleValue(p0, -1)), addValues(scaleValue(p2, -3), p3));
  v = addValues(v, scaleValue(c3, t3));
  // With 0, 0, 10, 10 and t 0.5 the terms are 0, 5, 7.5 and -2.5, and half their sum is 5. At t 0
  // the result is p1 and at t 1 it is p2.
  return scaleValue(v, 0.5);
}

}  // namespace animation_detail

using namespace animation_detail;

// t is not clamped, so a timing that overshoots carries on past the end: 0 to 10 at 1.2 gives 12.
// Kinds that cannot blend, lists of unequal length included, switch from one to the other at 0.5.
LayerValue interpolateValues(const LayerValue& from, const LayerValue& to, double t) {
  if (isEmpty(from)) return to;
  if (isEmpty(to)) return from;
  if (from.index() != to.index()) return t < 0.5 ? from : to;
  if (auto a = std::get_if<double>(&from)) return lerp(*a, std::get<double>(to), t);
  if (auto a = std::get_if<Point>(&from)) {
    const Point& b = std::get<Point>(to);
    return Point{lerp(a->x, b.x, t), lerp(a->y, b.y, t)};
  }
  if (auto a = std::get_if<Size>(&from)) {
    const Size& b = std::get<Size>(to);
    return Size{lerp(a->width, b.width, t), lerp(a->height, b.height, t)};
  }
  if (auto a = std::get_if<Rect>(&from)) {
    const Rect& b = std::get<Rect>(to);
    return Rect(lerp(a->x(), b.x(), t), lerp(a->y(), b.y(), t), lerp(a->width(), b.width(), t),
                lerp(a->height(), b.height(), t));
  }
  if (auto a = std::get_if<Transform3D>(&from)) return lerpTransform(*a, std::get<Transform3D>(to), t);
  if (auto a = std::get_if<std::optional<Color>>(&from)) {
    const auto& b = std::get<std::optional<Color>>(to);
    // Without this, lerpColor would turn two missing colours into a clear one that exists.
    if (!*a && !b) return std::optional<Color>();
    return std::optional<Color>(lerpColor(*a, b, t));
  }
  if (auto a = std::get_if<std::optional<BezierPath>>(&from))
    return lerpPath(*a, std::get<std::optional<BezierPath>>(to), t);
  if (auto a = std::get_if<std::vector<double>>(&from)) {
    const auto& b = std::get<std::vector<double>>(to);
    if (a->size() != b.size()) return t < 0.5 ? from : to;
    std::vector<double> out(a->size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = lerp((*a)[i], b[i], t);
    return out;
  }
  if (auto a = std::get_if<std::vector<Color>>(&from)) {
    const auto& b = std::get<std::vector<Color>>(to);
    if (a->size() != b.size()) return t < 0.5 ? from : to;
    std::vector<Color> out(a->size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = lerpColor((*a)[i], b[i], t);
    return out;
  }
  return t < 0.5 ? from : to;
}

}  // namespace platform::ui
