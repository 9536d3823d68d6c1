#include "platform/ui/LayerAnimation.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TestReset.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"

namespace platform::ui {

double currentMediaTime() { return RunLoop::main().now(); }

// ---------------------------------------------------------------------------
// Timing functions

MediaTimingFunction::MediaTimingFunction(double c1x, double c1y, double c2x, double c2y, std::string name)
    : c1x_(std::clamp(c1x, 0.0, 1.0)), c1y_(c1y), c2x_(std::clamp(c2x, 0.0, 1.0)), c2y_(c2y), name_(std::move(name)) {}

std::shared_ptr<MediaTimingFunction> MediaTimingFunction::functionWithName(const std::string& name) {
  if (name == kMediaTimingFunctionEaseIn) return std::make_shared<MediaTimingFunction>(0.42, 0, 1, 1, name);
  if (name == kMediaTimingFunctionEaseOut) return std::make_shared<MediaTimingFunction>(0, 0, 0.58, 1, name);
  if (name == kMediaTimingFunctionEaseInEaseOut) return std::make_shared<MediaTimingFunction>(0.42, 0, 0.58, 1, name);
  if (name == kMediaTimingFunctionDefault) return std::make_shared<MediaTimingFunction>(0.25, 0.1, 0.25, 1, name);
  return std::make_shared<MediaTimingFunction>(0, 0, 1, 1, kMediaTimingFunctionLinear);
}

std::shared_ptr<MediaTimingFunction> MediaTimingFunction::functionWithControlPoints(double c1x, double c1y, double c2x,
                                                                                    double c2y) {
  return std::make_shared<MediaTimingFunction>(c1x, c1y, c2x, c2y);
}

namespace {
double bezier(double a, double b, double t) {
  // Cubic Bézier with end points 0 and 1 and control values a and b.
  double u = 1 - t;
  return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}
double bezierSlope(double a, double b, double t) {
  double u = 1 - t;
  return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
}
}  // namespace

double MediaTimingFunction::evaluate(double x) const {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  // Find the curve parameter whose x is `x`: Newton steps, then bisection.
  double t = x;
  for (int i = 0; i < 8; ++i) {
    double err = bezier(c1x_, c2x_, t) - x;
    if (std::fabs(err) < 1e-9) return bezier(c1y_, c2y_, t);
    double slope = bezierSlope(c1x_, c2x_, t);
    if (std::fabs(slope) < 1e-9) break;
    t -= err / slope;
    if (t < 0 || t > 1) break;
  }
  double lo = 0, hi = 1;
  t = x;
  for (int i = 0; i < 60; ++i) {
    double v = bezier(c1x_, c2x_, t);
    if (std::fabs(v - x) < 1e-10) break;
    if (v < x) lo = t;
    else hi = t;
    t = (lo + hi) / 2;
  }
  return bezier(c1y_, c2y_, t);
}

Point MediaTimingFunction::controlPointAtIndex(int index) const {
  switch (index) {
    case 0: return {0, 0};
    case 1: return {c1x_, c1y_};
    case 2: return {c2x_, c2y_};
    default: return {1, 1};
  }
}

std::string MediaTimingFunction::describe() const {
  if (!name_.empty()) return name_;
  char buf[128];
  std::snprintf(buf, sizeof buf, "controlPoints(%g,%g,%g,%g)", c1x_, c1y_, c2x_, c2y_);
  return buf;
}

// ---------------------------------------------------------------------------
// Values

namespace {

struct Decomposed {
  double tx = 0, ty = 0, tz = 0;
  double sx = 1, sy = 1, sz = 1;
  double rz = 0;
};

// A transform made only of scale, rotation about z and translation (the kind
// the view animations and most layer animations use).
bool isPlanar(const Transform3D& t) {
  return t.m13 == 0 && t.m14 == 0 && t.m23 == 0 && t.m24 == 0 && t.m31 == 0 && t.m32 == 0 && t.m34 == 0 &&
         t.m44 == 1;
}

Decomposed decompose(const Transform3D& t) {
  Decomposed d;
  d.tx = t.m41;
  d.ty = t.m42;
  d.tz = t.m43;
  d.sx = std::hypot(t.m11, t.m12);
  if (d.sx > 1e-12) {
    d.rz = std::atan2(t.m12, t.m11);
    d.sy = (t.m11 * t.m22 - t.m12 * t.m21) / d.sx;
  } else {
    d.sy = std::hypot(t.m21, t.m22);
    d.rz = d.sy > 1e-12 ? std::atan2(-t.m21, t.m22) : 0;
  }
  d.sz = t.m33;
  return d;
}

Transform3D compose(const Decomposed& d) {
  return Transform3D::makeScale(d.sx, d.sy, d.sz)
      .concat(Transform3D::makeRotation(d.rz, 0, 0, 1))
      .concat(Transform3D::makeTranslation(d.tx, d.ty, d.tz));
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

Transform3D lerpTransform(const Transform3D& a, const Transform3D& b, double t) {
  if (isPlanar(a) && isPlanar(b)) {
    Decomposed da = decompose(a), db = decompose(b), out;
    // The shorter way round.
    double rb = db.rz;
    while (rb - da.rz > kPi) rb -= 2 * kPi;
    while (rb - da.rz < -kPi) rb += 2 * kPi;
    out.tx = lerp(da.tx, db.tx, t);
    out.ty = lerp(da.ty, db.ty, t);
    out.tz = lerp(da.tz, db.tz, t);
    out.sx = lerp(da.sx, db.sx, t);
    out.sy = lerp(da.sy, db.sy, t);
    out.sz = lerp(da.sz, db.sz, t);
    out.rz = lerp(da.rz, rb, t);
    return compose(out);
  }
  Transform3D r;
  const double* pa = &a.m11;
  const double* pb = &b.m11;
  double* pr = &r.m11;
  for (int i = 0; i < 16; ++i) pr[i] = lerp(pa[i], pb[i], t);
  return r;
}

Color lerpColor(const std::optional<Color>& a, const std::optional<Color>& b, double t) {
  // No colour fades as the other colour made transparent.
  Color ca = a ? *a : (b ? b->withAlpha(0) : Color::clear());
  Color cb = b ? *b : ca.withAlpha(0);
  return {lerp(ca.r, cb.r, t), lerp(ca.g, cb.g, t), lerp(ca.b, cb.b, t), lerp(ca.a, cb.a, t)};
}

std::optional<BezierPath> lerpPath(const std::optional<BezierPath>& a, const std::optional<BezierPath>& b, double t) {
  if (!a || !b || a->elements().size() != b->elements().size()) return t < 0.5 ? a : b;
  const auto& ea = a->elements();
  const auto& eb = b->elements();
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

bool isEmpty(const LayerValue& v) { return std::holds_alternative<std::monostate>(v); }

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

LayerValue scaleValue(const LayerValue& a, double k) {
  if (auto x = std::get_if<double>(&a)) return *x * k;
  if (auto x = std::get_if<Point>(&a)) return *x * k;
  if (auto x = std::get_if<Size>(&a)) return Size{x->width * k, x->height * k};
  if (auto x = std::get_if<Rect>(&a)) return Rect(x->x() * k, x->y() * k, x->width() * k, x->height() * k);
  return {};
}

// Distance between two values, for paced keyframes; -1 when not measurable.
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
  if (auto x = std::get_if<Rect>(&a)) {
    const Rect& y = std::get<Rect>(b);
    return std::hypot(std::hypot(x->x() - y.x(), x->y() - y.y()), std::hypot(x->width() - y.width(), x->height() - y.height()));
  }
  return -1;
}

}  // namespace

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

// ---------------------------------------------------------------------------
// Key paths

namespace {

std::pair<std::string, std::string> splitKeyPath(const std::string& keyPath) {
  auto dot = keyPath.find('.');
  if (dot == std::string::npos) return {keyPath, {}};
  return {keyPath.substr(0, dot), keyPath.substr(dot + 1)};
}

LayerValue pointField(Point p, const std::string& rest) {
  if (rest.empty()) return p;
  if (rest == "x") return p.x;
  if (rest == "y") return p.y;
  return {};
}

bool setPointField(Point& p, const std::string& rest, const LayerValue& v) {
  if (rest.empty()) {
    if (auto x = std::get_if<Point>(&v)) return p = *x, true;
    return false;
  }
  auto d = std::get_if<double>(&v);
  if (!d) return false;
  if (rest == "x") return p.x = *d, true;
  if (rest == "y") return p.y = *d, true;
  return false;
}

LayerValue sizeField(Size s, const std::string& rest) {
  if (rest.empty()) return s;
  if (rest == "width") return s.width;
  if (rest == "height") return s.height;
  return {};
}

bool setSizeField(Size& s, const std::string& rest, const LayerValue& v) {
  if (rest.empty()) {
    if (auto x = std::get_if<Size>(&v)) return s = *x, true;
    return false;
  }
  auto d = std::get_if<double>(&v);
  if (!d) return false;
  if (rest == "width") return s.width = *d, true;
  if (rest == "height") return s.height = *d, true;
  return false;
}

LayerValue rectField(const Rect& r, const std::string& rest) {
  if (rest.empty()) return r;
  auto [head, tail] = splitKeyPath(rest);
  if (head == "origin") return pointField(r.origin, tail);
  if (head == "size") return sizeField(r.size, tail);
  return {};
}

bool setRectField(Rect& r, const std::string& rest, const LayerValue& v) {
  if (rest.empty()) {
    if (auto x = std::get_if<Rect>(&v)) return r = *x, true;
    return false;
  }
  auto [head, tail] = splitKeyPath(rest);
  if (head == "origin") return setPointField(r.origin, tail, v);
  if (head == "size") return setSizeField(r.size, tail, v);
  return false;
}

LayerValue transformField(const Transform3D& t, const std::string& rest) {
  if (rest.empty()) return t;
  Decomposed d = decompose(t);
  if (rest == "rotation" || rest == "rotation.z") return d.rz;
  if (rest == "rotation.x" || rest == "rotation.y") return 0.0;
  if (rest == "scale") return (d.sx + d.sy) / 2;
  if (rest == "scale.x") return d.sx;
  if (rest == "scale.y") return d.sy;
  if (rest == "scale.z") return d.sz;
  if (rest == "translation") return Size{d.tx, d.ty};
  if (rest == "translation.x") return d.tx;
  if (rest == "translation.y") return d.ty;
  if (rest == "translation.z") return d.tz;
  return {};
}

bool setTransformField(Transform3D& t, const std::string& rest, const LayerValue& v) {
  if (rest.empty()) {
    if (auto x = std::get_if<Transform3D>(&v)) return t = *x, true;
    return false;
  }
  if (rest == "translation") {
    auto s = std::get_if<Size>(&v);
    if (!s) return false;
    t.m41 = s->width;
    t.m42 = s->height;
    return true;
  }
  auto dv = std::get_if<double>(&v);
  if (!dv) return false;
  double value = *dv;
  if (rest == "translation.x") return t.m41 = value, true;
  if (rest == "translation.y") return t.m42 = value, true;
  if (rest == "translation.z") return t.m43 = value, true;
  if (rest == "rotation.x" || rest == "rotation.y") {
    t = Transform3D::makeRotation(value, rest == "rotation.x" ? 1 : 0, rest == "rotation.y" ? 1 : 0, 0).concat(t);
    return true;
  }
  Decomposed d = decompose(t);
  bool planar = isPlanar(t);
  if (rest == "rotation" || rest == "rotation.z") {
    if (planar) d.rz = value;
    else return t = Transform3D::makeRotation(value - d.rz, 0, 0, 1).concat(t), true;
  } else if (rest == "scale" || rest == "scale.x" || rest == "scale.y" || rest == "scale.z") {
    if (!planar) {
      double fx = rest == "scale" || rest == "scale.x" ? (d.sx != 0 ? value / d.sx : 1) : 1;
      double fy = rest == "scale" || rest == "scale.y" ? (d.sy != 0 ? value / d.sy : 1) : 1;
      double fz = rest == "scale" || rest == "scale.z" ? (d.sz != 0 ? value / d.sz : 1) : 1;
      return t = Transform3D::makeScale(fx, fy, fz).concat(t), true;
    }
    if (rest == "scale") d.sx = d.sy = d.sz = value;
    else if (rest == "scale.x") d.sx = value;
    else if (rest == "scale.y") d.sy = value;
    else d.sz = value;
  } else {
    return false;
  }
  t = compose(d);
  return true;
}

template <class T>
bool assign(const LayerValue& v, const std::function<void(const T&)>& set) {
  if (auto x = std::get_if<T>(&v)) {
    set(*x);
    return true;
  }
  return false;
}

}  // namespace

LayerValue valueForKeyPath(const Layer& layer, const std::string& keyPath) {
  auto [head, rest] = splitKeyPath(keyPath);
  auto whole = [&rest](LayerValue v) { return rest.empty() ? v : LayerValue(); };
  if (head == "position") return pointField(layer.position(), rest);
  if (head == "bounds") return rectField(layer.bounds(), rest);
  if (head == "anchorPoint") return pointField(layer.anchorPoint(), rest);
  if (head == "transform") return transformField(layer.transform(), rest);
  if (head == "sublayerTransform") return transformField(layer.sublayerTransform(), rest);
  if (head == "shadowOffset") return sizeField(layer.shadowOffset(), rest);
  if (head == "contentsRect") return rectField(layer.contentsRect(), rest);
  if (head == "zPosition") return whole(layer.zPosition());
  if (head == "opacity") return whole(layer.opacity());
  if (head == "hidden") return whole(layer.isHidden());
  if (head == "masksToBounds") return whole(layer.masksToBounds());
  if (head == "backgroundColor") return whole(layer.backgroundColor());
  if (head == "cornerRadius") return whole(layer.cornerRadius());
  if (head == "borderWidth") return whole(layer.borderWidth());
  if (head == "borderColor") return whole(layer.borderColor());
  if (head == "shadowColor") return whole(layer.shadowColor());
  if (head == "shadowOpacity") return whole(layer.shadowOpacity());
  if (head == "shadowRadius") return whole(layer.shadowRadius());
  if (head == "shadowPath") return whole(layer.shadowPath());
  if (head == "contents") return whole(layer.contents());
  if (auto shape = dynamic_cast<const ShapeLayer*>(&layer)) {
    if (head == "path") return whole(shape->path());
    if (head == "fillColor") return whole(shape->fillColor());
    if (head == "strokeColor") return whole(shape->strokeColor());
    if (head == "lineWidth") return whole(shape->lineWidth());
    if (head == "strokeStart") return whole(shape->strokeStart());
    if (head == "strokeEnd") return whole(shape->strokeEnd());
    if (head == "lineDashPhase") return whole(shape->lineDashPhase());
    if (head == "miterLimit") return whole(shape->miterLimit());
  }
  if (auto gradient = dynamic_cast<const GradientLayer*>(&layer)) {
    if (head == "colors") return whole(gradient->colors());
    if (head == "locations") return whole(gradient->locations());
    if (head == "startPoint") return pointField(gradient->startPoint(), rest);
    if (head == "endPoint") return pointField(gradient->endPoint(), rest);
  }
  return {};
}

bool setValueForKeyPath(Layer& layer, const std::string& keyPath, const LayerValue& v) {
  auto [head, rest] = splitKeyPath(keyPath);
  if (head == "position") {
    Point p = layer.position();
    return setPointField(p, rest, v) && (layer.setPosition(p), true);
  }
  if (head == "bounds") {
    Rect r = layer.bounds();
    return setRectField(r, rest, v) && (layer.setBounds(r), true);
  }
  if (head == "anchorPoint") {
    Point p = layer.anchorPoint();
    return setPointField(p, rest, v) && (layer.setAnchorPoint(p), true);
  }
  if (head == "transform") {
    Transform3D t = layer.transform();
    return setTransformField(t, rest, v) && (layer.setTransform(t), true);
  }
  if (head == "sublayerTransform") {
    Transform3D t = layer.sublayerTransform();
    return setTransformField(t, rest, v) && (layer.setSublayerTransform(t), true);
  }
  if (head == "shadowOffset") {
    Size s = layer.shadowOffset();
    return setSizeField(s, rest, v) && (layer.setShadowOffset(s), true);
  }
  if (head == "contentsRect") {
    Rect r = layer.contentsRect();
    return setRectField(r, rest, v) && (layer.setContentsRect(r), true);
  }
  if (!rest.empty()) {
    if (auto gradient = dynamic_cast<GradientLayer*>(&layer)) {
      Point p = head == "startPoint" ? gradient->startPoint() : gradient->endPoint();
      if (head != "startPoint" && head != "endPoint") return false;
      if (!setPointField(p, rest, v)) return false;
      head == "startPoint" ? gradient->setStartPoint(p) : gradient->setEndPoint(p);
      return true;
    }
    return false;
  }
  using OC = std::optional<Color>;
  using OP = std::optional<BezierPath>;
  if (head == "zPosition") return assign<double>(v, [&](double x) { layer.setZPosition(x); });
  if (head == "opacity") return assign<double>(v, [&](double x) { layer.setOpacity(x); });
  if (head == "hidden") return assign<bool>(v, [&](bool x) { layer.setHidden(x); });
  if (head == "masksToBounds") return assign<bool>(v, [&](bool x) { layer.setMasksToBounds(x); });
  if (head == "backgroundColor") return assign<OC>(v, [&](const OC& x) { layer.setBackgroundColor(x); });
  if (head == "cornerRadius") return assign<double>(v, [&](double x) { layer.setCornerRadius(x); });
  if (head == "borderWidth") return assign<double>(v, [&](double x) { layer.setBorderWidth(x); });
  if (head == "borderColor") return assign<OC>(v, [&](const OC& x) { layer.setBorderColor(x); });
  if (head == "shadowColor") return assign<OC>(v, [&](const OC& x) { layer.setShadowColor(x); });
  if (head == "shadowOpacity") return assign<double>(v, [&](double x) { layer.setShadowOpacity(x); });
  if (head == "shadowRadius") return assign<double>(v, [&](double x) { layer.setShadowRadius(x); });
  if (head == "shadowPath") return assign<OP>(v, [&](const OP& x) { layer.setShadowPath(x); });
  if (head == "contents")
    return assign<std::shared_ptr<Image>>(v, [&](const std::shared_ptr<Image>& x) { layer.setContents(x); });
  if (auto shape = dynamic_cast<ShapeLayer*>(&layer)) {
    if (head == "path") return assign<OP>(v, [&](const OP& x) { shape->setPath(x); });
    if (head == "fillColor") return assign<OC>(v, [&](const OC& x) { shape->setFillColor(x); });
    if (head == "strokeColor") return assign<OC>(v, [&](const OC& x) { shape->setStrokeColor(x); });
    if (head == "lineWidth") return assign<double>(v, [&](double x) { shape->setLineWidth(x); });
    if (head == "strokeStart") return assign<double>(v, [&](double x) { shape->setStrokeStart(x); });
    if (head == "strokeEnd") return assign<double>(v, [&](double x) { shape->setStrokeEnd(x); });
    if (head == "lineDashPhase") return assign<double>(v, [&](double x) { shape->setLineDashPhase(x); });
    if (head == "miterLimit") return assign<double>(v, [&](double x) { shape->setMiterLimit(x); });
  }
  if (auto gradient = dynamic_cast<GradientLayer*>(&layer)) {
    if (head == "colors") return assign<std::vector<Color>>(v, [&](const std::vector<Color>& x) { gradient->setColors(x); });
    if (head == "locations")
      return assign<std::vector<double>>(v, [&](const std::vector<double>& x) { gradient->setLocations(x); });
    if (head == "startPoint") return assign<Point>(v, [&](Point x) { gradient->setStartPoint(x); });
    if (head == "endPoint") return assign<Point>(v, [&](Point x) { gradient->setEndPoint(x); });
  }
  return false;
}

// ---------------------------------------------------------------------------
// Animations

namespace animation_detail {
struct Access {
  // The engine holds the delegate while the animation runs; the animation
  // keeps only a weak reference from then on.
  static std::shared_ptr<AnimationDelegate> takeDelegate(Animation& a) {
    auto d = a.delegate();
    a.delegateStrong_.reset();
    a.delegateWeak_ = d;
    return d;
  }
  static void dropDelegate(Animation& a) {
    a.delegateStrong_.reset();
    a.delegateWeak_.reset();
  }
};
}  // namespace animation_detail

Animation::Animation() { animation_detail::ensureInstalled(); }

Animation::Animation(const Animation& o)
    : std::enable_shared_from_this<Animation>(),
      beginTime_(o.beginTime_),
      duration_(o.duration_),
      speed_(o.speed_),
      timeOffset_(o.timeOffset_),
      repeatCount_(o.repeatCount_),
      repeatDuration_(o.repeatDuration_),
      autoreverses_(o.autoreverses_),
      fillMode_(o.fillMode_),
      timingFunction_(o.timingFunction_),
      removedOnCompletion_(o.removedOnCompletion_),
      delegateStrong_(o.delegate()) {
  animation_detail::ensureInstalled();
}

Animation::~Animation() = default;

std::shared_ptr<Animation> Animation::copy() const { return std::make_shared<Animation>(*this); }

std::shared_ptr<AnimationDelegate> Animation::delegate() const {
  return delegateStrong_ ? delegateStrong_ : delegateWeak_.lock();
}

void Animation::setDelegate(std::shared_ptr<AnimationDelegate> d) {
  delegateWeak_.reset();
  delegateStrong_ = std::move(d);
}

double Animation::activeDuration() const {
  if (!(speed_ > 0)) return std::numeric_limits<double>::infinity();
  double d = effectiveDuration();
  double cycle = autoreverses_ ? 2 * d : d;
  double total = repeatDuration_ > 0 ? repeatDuration_ : cycle * (repeatCount_ > 0 ? repeatCount_ : 1);
  return total / speed_;
}

Animation::Phase Animation::phaseAt(double localTime) const {
  Phase ph;
  double s = localTime * speed_ + timeOffset_;
  double d = effectiveDuration();
  double cycle = autoreverses_ ? 2 * d : d;
  double total = repeatDuration_ > 0 ? repeatDuration_ : cycle * (repeatCount_ > 0 ? repeatCount_ : 1);
  bool backwards = fillMode_ == kFillModeBackwards || fillMode_ == kFillModeBoth;
  bool forwards = fillMode_ == kFillModeForwards || fillMode_ == kFillModeBoth;
  if (s < 0) {
    if (!backwards) return ph;
    ph.active = true;
    return ph;
  }
  bool ended = false;
  if (s >= total) {
    if (!forwards) return ph;
    s = total;
    ended = true;
  }
  double iteration = std::floor(s / cycle);
  double within = s - iteration * cycle;
  if (ended && within <= 1e-12 && iteration > 0) {
    // The end of a whole pass, not the start of the next.
    iteration -= 1;
    within = cycle;
  }
  double pass = within > d ? 2 * d - within : within;
  ph.active = true;
  ph.passTime = std::clamp(pass, 0.0, d);
  ph.progress = ph.passTime / d;
  ph.iteration = iteration;
  return ph;
}

double Animation::timed(double progress) const { return timingFunction_ ? timingFunction_->evaluate(progress) : progress; }

void Animation::applyAt(Layer& presentation, double localTime) const {
  Phase ph = phaseAt(localTime);
  if (ph.active) applyPhase(presentation, ph);
}

void Animation::applyPhase(Layer&, const Phase&) const {}

void PropertyAnimation::applyPhase(Layer& presentation, const Phase& phase) const {
  LayerValue underlying = valueForKeyPath(presentation, keyPath_);
  if (isEmpty(underlying) && keyPath_ != "shadowPath" && keyPath_ != "path") return;
  LayerValue v = valueAt(phase, underlying);
  if (additive_) v = addValues(underlying, v);
  if (!isEmpty(v)) setValueForKeyPath(presentation, keyPath_, v);
}

double BasicAnimation::curve(const Phase& phase) const { return timed(phase.progress); }

LayerValue BasicAnimation::valueAt(const Phase& phase, const LayerValue& underlying) const {
  bool f = !isEmpty(from_), t = !isEmpty(to_), b = !isEmpty(by_);
  LayerValue start, end;
  if (f && t) start = from_, end = to_;
  else if (f && b) start = from_, end = addValues(from_, by_);
  else if (b && t) start = subtractValues(to_, by_), end = to_;
  else if (f) start = from_, end = underlying;
  else if (t) start = underlying, end = to_;
  else if (b) start = underlying, end = addValues(underlying, by_);
  else start = end = underlying;
  LayerValue v = interpolateValues(start, end, curve(phase));
  if (isCumulative() && phase.iteration > 0) {
    LayerValue delta = subtractValues(end, start);
    if (!isEmpty(delta)) v = addValues(v, scaleValue(delta, phase.iteration));
  }
  return v;
}

// ---- springs ----

std::shared_ptr<SpringAnimation> SpringAnimation::withDampingRatio(const std::string& keyPath, double ratio,
                                                                   double velocity, double duration) {
  auto a = std::make_shared<SpringAnimation>(keyPath);
  double zeta = std::clamp(ratio, 0.01, 100.0);
  double T = duration > 0 ? duration : 0.25;
  // Natural frequency for which the motion is within 0.1% of the target at T.
  const double ln1000 = 6.907755278982137;
  double omega;
  if (zeta < 1) omega = ln1000 / (zeta * T);
  else if (zeta == 1) omega = 9.233 / T;  // e^-x (1 + x) = 0.001
  else omega = ln1000 / (T * (zeta - std::sqrt(zeta * zeta - 1)));
  a->setMass(1);
  a->setStiffness(omega * omega);
  a->setDamping(2 * zeta * omega);
  a->setInitialVelocity(velocity);
  a->setDuration(T);
  return a;
}

double SpringAnimation::springProgress(double t) const {
  if (t <= 0) return 0;
  double m = mass_ > 0 ? mass_ : 1;
  double k = stiffness_ > 0 ? stiffness_ : 1;
  double w0 = std::sqrt(k / m);
  double zeta = damping_ / (2 * std::sqrt(k * m));
  double v0 = initialVelocity_;
  double y;  // displacement from the target, starting at -1
  if (zeta < 1 - 1e-9) {
    double wd = w0 * std::sqrt(1 - zeta * zeta);
    y = std::exp(-zeta * w0 * t) * (-std::cos(wd * t) + ((v0 - zeta * w0) / wd) * std::sin(wd * t));
  } else if (zeta <= 1 + 1e-9) {
    y = std::exp(-w0 * t) * (-1 + (v0 - w0) * t);
  } else {
    double root = std::sqrt(zeta * zeta - 1);
    double r1 = -w0 * (zeta - root), r2 = -w0 * (zeta + root);
    double c1 = (v0 + r2) / (r1 - r2);
    double c2 = -1 - c1;
    y = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
  }
  return 1 + y;
}

double SpringAnimation::settlingDuration() const {
  const double step = 1.0 / 240, limit = 60;
  double last = 0;
  for (double t = 0; t < limit; t += step)
    if (std::fabs(springProgress(t) - 1) > 0.001) last = t + step;
  return last;
}

double SpringAnimation::curve(const Phase& phase) const {
  if (phase.progress >= 1) return 1;
  return springProgress(phase.passTime);
}

// ---- keyframes ----

namespace {

struct PathSample {
  Point point;
  double angle = 0;
};

// The point at a fraction of a path's length, and the direction there.
std::optional<PathSample> sampleAlong(const BezierPath& path, double fraction) {
  auto polys = path.flattened();
  double total = 0;
  for (const auto& poly : polys)
    for (size_t i = 1; i < poly.size(); ++i) total += std::hypot(poly[i].x - poly[i - 1].x, poly[i].y - poly[i - 1].y);
  if (polys.empty() || polys.front().empty()) return std::nullopt;
  PathSample s;
  s.point = polys.front().front();
  if (total <= 0) return s;
  double target = std::clamp(fraction, 0.0, 1.0) * total;
  double walked = 0;
  for (const auto& poly : polys) {
    for (size_t i = 1; i < poly.size(); ++i) {
      Point a = poly[i - 1], b = poly[i];
      double len = std::hypot(b.x - a.x, b.y - a.y);
      if (len <= 0) continue;
      s.angle = std::atan2(b.y - a.y, b.x - a.x);
      if (walked + len >= target) {
        double u = (target - walked) / len;
        s.point = {lerp(a.x, b.x, u), lerp(a.y, b.y, u)};
        return s;
      }
      walked += len;
      s.point = b;
    }
  }
  return s;
}

LayerValue catmullRom(const LayerValue& p0, const LayerValue& p1, const LayerValue& p2, const LayerValue& p3, double t) {
  auto isNumeric = [](const LayerValue& v) {
    return std::holds_alternative<double>(v) || std::holds_alternative<Point>(v) || std::holds_alternative<Size>(v) ||
           std::holds_alternative<Rect>(v);
  };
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
  return scaleValue(v, 0.5);
}

}  // namespace

LayerValue KeyframeAnimation::valueAt(const Phase& phase, const LayerValue& underlying) const {
  double p = timed(phase.progress);
  const size_t n = values_.size();
  if (path_) {
    auto s = sampleAlong(*path_, p);
    return s ? LayerValue(s->point) : underlying;
  }
  if (n == 0) return underlying;
  LayerValue v;
  const std::string& mode = calculationMode_;
  if (n == 1) {
    v = values_[0];
  } else if (mode == kAnimationDiscrete) {
    std::vector<double> times = keyTimes_;
    if (times.size() != n && times.size() != n + 1) {
      times.clear();
      for (size_t i = 0; i < n; ++i) times.push_back(static_cast<double>(i) / static_cast<double>(n));
    }
    size_t at = 0;
    for (size_t i = 0; i < n; ++i)
      if (p >= times[i]) at = i;
    v = values_[at];
  } else {
    std::vector<double> times;
    bool paced = mode == kAnimationPaced || mode == kAnimationCubicPaced;
    if (paced) {
      std::vector<double> lengths{0};
      bool ok = true;
      for (size_t i = 1; i < n && ok; ++i) {
        double d = distanceBetween(values_[i - 1], values_[i]);
        ok = d >= 0;
        lengths.push_back(lengths.back() + d);
      }
      if (ok && lengths.back() > 0)
        for (double l : lengths) times.push_back(l / lengths.back());
    } else if (keyTimes_.size() == n) {
      times = keyTimes_;
    }
    if (times.size() != n) {
      times.clear();
      for (size_t i = 0; i < n; ++i) times.push_back(static_cast<double>(i) / static_cast<double>(n - 1));
    }
    size_t seg = n - 2;
    for (size_t i = 0; i + 1 < n; ++i) {
      if (p < times[i + 1]) {
        seg = i;
        break;
      }
    }
    double span = times[seg + 1] - times[seg];
    double u = span > 0 ? std::clamp((p - times[seg]) / span, 0.0, 1.0) : 1.0;
    if (p < times[0]) u = 0;
    if (!paced && seg < timingFunctions_.size() && timingFunctions_[seg]) u = timingFunctions_[seg]->evaluate(u);
    if (mode == kAnimationCubic || mode == kAnimationCubicPaced) {
      const LayerValue& a = values_[seg > 0 ? seg - 1 : seg];
      const LayerValue& d = values_[seg + 2 < n ? seg + 2 : seg + 1];
      v = catmullRom(a, values_[seg], values_[seg + 1], d, u);
    } else {
      v = interpolateValues(values_[seg], values_[seg + 1], u);
    }
  }
  if (isCumulative() && phase.iteration > 0 && n > 1) {
    LayerValue delta = subtractValues(values_.back(), values_.front());
    if (!isEmpty(delta)) v = addValues(v, scaleValue(delta, phase.iteration));
  }
  return v;
}

void KeyframeAnimation::applyPhase(Layer& presentation, const Phase& phase) const {
  PropertyAnimation::applyPhase(presentation, phase);
  if (path_ && (rotationMode_ == kAnimationRotateAuto || rotationMode_ == kAnimationRotateAutoReverse)) {
    auto s = sampleAlong(*path_, timed(phase.progress));
    if (!s) return;
    double angle = s->angle + (rotationMode_ == kAnimationRotateAutoReverse ? kPi : 0);
    presentation.setTransform(Transform3D::makeRotation(angle, 0, 0, 1).concat(presentation.transform()));
  }
}

// ---- groups ----

AnimationGroup::AnimationGroup(const AnimationGroup& other) : Animation(other) {
  for (const auto& a : other.animations_)
    if (a) animations_.push_back(a->copy());
}

std::vector<std::string> AnimationGroup::keyPaths() const {
  std::vector<std::string> out;
  for (const auto& a : animations_)
    if (a)
      for (auto& k : a->keyPaths()) out.push_back(k);
  return out;
}

void AnimationGroup::applyPhase(Layer& presentation, const Phase& phase) const {
  // The group's timing function bends the time its animations see.
  double t = timed(phase.progress) * effectiveDuration();
  for (const auto& a : animations_)
    if (a) a->applyAt(presentation, t - a->beginTime());
}

// ---------------------------------------------------------------------------
// The recorder

std::vector<std::string> AnimationRecord::keyPaths() const {
  std::vector<std::string> out;
  for (const auto& p : properties) out.push_back(p.keyPath);
  return out;
}

const AnimationRecord::Property* AnimationRecord::property(const std::string& keyPath) const {
  for (const auto& p : properties)
    if (p.keyPath == keyPath) return &p;
  return nullptr;
}

const char* toString(AnimationRecord::Kind kind) {
  switch (kind) {
    case AnimationRecord::Kind::Block: return "block";
    case AnimationRecord::Kind::Spring: return "spring";
    case AnimationRecord::Kind::Keyframes: return "keyframes";
    case AnimationRecord::Kind::BeginCommit: return "beginCommit";
    case AnimationRecord::Kind::Transition: return "transition";
    case AnimationRecord::Kind::Basic: return "basic";
    case AnimationRecord::Kind::LayerSpring: return "layerSpring";
    case AnimationRecord::Kind::Keyframe: return "keyframe";
    case AnimationRecord::Kind::Group: return "group";
    case AnimationRecord::Kind::LayerTransition: return "layerTransition";
    case AnimationRecord::Kind::Implicit: return "implicit";
  }
  return "?";
}

AnimationRecorder& AnimationRecorder::shared() {
  static AnimationRecorder* r = [] {
    auto* rec = new AnimationRecorder();
    registerTestReset([rec] { rec->clear(); });
    return rec;
  }();
  return *r;
}

std::vector<AnimationRecord> AnimationRecorder::recordsOfKind(AnimationRecord::Kind kind) const {
  std::vector<AnimationRecord> out;
  for (const auto& r : records_)
    if (r.kind == kind) out.push_back(r);
  return out;
}

std::vector<AnimationRecord> AnimationRecorder::recordsForView(const View* view) const {
  std::vector<AnimationRecord> out;
  if (!view) return out;
  const Layer* layer = &view->layer();
  for (const auto& r : records_) {
    bool match = r.view == view || r.fromView == view || r.toView == view || r.layer == layer;
    for (const auto& p : r.properties) match = match || p.view == view || p.layer == layer;
    if (match) out.push_back(r);
  }
  return out;
}

// ---------------------------------------------------------------------------
// The engine: runs every animation added to a layer on the run loop's clock.

namespace animation_detail {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Completions are scheduled this much early so that rounding in sums of
// durations does not push them past the instant a test advances to.
constexpr double kClockSlack = 1e-9;

struct Entry {
  std::weak_ptr<Layer> layer;
  const Layer* layerRaw = nullptr;  // identity only; null for a timed member
  std::string key;
  std::shared_ptr<Animation> original;
  std::shared_ptr<Animation> snapshot;  // what was added, for the presentation
  std::shared_ptr<AnimationDelegate> delegate;
  double startAt = 0;
  double rate = 1;
  double endAt = kInfinity;
  bool stopped = false;
  bool blocksInteraction = false;
  std::vector<std::shared_ptr<CompletionGroup>> groups;
  RunLoop::WorkId startWork = 0;
  RunLoop::WorkId endWork = 0;
};

struct Txn {
  bool implicit = false;
  std::optional<double> duration;
  std::optional<bool> disableActions;
  bool timingSet = false;
  std::shared_ptr<MediaTimingFunction> timing;
  std::function<void()> completion;
  std::shared_ptr<CompletionGroup> group = std::make_shared<CompletionGroup>();
};

struct Engine {
  std::atomic<bool> installed{false};
  std::mutex installing;
  std::vector<std::shared_ptr<Entry>> entries;
  std::vector<ChangeSink*> sinks;
  int suppress = 0;
  const Animation* internalAnimation = nullptr;
  const InternalAdd* internal = nullptr;
  const Entry* completing = nullptr;
  std::vector<Txn> txns;
  int observerToken = 0;  // the address identifies the background observer
};

Engine& engine() {
  static Engine* e = [] {
    auto* en = new Engine();
    registerTestReset([en] {
      for (auto& entry : en->entries) {
        if (entry->startWork) RunLoop::main().cancel(entry->startWork);
        if (entry->endWork) RunLoop::main().cancel(entry->endWork);
      }
      auto old = std::move(en->entries);
      en->entries.clear();
      en->sinks.clear();
      en->suppress = 0;
      en->internalAnimation = nullptr;
      en->internal = nullptr;
      en->completing = nullptr;
      en->txns.clear();
      en->installed = false;
    });
    return en;
  }();
  return *e;
}

void eraseEntry(const std::shared_ptr<Entry>& entry) {
  auto& v = engine().entries;
  v.erase(std::remove(v.begin(), v.end(), entry), v.end());
}

void cancelWork(Entry& entry) {
  if (entry.startWork) RunLoop::main().cancel(entry.startWork);
  if (entry.endWork) RunLoop::main().cancel(entry.endWork);
  entry.startWork = entry.endWork = 0;
}

void maybeFire(const std::shared_ptr<CompletionGroup>& g) {
  if (!g->sealed || g->pending > 0 || g->fired) return;
  g->fired = true;
  auto done = std::move(g->done);
  g->done = nullptr;
  if (done) done(g->allFinished);
}

// Tells the delegate and the groups that an entry stopped.
void deliverStop(const std::shared_ptr<Entry>& entry, bool finished) {
  auto delegate = std::move(entry->delegate);
  entry->delegate.reset();
  if (delegate && entry->original) delegate->animationDidStop(*entry->original, finished);
  for (auto& g : entry->groups) {
    --g->pending;
    if (!finished) g->allFinished = false;
    maybeFire(g);
  }
  entry->groups.clear();
}

// The entry is cut short: the reports come on the next turn of the run loop.
void stopCut(const std::shared_ptr<Entry>& entry) {
  if (entry->stopped) return;
  entry->stopped = true;
  cancelWork(*entry);
  RunLoop::main().post([entry] { deliverStop(entry, false); });
}

void complete(const std::shared_ptr<Entry>& entry) {
  auto& e = engine();
  if (entry->stopped) return;
  entry->stopped = true;
  entry->endWork = 0;
  if (!entry->original || entry->original->isRemovedOnCompletion()) {
    if (auto layer = entry->layer.lock()) {
      const Entry* before = e.completing;
      e.completing = entry.get();
      layer->removeAnimation(entry->original);
      e.completing = before;
    }
    eraseEntry(entry);
  }
  deliverStop(entry, true);
}

void schedule(const std::shared_ptr<Entry>& entry) {
  auto& loop = RunLoop::main();
  double now = loop.now();
  std::weak_ptr<Entry> weak = entry;
  if (entry->delegate) {
    entry->startWork = loop.postAfter(
        std::max(0.0, entry->startAt - now),
        [weak] {
          auto en = weak.lock();
          if (!en || en->stopped) return;
          en->startWork = 0;
          if (auto d = en->delegate) d->animationDidStart(*en->original);
        },
        RunLoop::Mode::Common);
  }
  if (std::isfinite(entry->endAt)) {
    entry->endWork = loop.postAfter(
        std::max(0.0, entry->endAt - now - kClockSlack),
        [weak] {
          if (auto en = weak.lock()) complete(en);
        },
        RunLoop::Mode::Common);
  }
}

bool isAnimatableKey(const std::string& key) {
  static const std::set<std::string> keys = {
      "position",    "bounds",       "anchorPoint",  "zPosition",     "transform",     "sublayerTransform",
      "opacity",     "backgroundColor", "cornerRadius", "borderWidth", "borderColor",   "shadowColor",
      "shadowOpacity", "shadowOffset", "shadowRadius", "shadowPath",   "contentsRect",  "colors",
      "locations",   "startPoint",   "endPoint",     "path",          "fillColor",     "strokeColor",
      "lineWidth",   "strokeStart",  "strokeEnd",    "lineDashPhase", "miterLimit",
  };
  return keys.count(key) != 0;
}

std::string rootOf(const std::string& keyPath) { return keyPath.substr(0, keyPath.find('.')); }

AnimationRecord::Property propertyOf(const Layer& layer, const PropertyAnimation& a) {
  AnimationRecord::Property p;
  p.layer = &layer;
  p.view = layer.delegateView();
  p.keyPath = a.keyPath();
  if (auto b = dynamic_cast<const BasicAnimation*>(&a)) {
    p.from = b->fromValue();
    p.to = b->toValue();
    p.by = b->byValue();
  }
  if (auto k = dynamic_cast<const KeyframeAnimation*>(&a)) {
    p.values = k->values();
    p.keyTimes = k->keyTimes();
    if (!p.values.empty()) {
      p.from = p.values.front();
      p.to = p.values.back();
    }
  }
  return p;
}

void recordLayerAnimation(const Layer& layer, const std::string& key, const Animation& a, const Entry& entry,
                          AnimationRecord::Kind kind) {
  AnimationRecord r;
  r.kind = kind;
  r.key = key;
  r.layer = &layer;
  r.view = layer.delegateView();
  r.time = RunLoop::main().now();
  r.duration = a.effectiveDuration();
  r.delay = std::max(0.0, entry.startAt - r.time);
  r.timing = a.timingFunction() ? a.timingFunction()->describe() : std::string(kMediaTimingFunctionLinear);
  r.repeatCount = a.repeatCount();
  r.repeatDuration = a.repeatDuration();
  r.autoreverses = a.autoreverses();
  r.fillMode = a.fillMode();
  r.removedOnCompletion = a.isRemovedOnCompletion();
  r.speed = entry.rate * a.speed();
  if (auto s = dynamic_cast<const SpringAnimation*>(&a)) {
    r.timing = "spring";
    r.damping = s->damping();
    r.velocity = s->initialVelocity();
  }
  if (auto p = dynamic_cast<const PropertyAnimation*>(&a)) {
    r.cumulative = p->isCumulative();
    r.properties.push_back(propertyOf(layer, *p));
  }
  if (auto g = dynamic_cast<const AnimationGroup*>(&a))
    for (const auto& child : g->animations())
      if (auto p = dynamic_cast<const PropertyAnimation*>(child.get())) r.properties.push_back(propertyOf(layer, *p));
  if (auto t = dynamic_cast<const Transition*>(&a)) r.name = t->type() + (t->subtype().empty() ? "" : "/" + t->subtype());
  AnimationRecorder::shared().add(std::move(r));
}

AnimationRecord::Kind kindOf(const Animation& a) {
  if (dynamic_cast<const SpringAnimation*>(&a)) return AnimationRecord::Kind::LayerSpring;
  if (dynamic_cast<const KeyframeAnimation*>(&a)) return AnimationRecord::Kind::Keyframe;
  if (dynamic_cast<const AnimationGroup*>(&a)) return AnimationRecord::Kind::Group;
  if (dynamic_cast<const Transition*>(&a)) return AnimationRecord::Kind::LayerTransition;
  return AnimationRecord::Kind::Basic;
}

// ---- hooks ----

void onAdded(Layer& layer, const std::string& key, const std::shared_ptr<Animation>& anim) {
  auto& e = engine();
  const InternalAdd* how = e.internalAnimation == anim.get() ? e.internal : nullptr;
  auto entry = std::make_shared<Entry>();
  entry->layer = layer.weak_from_this();
  entry->layerRaw = &layer;
  entry->key = key;
  entry->original = anim;
  entry->snapshot = anim->copy();
  Access::dropDelegate(*entry->snapshot);
  entry->delegate = Access::takeDelegate(*anim);
  entry->rate = effectiveSpeed(layer);
  double now = RunLoop::main().now();
  if (how) entry->startAt = now + (entry->rate > 0 ? how->delay / entry->rate : 0);
  else entry->startAt = anim->beginTime() > 0 ? anim->beginTime() : now;
  double active = anim->activeDuration();
  entry->endAt = entry->rate > 0 && std::isfinite(active) ? entry->startAt + active / entry->rate : kInfinity;
  entry->blocksInteraction = how && how->blocksInteraction;
  if (how && how->group) entry->groups.push_back(how->group);
  for (auto& t : e.txns) entry->groups.push_back(t.group);
  for (auto& g : entry->groups) ++g->pending;
  e.entries.push_back(entry);
  if (!how) recordLayerAnimation(layer, key, *anim, *entry, kindOf(*anim));
  schedule(entry);
}

// The layer is being destroyed: its animations end without a report, and the
// blocks and transactions waiting for them are given up.
void dropSilently(const std::shared_ptr<Entry>& entry) {
  entry->stopped = true;
  cancelWork(*entry);
  entry->delegate.reset();
  for (auto& g : entry->groups) {
    --g->pending;
    g->fired = true;
    g->done = nullptr;
  }
  entry->groups.clear();
}

void onRemoved(Layer& layer, const std::string&, const std::shared_ptr<Animation>& anim) {
  auto& e = engine();
  std::shared_ptr<Entry> found;
  for (auto& entry : e.entries)
    if (entry->layerRaw == &layer && entry->original == anim) {
      found = entry;
      break;
    }
  if (!found || found.get() == e.completing) return;
  eraseEntry(found);
  if (layer.weak_from_this().expired()) dropSilently(found);
  else stopCut(found);
}

void onPresent(const Layer& model, Layer& presentation) {
  auto& e = engine();
  Suppress quiet;
  double now = RunLoop::main().now();
  auto list = e.entries;
  for (auto& entry : list)
    if (entry->layerRaw == &model && entry->snapshot) entry->snapshot->applyAt(presentation, (now - entry->startAt) * entry->rate);
}

void addImplicit(Layer& layer, const std::string& key, const LayerValue& from, const LayerValue& to) {
  double duration = Transaction::animationDuration();
  if (!(duration > 0)) return;
  auto anim = BasicAnimation::animationWithKeyPath(key);
  anim->setFromValue(presentationValueIfAnimating(layer, key, from));
  anim->setToValue(to);
  anim->setDuration(duration);
  auto timing = Transaction::animationTimingFunction();
  anim->setTimingFunction(timing ? timing : MediaTimingFunction::functionWithName(kMediaTimingFunctionDefault));
  AnimationRecord r;
  r.kind = AnimationRecord::Kind::Implicit;
  r.key = key;
  r.layer = &layer;
  r.time = RunLoop::main().now();
  r.duration = duration;
  r.timing = anim->timingFunction()->describe();
  r.speed = effectiveSpeed(layer);
  AnimationRecord::Property p;
  p.layer = &layer;
  p.keyPath = key;
  p.from = anim->fromValue();
  p.to = to;
  r.properties.push_back(p);
  AnimationRecorder::shared().add(std::move(r));
  addInternal(layer, anim, key, InternalAdd{});
}

void onChange(const LayerPropertyChange& change) {
  auto& e = engine();
  if (e.suppress > 0) return;
  if (!isAnimatableKey(change.keyPath)) return;
  if (Transaction::disableActions()) return;
  if (change.layer.delegateView()) {
    // Layers of views animate only inside view animation blocks.
    if (!e.sinks.empty()) e.sinks.back()->collect(change);
    return;
  }
  // Free-standing layers animate while code works with a transaction, once
  // they are part of a layer tree.
  if (e.txns.empty() || !change.layer.superlayer()) return;
  addImplicit(change.layer, change.keyPath, change.from, change.to);
}

bool interactionAllowed(const View& view) {
  const Layer* layer = &view.layer();
  for (const auto& entry : engine().entries)
    if (entry->layerRaw == layer && entry->blocksInteraction && !entry->stopped) return false;
  return true;
}

void onBackground() {
  // The system takes every animation away from an application that leaves the screen.
  auto list = engine().entries;
  std::vector<std::shared_ptr<Layer>> layers;
  for (auto& entry : list) {
    auto layer = entry->layer.lock();
    if (layer) {
      if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
    } else {
      eraseEntry(entry);
      stopCut(entry);
    }
  }
  for (auto& layer : layers) layer->removeAllAnimations();
}

// ---- transactions ----

Txn& innermostTxn() {
  auto& e = engine();
  if (e.txns.empty()) {
    Txn t;
    t.implicit = true;
    e.txns.push_back(std::move(t));
    RunLoop::main().post([] { Transaction::flush(); });
  }
  return e.txns.back();
}

void commitTxn(size_t index) {
  auto& e = engine();
  Txn t = std::move(e.txns[index]);
  e.txns.erase(e.txns.begin() + static_cast<std::ptrdiff_t>(index));
  auto completion = std::move(t.completion);
  t.group->done = [completion](bool) {
    if (completion) completion();
  };
  seal(t.group);
}

}  // namespace

void ensureInstalled() {
  auto& e = engine();
  if (e.installed.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(e.installing);
  if (e.installed.load(std::memory_order_relaxed)) return;
  Layer::setPropertyChangeHook(onChange);
  Layer::setAnimationHooks({onAdded, onRemoved, onPresent});
  View::setInteractionFilter(interactionAllowed);
  auto& center = NotificationCenter::defaultCenter();
  center.removeObserver(&e.observerToken);
  center.addObserver(&e.observerToken, kApplicationDidEnterBackgroundNotification, nullptr,
                     [](const Notification&) { onBackground(); });
  e.installed.store(true, std::memory_order_release);
}

void pushChangeSink(ChangeSink* sink) { engine().sinks.push_back(sink); }

void popChangeSink(ChangeSink* sink) {
  auto& v = engine().sinks;
  auto it = std::find(v.rbegin(), v.rend(), sink);
  if (it != v.rend()) v.erase(std::next(it).base());
}

void seal(const std::shared_ptr<CompletionGroup>& group) {
  group->sealed = true;
  if (group->pending <= 0) RunLoop::main().post([group] { maybeFire(group); });
}

void addInternal(Layer& layer, const std::shared_ptr<Animation>& animation, const std::string& key,
                 const InternalAdd& how) {
  ensureInstalled();
  auto& e = engine();
  const Animation* beforeAnim = e.internalAnimation;
  const InternalAdd* beforeHow = e.internal;
  e.internalAnimation = animation.get();
  e.internal = &how;
  layer.addAnimation(animation, key);
  e.internalAnimation = beforeAnim;
  e.internal = beforeHow;
}

void addTimedMember(const std::shared_ptr<CompletionGroup>& group, double seconds) {
  ensureInstalled();
  auto entry = std::make_shared<Entry>();
  double now = RunLoop::main().now();
  entry->startAt = now;
  entry->endAt = std::isfinite(seconds) ? now + std::max(0.0, seconds) : kInfinity;
  entry->groups.push_back(group);
  ++group->pending;
  engine().entries.push_back(entry);
  schedule(entry);
}

LayerValue presentationValueIfAnimating(const Layer& layer, const std::string& keyPath, const LayerValue& fallback) {
  std::string root = rootOf(keyPath);
  bool affected = false;
  for (const auto& entry : engine().entries) {
    if (entry->layerRaw != &layer || !entry->snapshot) continue;
    for (const auto& k : entry->snapshot->keyPaths())
      if (rootOf(k) == root) affected = true;
  }
  if (!affected) return fallback;
  auto presentation = layer.presentationLayer();
  LayerValue v = valueForKeyPath(*presentation, keyPath);
  return std::holds_alternative<std::monostate>(v) ? fallback : v;
}

std::string freeKey(const Layer& layer, const std::string& keyPath) {
  if (!layer.animationForKey(keyPath)) return keyPath;
  for (int n = 2;; ++n) {
    std::string key = keyPath + "-" + std::to_string(n);
    if (!layer.animationForKey(key)) return key;
  }
}

double effectiveSpeed(const Layer& layer) {
  double rate = 1;
  for (const Layer* l = &layer; l;) {
    rate *= l->speed();
    auto s = l->superlayer();
    l = s.get();
  }
  return rate;
}

Suppress::Suppress() { ++engine().suppress; }
Suppress::~Suppress() { --engine().suppress; }

}  // namespace animation_detail

std::optional<double> animationProgress(const Layer& layer, const std::string& key) {
  auto anim = layer.animationForKey(key);
  if (!anim) return std::nullopt;
  auto& e = animation_detail::engine();
  for (const auto& entry : e.entries) {
    if (entry->layerRaw != &layer || entry->original != anim) continue;
    double now = RunLoop::main().now();
    auto ph = entry->snapshot->phaseAt((now - entry->startAt) * entry->rate);
    if (!ph.active) return std::nullopt;
    double p = anim->timingFunction() ? anim->timingFunction()->evaluate(ph.progress) : ph.progress;
    if (auto t = dynamic_cast<const Transition*>(anim.get()))
      p = t->startProgress() + (t->endProgress() - t->startProgress()) * p;
    return p;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Transactions

void Transaction::begin() {
  animation_detail::ensureInstalled();
  animation_detail::engine().txns.emplace_back();
}

void Transaction::commit() {
  auto& txns = animation_detail::engine().txns;
  for (size_t i = txns.size(); i-- > 0;) {
    if (!txns[i].implicit) {
      animation_detail::commitTxn(i);
      return;
    }
  }
  APP_LOG("ui", "commit without a matching begin");
}

void Transaction::flush() {
  auto& txns = animation_detail::engine().txns;
  for (size_t i = 0; i < txns.size(); ++i) {
    if (txns[i].implicit) {
      animation_detail::commitTxn(i);
      return;
    }
  }
}

double Transaction::animationDuration() {
  for (auto it = animation_detail::engine().txns.rbegin(); it != animation_detail::engine().txns.rend(); ++it)
    if (it->duration) return *it->duration;
  return 0.25;
}

void Transaction::setAnimationDuration(double d) {
  animation_detail::ensureInstalled();
  animation_detail::innermostTxn().duration = d;
}

std::shared_ptr<MediaTimingFunction> Transaction::animationTimingFunction() {
  for (auto it = animation_detail::engine().txns.rbegin(); it != animation_detail::engine().txns.rend(); ++it)
    if (it->timingSet) return it->timing;
  return nullptr;
}

void Transaction::setAnimationTimingFunction(std::shared_ptr<MediaTimingFunction> f) {
  animation_detail::ensureInstalled();
  auto& t = animation_detail::innermostTxn();
  t.timingSet = true;
  t.timing = std::move(f);
}

bool Transaction::disableActions() {
  for (auto it = animation_detail::engine().txns.rbegin(); it != animation_detail::engine().txns.rend(); ++it)
    if (it->disableActions) return *it->disableActions;
  return false;
}

void Transaction::setDisableActions(bool disable) {
  animation_detail::ensureInstalled();
  animation_detail::innermostTxn().disableActions = disable;
}

std::function<void()> Transaction::completionBlock() {
  auto& txns = animation_detail::engine().txns;
  return txns.empty() ? nullptr : txns.back().completion;
}

void Transaction::setCompletionBlock(std::function<void()> block) {
  animation_detail::ensureInstalled();
  animation_detail::innermostTxn().completion = std::move(block);
}

}  // namespace platform::ui
