/*
 * Builds paths as a list of move, line, curve and close elements and answers geometric questions
 * about them. The add methods append elements and keep the current point and sub-path start in
 * step, and the shape factories go through them. pathBounds() and containsPoint() first flatten
 * curves to polylines, while bounds() reads the stored points directly.
 */
#include "platform/ui/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

bool BezierPath::Element::operator==(const Element& o) const {
  if (type != o.type) return false;
  for (int i = 0; i < 3; ++i)
    if (!(points[i] == o.points[i])) return false;
  return true;
}

bool BezierPath::operator==(const BezierPath& o) const {
  // The current point isn't compared, as it follows from the elements.
  return elements_ == o.elements_ && lineWidth == o.lineWidth && usesEvenOddFillRule == o.usesEvenOddFillRule;
}

void BezierPath::moveToPoint(Point p) {
  elements_.push_back({ElementType::MoveTo, {p, {}, {}}});
  // The sub-path start is remembered because closePath() returns to it.
  current_ = subpathStart_ = p;
  hasCurrent_ = true;
}

void BezierPath::addLineToPoint(Point p) {
  // A line needs a starting point. On an empty path, adding a line to (5, 5) records just a move
  // to (5, 5).
  if (!hasCurrent_) {
    moveToPoint(p);
    return;
  }
  elements_.push_back({ElementType::LineTo, {p, {}, {}}});
  current_ = p;
}

void BezierPath::addQuadCurveToPoint(Point end, Point control) {
  // With no current point the curve starts at its control point. The element stores control before
  // end, the reverse of the parameter order.
  if (!hasCurrent_) moveToPoint(control);
  elements_.push_back({ElementType::QuadCurveTo, {control, end, {}}});
  current_ = end;
}

void BezierPath::addCurveToPoint(Point end, Point c1, Point c2) {
  if (!hasCurrent_) moveToPoint(c1);
  elements_.push_back({ElementType::CurveTo, {c1, c2, end}});
  current_ = end;
}

void BezierPath::closePath() {
  if (!hasCurrent_) return;
  elements_.push_back({ElementType::Close, {}});
  // Whatever is added next continues from the sub-path's start, not from the last point drawn.
  current_ = subpathStart_;
}

// Replays each element through the add methods, so the current point and sub-path start end up as
// if the other path had been drawn here.
void BezierPath::appendPath(const BezierPath& other) {
  for (const auto& e : other.elements_) {
    switch (e.type) {
      case ElementType::MoveTo: moveToPoint(e.points[0]); break;
      case ElementType::LineTo: addLineToPoint(e.points[0]); break;
      // Swaps the stored order (control, end) back to the parameter order (end, control).
      case ElementType::QuadCurveTo: addQuadCurveToPoint(e.points[1], e.points[0]); break;
      case ElementType::CurveTo: addCurveToPoint(e.points[2], e.points[0], e.points[1]); break;
      case ElementType::Close: closePath(); break;
    }
  }
}

void BezierPath::removeAllPoints() {
  elements_.clear();
  hasCurrent_ = false;
  current_ = subpathStart_ = {};
}

void BezierPath::applyTransform(const AffineTransform& t) {
  for (auto& e : elements_)
    for (auto& p : e.points) p = t.apply(p);
  // The drawing state moves along, so later segments join the transformed path.
  current_ = t.apply(current_);
  subpathStart_ = t.apply(subpathStart_);
}

void BezierPath::addArcWithCenter(Point c, double r, double start, double end, bool clockwise) {
  // Screen coordinates (y down): clockwise means increasing angle.
  double sweep = end - start;
  const double twoPi = 2 * kPi;
  if (clockwise) {
    // fmod keeps the sign, so adding a full turn gives a sweep above 0 and up to 2π. From 3π/2 to
    // π/2 the sweep is -π and becomes π.
    if (sweep < 0) sweep = std::fmod(sweep, twoPi) + twoPi;
    if (sweep > twoPi) sweep = twoPi;
  } else {
    // The mirror case: counterclockwise from 0 to π/2 becomes -3π/2, the long way round.
    if (sweep > 0) sweep = std::fmod(sweep, twoPi) - twoPi;
    if (sweep < -twoPi) sweep = -twoPi;
  }
  Point p0{c.x + r * std::cos(start), c.y + r * std::sin(start)};
  // An existing path is joined to the arc's start by a straight line.
  if (hasCurrent_) addLineToPoint(p0);
  else moveToPoint(p0);
  // One curve per quarter turn at most: a sweep of 3π/4 gives 2. The small subtraction stops
  // rounding error from adding a segment to a full circle's 4, and max() keeps one for a zero
  // sweep.
  int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
  double step = sweep / segments;
  double a = start;
  for (int i = 0; i < segments; ++i) {
    double b = a + step;
    // Handle length as a fraction of the radius, about 0.5523 for a quarter turn. It is negative
    // for a counterclockwise step, which turns the handles round.
    double k = 4.0 / 3.0 * std::tan((b - a) / 4);
    Point s{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    Point e{c.x + r * std::cos(b), c.y + r * std::sin(b)};
    Point c1{s.x - k * r * std::sin(a), s.y + k * r * std::cos(a)};
    Point c2{e.x + k * r * std::sin(b), e.y - k * r * std::cos(b)};
    addCurveToPoint(e, c1, c2);
    a = b;
  }
}

BezierPath BezierPath::withArcCenter(Point center, double radius, double startAngle, double endAngle,
                                     bool clockwise) {
  BezierPath p;
  p.addArcWithCenter(center, radius, startAngle, endAngle, clockwise);
  return p;
}

BezierPath BezierPath::withRect(const Rect& rect) {
  Rect r = rect.standardized();
  BezierPath p;
  p.moveToPoint({r.minX(), r.minY()});
  p.addLineToPoint({r.maxX(), r.minY()});
  p.addLineToPoint({r.maxX(), r.maxY()});
  p.addLineToPoint({r.minX(), r.maxY()});
  p.closePath();
  return p;
}

BezierPath BezierPath::withOvalInRect(const Rect& rect) {
  Rect r = rect.standardized();
  // The value the arc formula gives for a quarter turn, 4/3 · tan(π/8).
  const double k = 0.5522847498307936;
  double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
  BezierPath p;
  // Starts at the rightmost point and runs through bottom, left and top. For a 100 by 50 rect at
  // the origin it goes from (100, 25) to (50, 50) first.
  p.moveToPoint({cx + rx, cy});
  p.addCurveToPoint({cx, cy + ry}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry});
  p.addCurveToPoint({cx - rx, cy}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry});
  p.addCurveToPoint({cx, cy - ry}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry});
  p.addCurveToPoint({cx + rx, cy}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry});
  p.closePath();
  return p;
}

BezierPath BezierPath::withRoundedRect(const Rect& rect, double radius) {
  return withRoundedRect(rect, static_cast<unsigned>(RectCorner::AllCorners), {radius, radius});
}

BezierPath BezierPath::withRoundedRect(const Rect& rect, unsigned corners, Size radii) {
  Rect r = rect.standardized();
  // Each axis is limited to half the side, so opposite corners can't overlap. A 100 by 40 rect
  // with radii of 30 gets rx 30 and ry 20.
  double rx = std::clamp(radii.width, 0.0, r.width() / 2);
  double ry = std::clamp(radii.height, 0.0, r.height() / 2);
  const double k = 0.5522847498307936;
  auto has = [&](RectCorner c) { return (corners & static_cast<unsigned>(c)) != 0; };
  BezierPath p;
  // Factors of 1 or 0: a corner that isn't rounded gets no inset, so its two edges meet at the
  // rect's corner.
  double tl = has(RectCorner::TopLeft) ? 1 : 0, tr = has(RectCorner::TopRight) ? 1 : 0;
  double bl = has(RectCorner::BottomLeft) ? 1 : 0, br = has(RectCorner::BottomRight) ? 1 : 0;
  p.moveToPoint({r.minX() + rx * tl, r.minY()});
  p.addLineToPoint({r.maxX() - rx * tr, r.minY()});
  if (tr) p.addCurveToPoint({r.maxX(), r.minY() + ry}, {r.maxX() - rx + k * rx, r.minY()}, {r.maxX(), r.minY() + ry - k * ry});
  p.addLineToPoint({r.maxX(), r.maxY() - ry * br});
  if (br) p.addCurveToPoint({r.maxX() - rx, r.maxY()}, {r.maxX(), r.maxY() - ry + k * ry}, {r.maxX() - rx + k * rx, r.maxY()});
  p.addLineToPoint({r.minX() + rx * bl, r.maxY()});
  if (bl) p.addCurveToPoint({r.minX(), r.maxY() - ry}, {r.minX() + rx - k * rx, r.maxY()}, {r.minX(), r.maxY() - ry + k * ry});
  p.addLineToPoint({r.minX(), r.minY() + ry * tl});
  if (tl) p.addCurveToPoint({r.minX() + rx, r.minY()}, {r.minX(), r.minY() + ry - k * ry}, {r.minX() + rx - k * rx, r.minY()});
  p.closePath();
  return p;
}

// Includes control points, so the box can be larger than the curve. A quad curve from (0, 0) to
// (10, 0) with control (5, 10) gives height 10, though it rises only to 5.
Rect BezierPath::bounds() const {
  if (elements_.empty()) return Rect::null();
  Rect box = Rect::null();
  for (const auto& e : elements_) {
    // Counts the points each element uses, keeping unused slots out of the box.
    int n = e.type == ElementType::Close ? 0 : e.type == ElementType::CurveTo ? 3 : e.type == ElementType::QuadCurveTo ? 2 : 1;
    for (int i = 0; i < n; ++i) box = box.unionWith(Rect(e.points[i], Size{}));
  }
  return box;
}

std::vector<std::vector<Point>> BezierPath::flattened(double tolerance) const {
  std::vector<std::vector<Point>> out;
  Point cur, start;
  auto ensure = [&] {
    // Gives drawing elements a polyline to extend when no move came first.
    if (out.empty()) out.push_back({cur});
  };
  for (const auto& e : elements_) {
    switch (e.type) {
      case ElementType::MoveTo:
        cur = start = e.points[0];
        out.push_back({cur});
        break;
      case ElementType::LineTo:
        ensure();
        cur = e.points[0];
        out.back().push_back(cur);
        break;
      case ElementType::QuadCurveTo:
      case ElementType::CurveTo: {
        ensure();
        Point p0 = cur;
        Point c1 = e.points[0];
        // A quad curve uses its one control point twice, so the length below is right for both
        // kinds.
        Point c2 = e.type == ElementType::CurveTo ? e.points[1] : e.points[0];
        Point p3 = e.type == ElementType::CurveTo ? e.points[2] : e.points[1];
        double len = std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                     std::hypot(p3.x - c2.x, p3.y - c2.y);
        // The control polygon is at least as long as the curve. Length 100 with tolerance 0.5
        // gives 50 steps. The floor of 0.01 avoids division by zero.
        int steps = std::clamp(static_cast<int>(std::ceil(len / std::max(tolerance, 0.01) / 4)), 2, 256);
        for (int i = 1; i <= steps; ++i) {
          double t = static_cast<double>(i) / steps, u = 1 - t;
          Point q;
          if (e.type == ElementType::CurveTo) {
            q = {u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                 u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y};
          } else {
            q = {u * u * p0.x + 2 * u * t * c1.x + t * t * p3.x, u * u * p0.y + 2 * u * t * c1.y + t * t * p3.y};
          }
          out.back().push_back(q);
        }
        cur = p3;
        break;
      }
      case ElementType::Close:
        ensure();
        out.back().push_back(start);
        cur = start;
        break;
    }
  }
  return out;
}

// Boxes the sampled points, so it follows the curve itself more closely than bounds() does.
Rect BezierPath::pathBounds() const {
  Rect box = Rect::null();
  for (const auto& poly : flattened())
    for (const auto& p : poly) box = box.unionWith(Rect(p, Size{}));
  return box;
}

// Counts the edges crossed by a ray going right from the point.
bool BezierPath::containsPoint(Point p) const {
  int winding = 0, crossings = 0;
  for (const auto& poly : flattened()) {
    if (poly.size() < 2) continue;
    std::vector<Point> ring = poly;
    if (!(ring.front() == ring.back())) ring.push_back(ring.front());  // filling closes every sub-path
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
      Point a = ring[i], b = ring[i + 1];
      // The half-open test counts a vertex at the ray's height once where an edge chain passes
      // through it, and skips horizontal edges, so the division below never has a zero divisor.
      if ((a.y <= p.y) != (b.y <= p.y)) {
        double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x > p.x) {
          ++crossings;
          winding += b.y > a.y ? 1 : -1;
        }
      }
    }
  }
  // Inside two nested squares drawn in the same direction, winding is 2 or -2 and crossings are 2:
  // inside by the winding rule, outside by even-odd.
  return usesEvenOddFillRule ? (crossings % 2) == 1 : winding != 0;
}

}  // namespace platform::ui
