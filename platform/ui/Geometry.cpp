/*
 * Implements rectangle arithmetic and 2D and 3D transforms for layout and hit testing. Rectangles
 * may have negative sizes; the edge accessors and standardized() hide that, and the other
 * operations build on them. A special null rectangle stands for "no area" and is checked first in
 * most operations, because its infinite origin would spoil the arithmetic. Both transform types
 * treat points as row vectors, so a.concat(b) applies a first and then b, and translation sits in
 * the last row. Applying a transform to a rectangle returns the upright box around its four mapped
 * corners.
 */
#include "platform/ui/Geometry.h"

#include <algorithm>
#include <cstdio>

namespace platform::ui {
namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// The platform's infinite rectangle.
constexpr double kInfMin = -8.988465674311579e+307;
// The start is about minus half of this size, so the far edge comes out near +8.99e307 and does
// not overflow to infinity.
constexpr double kInfSize = 1.7976931348623157e+308;
}  // namespace

// Null differs from empty: it is recognised by its origin at plus infinity, while an empty
// rectangle still has a position.
Rect Rect::null() { return Rect(kInf, kInf, 0, 0); }
Rect Rect::infinite() { return Rect(kInfMin, kInfMin, kInfSize, kInfSize); }

// With a negative width the origin is the right edge: x 10 and width -4 give minX 6 and maxX 10.
double Rect::minX() const { return size.width < 0 ? origin.x + size.width : origin.x; }
double Rect::maxX() const { return size.width < 0 ? origin.x : origin.x + size.width; }
double Rect::minY() const { return size.height < 0 ? origin.y + size.height : origin.y; }
double Rect::maxY() const { return size.height < 0 ? origin.y : origin.y + size.height; }
// Needs no sign check, since adding half of a signed width reaches the middle from either edge.
double Rect::midX() const { return origin.x + size.width / 2; }
double Rect::midY() const { return origin.y + size.height / 2; }

// Only the origin decides; the size is not looked at, and both coordinates have to be plus
// infinity.
bool Rect::isNull() const { return std::isinf(origin.x) && origin.x > 0 && std::isinf(origin.y) && origin.y > 0; }
// A negative size is not empty, because it describes a real area measured from the opposite
// corner.
bool Rect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }
bool Rect::isInfinite() const { return *this == infinite(); }

// Gives the same area with non-negative sizes and the origin at its minimum corner. Null is passed
// through so that it stays recognisable.
Rect Rect::standardized() const {
  if (isNull()) return *this;
  return Rect(minX(), minY(), std::fabs(size.width), std::fabs(size.height));
}

// The result is standardized even when both offsets are 0, so it can differ field by field from a
// rectangle with negative sizes.
Rect Rect::offsetBy(double dx, double dy) const {
  if (isNull()) return *this;
  Rect r = standardized();
  r.origin.x += dx;
  r.origin.y += dy;
  return r;
}

// Negative amounts grow the rectangle. Starting from {0, 0, 10, 10}, dx 5 leaves a rectangle of
// width 0 at x 5, while dx 6 would give width -2 and returns null.
Rect Rect::insetBy(double dx, double dy) const {
  if (isNull()) return *this;
  Rect r = standardized();
  r.origin.x += dx;
  r.origin.y += dy;
  r.size.width -= 2 * dx;
  r.size.height -= 2 * dy;
  if (r.size.width < 0 || r.size.height < 0) return null();
  return r;
}

// Unlike insetBy, too large an inset does not give null: a width of 10 with left and right at 8
// becomes -6.
Rect Rect::inset(const EdgeInsets& e) const {
  if (isNull()) return *this;
  Rect r = standardized();
  // The platform's UIEdgeInsetsInsetRect keeps whatever comes out, negative sizes included.
  return Rect(r.origin.x + e.left, r.origin.y + e.top, r.size.width - e.left - e.right,
              r.size.height - e.top - e.bottom);
}

// Rounds the edges outward, not the size, so the result covers the original: x 0.5 with width 1
// spans 0.5 to 1.5 and becomes x 0 with width 2.
Rect Rect::integral() const {
  if (isNull() || isInfinite()) return *this;
  Rect r = standardized();
  double x0 = std::floor(r.minX()), y0 = std::floor(r.minY());
  double x1 = std::ceil(r.maxX()), y1 = std::ceil(r.maxY());
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Rectangles that merely share an edge do not intersect. One of zero width lying strictly inside
// another does.
bool Rect::intersects(const Rect& o) const {
  if (isNull() || o.isNull()) return false;
  if (maxX() <= o.minX() || o.maxX() <= minX()) return false;
  if (maxY() <= o.minY() || o.maxY() <= minY()) return false;
  return true;
}

// Once intersects() has passed, the inner edges are in order and the computed size cannot be
// negative.
Rect Rect::intersection(const Rect& o) const {
  if (!intersects(o)) return null();
  double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
  double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Null is the neutral element, so a union can be accumulated starting from null(). An empty but
// non-null rectangle still counts by its position: {0, 0, 10, 10} with {20, 20, 0, 0} gives {0, 0,
// 20, 20}.
Rect Rect::unionWith(const Rect& o) const {
  if (isNull()) return o.standardized();
  if (o.isNull()) return standardized();
  double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
  double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The minimum edges belong to the rectangle and the maximum edges do not, so a point on the border
// between two adjacent rectangles lies in just one of them.
bool Rect::contains(Point p) const {
  if (isNull()) return false;
  return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

// Edges may coincide here, so a rectangle contains itself. Null lies inside every non-null
// rectangle but contains nothing.
bool Rect::contains(const Rect& o) const {
  if (isNull()) return false;
  if (o.isNull()) return true;
  return o.minX() >= minX() && o.maxX() <= maxX() && o.minY() >= minY() && o.maxY() <= maxY();
}

void Rect::divide(double amount, Edge edge, Rect& slice, Rect& remainder) const {
  if (isNull()) {
    slice = remainder = null();
    return;
  }
  // Works on a copy, so slice or remainder may be the very rectangle being divided.
  Rect r = standardized();
  bool horizontal = edge == Edge::MinX || edge == Edge::MaxX;
  double extent = horizontal ? r.size.width : r.size.height;
  // Keeps both parts from going negative: cutting 15 off a width of 10 gives a slice of 10 and a
  // remainder of width 0.
  amount = std::clamp(amount, 0.0, extent);
  slice = remainder = r;
  switch (edge) {
    case Edge::MinX:
      slice.size.width = amount;
      remainder.origin.x += amount;
      remainder.size.width -= amount;
      break;
    case Edge::MaxX:
      // Cutting from a maximum edge moves the slice's origin and leaves the remainder's in place;
      // for a minimum edge it is the other way round.
      slice.origin.x = r.maxX() - amount;
      slice.size.width = amount;
      remainder.size.width -= amount;
      break;
    case Edge::MinY:
      slice.size.height = amount;
      remainder.origin.y += amount;
      remainder.size.height -= amount;
      break;
    case Edge::MaxY:
      slice.origin.y = r.maxY() - amount;
      slice.size.height = amount;
      remainder.size.height -= amount;
      break;
  }
}

// The tolerance is absolute and inclusive; it does not scale with the size of the values.
bool nearlyEqual(double a, double b, double eps) { return std::fabs(a - b) <= eps; }
bool nearlyEqual(Point a, Point b, double eps) { return nearlyEqual(a.x, b.x, eps) && nearlyEqual(a.y, b.y, eps); }
bool nearlyEqual(Size a, Size b, double eps) {
  return nearlyEqual(a.width, b.width, eps) && nearlyEqual(a.height, b.height, eps);
}
bool nearlyEqual(const Rect& a, const Rect& b, double eps) {
  return nearlyEqual(a.origin, b.origin, eps) && nearlyEqual(a.size, b.size, eps);
}

// ---- AffineTransform ----

AffineTransform AffineTransform::makeRotation(double angle) {
  // The angle is in radians. In row-vector form a quarter turn maps (1, 0) to (0, 1), up to
  // rounding.
  double c = std::cos(angle), s = std::sin(angle);
  return {c, s, -s, c, 0, 0};
}

bool AffineTransform::isIdentity() const { return *this == AffineTransform{}; }

// Multiplies this * o, so this acts on a point first. Translating by 10 and then concatenating a
// scale of 2 gives tx 20, because the scale also stretches the offset.
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
  return {a * o.a + b * o.c,         a * o.b + b * o.d,         c * o.a + d * o.c,
          c * o.b + d * o.d,         tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

// These three put the new step before the existing transform. Calling scale(2, 2) on a translation
// by 10 maps x = 1 to 2 and then to 12; concat with the arguments swapped would give 22.
AffineTransform AffineTransform::scale(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
AffineTransform AffineTransform::translate(double x, double y) const { return makeTranslation(x, y).concat(*this); }
AffineTransform AffineTransform::rotate(double angle) const { return makeRotation(angle).concat(*this); }

bool AffineTransform::isInvertible() const { return a * d - b * c != 0; }

// A singular transform is returned unchanged instead of failing, so check isInvertible() first
// when that matters. For a scale of 2 with tx 10 the determinant is 4, giving a scale of 0.5 and
// tx -5.
AffineTransform AffineTransform::invert() const {
  double det = a * d - b * c;
  if (det == 0) return *this;
  AffineTransform r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  r.tx = (c * ty - d * tx) / det;
  r.ty = (b * tx - a * ty) / det;
  return r;
}

Point AffineTransform::apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
// Sizes ignore the translation and keep their sign, so a mirroring or rotating transform can yield
// negative components.
Size AffineTransform::apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }

Rect AffineTransform::apply(const Rect& r) const {
  // An infinite origin times a zero coefficient would be NaN, so null is returned before any
  // arithmetic.
  if (r.isNull()) return r;
  Rect s = r.standardized();
  Point pts[4] = {apply(Point{s.minX(), s.minY()}), apply(Point{s.maxX(), s.minY()}),
                  apply(Point{s.minX(), s.maxY()}), apply(Point{s.maxX(), s.maxY()})};
  // All four corners are needed, since after a rotation any of them can be an extreme. A unit
  // square turned by 45 degrees gets a box about 1.414 wide.
  double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (const auto& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// ---- Transform3D ----

Transform3D Transform3D::makeTranslation(double tx, double ty, double tz) {
  // A default-constructed Transform3D is the identity, so only the last row, which holds the
  // translation, has to be filled in.
  Transform3D t;
  t.m41 = tx;
  t.m42 = ty;
  t.m43 = tz;
  return t;
}

Transform3D Transform3D::makeScale(double sx, double sy, double sz) {
  Transform3D t;
  t.m11 = sx;
  t.m22 = sy;
  t.m33 = sz;
  return t;
}

Transform3D Transform3D::makeRotation(double angle, double x, double y, double z) {
  double len = std::sqrt(x * x + y * y + z * z);
  // An axis of zero length has no direction and would cause a division by zero, so it means no
  // rotation.
  if (len == 0) return identity();
  x /= len;
  y /= len;
  z /= len;
  double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  Transform3D r;
  // Row-vector form: the transpose of the column-vector rotation matrix.
  r.m11 = t * x * x + c;
  // About the axis (0, 0, 1) this leaves m12 = s and m21 = -s, the same layout as
  // AffineTransform::makeRotation.
  r.m12 = t * x * y + s * z;
  r.m13 = t * x * z - s * y;
  r.m21 = t * x * y - s * z;
  r.m22 = t * y * y + c;
  r.m23 = t * y * z + s * x;
  r.m31 = t * x * z + s * y;
  r.m32 = t * y * z - s * x;
  r.m33 = t * z * z + c;
  return r;
}

// Embeds the 2D transform in x and y and leaves z untouched; affine() takes it out again without
// loss.
Transform3D Transform3D::makeAffine(const AffineTransform& a) {
  Transform3D t;
  t.m11 = a.a;
  t.m12 = a.b;
  t.m21 = a.c;
  t.m22 = a.d;
  t.m41 = a.tx;
  t.m42 = a.ty;
  return t;
}

bool Transform3D::isIdentity() const { return *this == Transform3D{}; }

// Tests exactly the ten elements that affine() drops. The comparison is exact, so rounding residue
// in one of them makes the transform non-affine.
bool Transform3D::isAffine() const {
  return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 &&
         m43 == 0 && m44 == 1;
}

// Lossless only if isAffine() holds; otherwise depth and perspective are silently dropped.
AffineTransform Transform3D::affine() const { return {m11, m12, m21, m22, m41, m42}; }

// Computes the matrix product this * b, so this is applied to a point first.
Transform3D Transform3D::concat(const Transform3D& b) const {
  const double A[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
  const double B[4][4] = {{b.m11, b.m12, b.m13, b.m14},
                          {b.m21, b.m22, b.m23, b.m24},
                          {b.m31, b.m32, b.m33, b.m34},
                          {b.m41, b.m42, b.m43, b.m44}};
  double R[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += A[i][k] * B[k][j];
      R[i][j] = s;
    }
  return {R[0][0], R[0][1], R[0][2], R[0][3], R[1][0], R[1][1], R[1][2], R[1][3],
          R[2][0], R[2][1], R[2][2], R[2][3], R[3][0], R[3][1], R[3][2], R[3][3]};
}

Transform3D Transform3D::translate(double tx, double ty, double tz) const {
  return makeTranslation(tx, ty, tz).concat(*this);
}
Transform3D Transform3D::scale(double sx, double sy, double sz) const { return makeScale(sx, sy, sz).concat(*this); }
Transform3D Transform3D::rotate(double angle, double x, double y, double z) const {
  // Skips a multiplication by the identity that makeRotation would return for this axis.
  if (x == 0 && y == 0 && z == 0) return *this;
  return makeRotation(angle, x, y, z).concat(*this);
}

// Inverts through the adjugate: the elements are laid out row by row in m, inv collects the signed
// cofactors already transposed, and the final division by the determinant completes it.
Transform3D Transform3D::invert() const {
  double m[16] = {m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44};
  double inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands the determinant along the first row, reusing the four cofactors from the first column
  // of inv.
  double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // As in the 2D case, a singular matrix comes back unchanged and the caller gets no other signal.
  if (det == 0) return *this;
  for (double& v : inv) v /= det;
  return {inv[0], inv[1], inv[2],  inv[3],  inv[4],  inv[5],  inv[6],  inv[7],
          inv[8], inv[9], inv[10], inv[11], inv[12], inv[13], inv[14], inv[15]};
}

// The point is taken to lie at z = 0, so the third row does not matter, and the resulting depth is
// not computed. With m14 = 0.5 and the rest identity, (2, 0) has w = 2 and lands on (1, 0).
Point Transform3D::apply(Point p) const {
  double x = p.x * m11 + p.y * m21 + m41;
  double y = p.x * m12 + p.y * m22 + m42;
  double w = p.x * m14 + p.y * m24 + m44;
  // A w of 1 needs no division, and at w = 0 the undivided coordinates are returned so that the
  // result does not become infinite.
  if (w == 0 || w == 1) return {x, y};
  return {x / w, y / w};
}

bool Transform3D::unapply(Point p, Point& out) const {
  // For points of the plane z = 0 the transform is the homography
  // [x y 1] * H with H = [[m11 m12 m14] [m21 m22 m24] [m41 m42 m44]].
  double h[3][3] = {{m11, m12, m14}, {m21, m22, m24}, {m41, m42, m44}};
  // Only this 3x3 determinant matters. A scale of (1, 1, 0) makes the full matrix singular for
  // invert() but can still be undone here, while a scale with x = 0 returns false.
  double det = h[0][0] * (h[1][1] * h[2][2] - h[1][2] * h[2][1]) - h[0][1] * (h[1][0] * h[2][2] - h[1][2] * h[2][0]) +
               h[0][2] * (h[1][0] * h[2][1] - h[1][1] * h[2][0]);
  if (det == 0) return false;
  double inv[3][3];
  inv[0][0] = (h[1][1] * h[2][2] - h[1][2] * h[2][1]) / det;
  inv[0][1] = (h[0][2] * h[2][1] - h[0][1] * h[2][2]) / det;
  inv[0][2] = (h[0][1] * h[1][2] - h[0][2] * h[1][1]) / det;
  inv[1][0] = (h[1][2] * h[2][0] - h[1][0] * h[2][2]) / det;
  inv[1][1] = (h[0][0] * h[2][2] - h[0][2] * h[2][0]) / det;
  inv[1][2] = (h[0][2] * h[1][0] - h[0][0] * h[1][2]) / det;
  inv[2][0] = (h[1][0] * h[2][1] - h[1][1] * h[2][0]) / det;
  inv[2][1] = (h[0][1] * h[2][0] - h[0][0] * h[2][1]) / det;
  inv[2][2] = (h[0][0] * h[1][1] - h[0][1] * h[1][0]) / det;
  // Multiplies the row vector [p.x p.y 1] by the inverse, then divides by w as apply() does.
  double x = p.x * inv[0][0] + p.y * inv[1][0] + inv[2][0];
  double y = p.x * inv[0][1] + p.y * inv[1][1] + inv[2][1];
  double w = p.x * inv[0][2] + p.y * inv[1][2] + inv[2][2];
  // The point has no finite counterpart on the plane. out is written only on success, so after
  // false it keeps its earlier value.
  if (w == 0) return false;
  out = {x / w, y / w};
  return true;
}

Rect Transform3D::apply(const Rect& r) const {
  if (r.isNull()) return r;
  // Without perspective the 2D version gives the same box with less work and no division by w.
  if (isAffine()) return affine().apply(r);
  Rect s = r.standardized();
  // Each corner goes through its own perspective division, so the image need not be a
  // parallelogram; the box is taken around the four results.
  Point pts[4] = {apply(Point{s.minX(), s.minY()}), apply(Point{s.maxX(), s.minY()}),
                  apply(Point{s.minX(), s.maxY()}), apply(Point{s.maxX(), s.maxY()})};
  double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (const auto& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

std::string toString(Point p) {
  char buf[96];
  // %g prints six significant digits and drops trailing zeros: 0.5 stays 0.5, but 1234567 becomes
  // 1.23457e+06. The text suits display and does not restore the exact value.
  std::snprintf(buf, sizeof buf, "{%g, %g}", p.x, p.y);
  return buf;
}
std::string toString(Size s) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "{%g, %g}", s.width, s.height);
  return buf;
}
// Nests the two forms above, for example {{0, 0}, {10, 20}}.
std::string toString(const Rect& r) { return "{" + toString(r.origin) + ", " + toString(r.size) + "}"; }

}  // namespace platform::ui
