#pragma once
// A path of lines and curves, for shadow paths, shape layers and drawing.
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

enum class RectCorner : unsigned {
  TopLeft = 1 << 0,
  TopRight = 1 << 1,
  BottomLeft = 1 << 2,
  BottomRight = 1 << 3,
  AllCorners = 0xF,
};

class BezierPath {
 public:
  enum class ElementType { MoveTo, LineTo, QuadCurveTo, CurveTo, Close };
  struct Element {
    ElementType type;
    Point points[3];  // end point last: MoveTo/LineTo use [0], QuadCurveTo [0..1], CurveTo [0..2]
    bool operator==(const Element& o) const;
  };
  enum class LineCap { Butt, Round, Square };
  enum class LineJoin { Miter, Round, Bevel };

  BezierPath() = default;
  static BezierPath bezierPath() { return {}; }
  static BezierPath withRect(const Rect& rect);
  static BezierPath withOvalInRect(const Rect& rect);
  static BezierPath withRoundedRect(const Rect& rect, double cornerRadius);
  static BezierPath withRoundedRect(const Rect& rect, unsigned corners, Size cornerRadii);
  static BezierPath withArcCenter(Point center, double radius, double startAngle, double endAngle, bool clockwise);

  void moveToPoint(Point p);
  void addLineToPoint(Point p);
  void addQuadCurveToPoint(Point end, Point control);
  void addCurveToPoint(Point end, Point control1, Point control2);
  // Joins the arc to the current point with a line (or starts with it).
  void addArcWithCenter(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  void closePath();
  void appendPath(const BezierPath& other);
  void removeAllPoints();
  void applyTransform(const AffineTransform& t);

  bool isEmpty() const { return elements_.empty(); }
  Point currentPoint() const { return current_; }
  const std::vector<Element>& elements() const { return elements_; }
  // The box of all points, control points included (the platform's `bounds`).
  Rect bounds() const;
  // The box of the curve itself.
  Rect pathBounds() const;
  // Inside the filled area (non-zero or even-odd rule as set).
  bool containsPoint(Point p) const;
  // The outline as line segments: each sub-path a polyline (closed ones repeat their first point).
  std::vector<std::vector<Point>> flattened(double tolerance = 0.25) const;

  double lineWidth = 1;
  LineCap lineCapStyle = LineCap::Butt;
  LineJoin lineJoinStyle = LineJoin::Miter;
  double miterLimit = 10;
  bool usesEvenOddFillRule = false;

  bool operator==(const BezierPath& o) const;

 private:
  std::vector<Element> elements_;
  Point current_;
  Point subpathStart_;
  bool hasCurrent_ = false;
};

}  // namespace platform::ui
