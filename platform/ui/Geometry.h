#pragma once
// Points, sizes, rectangles, edge insets and transforms in the platform's terms.
//
// Rectangles follow the platform's rules: a rectangle with a negative width or
// height is read in its standardized form; the null rectangle (origin at
// infinity) is what an intersection of disjoint rectangles gives and is the
// identity of union; a rectangle is empty when it is null or has no area.
#include <cmath>
#include <limits>
#include <string>

namespace platform::ui {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
  Point operator*(double s) const { return {x * s, y * s}; }
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
  Rect(Point o, Size s) : origin(o), size(s) {}
  bool operator==(const Rect&) const = default;

  static Rect null();
  static Rect infinite();
  static Rect zero() { return {}; }

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  // Edges and centre of the standardized rectangle.
  double minX() const;
  double midX() const;
  double maxX() const;
  double minY() const;
  double midY() const;
  double maxY() const;
  Point center() const { return {midX(), midY()}; }

  bool isNull() const;
  bool isEmpty() const;
  bool isInfinite() const;

  Rect standardized() const;
  Rect offsetBy(double dx, double dy) const;
  // Shrinks by dx on the left and right and dy on the top and bottom (negative
  // values grow); null when nothing is left.
  Rect insetBy(double dx, double dy) const;
  Rect inset(const EdgeInsets& insets) const;
  // The smallest rectangle with integral edges that holds this one.
  Rect integral() const;
  // Null when the rectangles do not intersect.
  Rect intersection(const Rect& other) const;
  Rect unionWith(const Rect& other) const;
  // Half-open: the maximum edges are outside.
  bool contains(Point p) const;
  bool contains(const Rect& other) const;
  bool intersects(const Rect& other) const;
  // Cuts `amount` off the given edge: the slice and the remainder.
  enum class Edge { MinX, MinY, MaxX, MaxY };
  void divide(double amount, Edge edge, Rect& slice, Rect& remainder) const;
};

// Equality within a small tolerance, for values that went through arithmetic.
bool nearlyEqual(double a, double b, double epsilon = 1e-9);
bool nearlyEqual(Point a, Point b, double epsilon = 1e-9);
bool nearlyEqual(Size a, Size b, double epsilon = 1e-9);
bool nearlyEqual(const Rect& a, const Rect& b, double epsilon = 1e-9);

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool operator==(const AffineTransform&) const = default;

  static AffineTransform identity() { return {}; }
  static AffineTransform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static AffineTransform makeTranslation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  // Counter-clockwise in a y-up system, clockwise on screen (y down).
  static AffineTransform makeRotation(double angle);

  bool isIdentity() const;
  // Applies `other` after this one.
  AffineTransform concat(const AffineTransform& other) const;
  // The platform's CGAffineTransformScale/Translate/Rotate: the new operation
  // is applied first, then this transform.
  AffineTransform scale(double sx, double sy) const;
  AffineTransform translate(double tx, double ty) const;
  AffineTransform rotate(double angle) const;
  // A transform that cannot be inverted comes back unchanged.
  AffineTransform invert() const;
  bool isInvertible() const;

  Point apply(Point p) const;
  // Vectors: no translation.
  Size apply(Size s) const;
  // The bounding box of the transformed corners.
  Rect apply(const Rect& r) const;
};

// A 4x4 layer transform in the platform's row-vector form: a point (x, y, z, 1)
// multiplied from the left; m34 is the perspective entry.
struct Transform3D {
  double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
  double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
  double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
  double m41 = 0, m42 = 0, m43 = 0, m44 = 1;
  bool operator==(const Transform3D&) const = default;

  static Transform3D identity() { return {}; }
  static Transform3D makeTranslation(double tx, double ty, double tz);
  static Transform3D makeScale(double sx, double sy, double sz);
  // Rotation by `angle` radians about the axis (x, y, z); a zero axis gives identity.
  static Transform3D makeRotation(double angle, double x, double y, double z);
  static Transform3D makeAffine(const AffineTransform& t);

  bool isIdentity() const;
  bool isAffine() const;
  AffineTransform affine() const;

  // Applies `other` after this one.
  Transform3D concat(const Transform3D& other) const;
  Transform3D translate(double tx, double ty, double tz) const;
  Transform3D scale(double sx, double sy, double sz) const;
  Transform3D rotate(double angle, double x, double y, double z) const;
  // A transform that cannot be inverted comes back unchanged.
  Transform3D invert() const;

  // A point of the plane z = 0, projected back onto it (divided by w).
  Point apply(Point p) const;
  // The inverse of apply for points of the plane; false when the mapping is singular.
  bool unapply(Point p, Point& out) const;
  Rect apply(const Rect& r) const;
};

std::string toString(Point p);
std::string toString(Size s);
std::string toString(const Rect& r);

constexpr double kPi = 3.14159265358979323846;

}  // namespace platform::ui
