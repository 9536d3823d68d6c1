// Reading and writing a layer's properties by key path ("position.x",
// "bounds.size.width", "transform.rotation.z", ...), as animations address them.
#include <functional>

#include "platform/ui/LayerAnimation.h"
#include "platform/ui/TransformDecomposition.h"

namespace platform::ui {

using namespace animation_detail;

namespace {

// Cuts at the first dot and leaves later dots in the tail: "bounds.size.width" gives {"bounds",
// "size.width"}, and rectField splits that tail again. A key without a dot gives an empty tail,
// which stands for the whole value.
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

// Changes p only when it returns true. The whole point needs a Point in v and a component needs a
// double, since std::get_if converts nothing. The comma expressions assign first and then yield
// true.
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

// Works down one level and lets the point or size setter judge the rest. For "bounds.size.width"
// it receives "size.width", splits it into "size" and "width", and setSizeField writes
// r.size.width; the origin and height stay as the caller passed them.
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

// The components are worked out from the matrix on every read. The tail is compared as one string
// rather than split, so "rotation" and "rotation.z" are two spellings of the same angle.
LayerValue transformField(const Transform3D& t, const std::string& rest) {
  if (rest.empty()) return t;
  Decomposed d = decompose(t);
  if (rest == "rotation" || rest == "rotation.z") return d.rz;
  if (rest == "rotation.x" || rest == "rotation.y") return 0.0;
  // One number has to stand for two axes here, so it is their mean: sx 2 and sy 4 read as 3. sz
  // has no part in it.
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

// Writes into the caller's copy of a matrix in one of three ways: translations go straight into
// its elements, x and y turns are concatenated, and z turns and scales either rebuild the matrix
// from its parts or, when it is not planar, are concatenated as a correction. On false, t is
// unchanged.
bool setTransformField(Transform3D& t, const std::string& rest, const LayerValue& v) {
  if (rest.empty()) {
    if (auto x = std::get_if<Transform3D>(&v)) return t = *x, true;
    return false;
  }
  // Handled before the double check below because a whole translation arrives as a Size, matching
  // what transformField returns for it. m43 is left alone.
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
  // compose builds the matrix from d alone, so whatever the decomposition does not carry would be
  // lost. That is why a non-planar matrix takes the branches that multiply it instead.
  bool planar = isPlanar(t);
  // A non-planar matrix gets just the missing part of the turn: with rz at 0.5 and a value of 2,
  // the rotation added is 1.5.
  if (rest == "rotation" || rest == "rotation.z") {
    if (planar) d.rz = value;
    else return t = Transform3D::makeRotation(value - d.rz, 0, 0, 1).concat(t), true;
  } else if (rest == "scale" || rest == "scale.x" || rest == "scale.y" || rest == "scale.z") {
    // Each factor is the ratio of wanted to present scale: sx 2 and value 3 give 1.5. An axis the
    // key does not name keeps factor 1, and so does an axis whose scale is 0, where the ratio
    // would divide by zero.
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

// Calls set only if v holds exactly T and reports whether it did; a bool offered for a double is
// refused, not converted. T is spelled out at each call because it cannot be deduced from a
// lambda.
template <class T>
bool assign(const LayerValue& v, const std::function<void(const T&)>& set) {
  if (auto x = std::get_if<T>(&v)) {
    set(*x);
    return true;
  }
  return false;
}

}  // namespace

// Tries the keys common to every layer first, then those of the shape and gradient subclasses.
// Keys with components hand the tail to a field helper; the others go through whole. An unknown
// key, or a subclass key on a layer of another class, ends in the empty value.
LayerValue valueForKeyPath(const Layer& layer, const std::string& keyPath) {
  const auto parts = splitKeyPath(keyPath);
  const std::string& head = parts.first;
  const bool bare = parts.second.empty();
  const std::string& rest = parts.second;
  // Refuses a tail on a value that has no components: "opacity" gives the number, "opacity.x"
  // gives an empty value.
  auto whole = [bare](LayerValue v) { return bare ? v : LayerValue(); };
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

// Mirrors valueForKeyPath for writing and returns whether a setter was called. Component writes
// read, modify and write back: the current value is copied, the helper edits the copy, and the
// layer's setter receives the complete result.
bool setValueForKeyPath(Layer& layer, const std::string& keyPath, const LayerValue& v) {
  auto [head, rest] = splitKeyPath(keyPath);
  if (head == "position") {
    Point p = layer.position();
    // The && keeps the setter from running when the helper refused the value, and the comma gives
    // the setter call a true result. The structured keys below follow the same pattern.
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
  // From here on a tail is valid just for the two gradient points, so "opacity.x" or "path.x" ends
  // in false. Later lines can then assume an empty tail and deal in whole values.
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
  // The alternative is the optional itself, so an optional without a colour also matches and is
  // handed to the setter as such.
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

}  // namespace platform::ui
