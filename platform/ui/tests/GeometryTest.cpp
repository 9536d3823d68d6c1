/*
 * Checks rectangle, affine and 3D transform arithmetic on plain values, with no window or clock.
 * Rectangle operations are compared exactly, while results that pass through sines, cosines or
 * inverses get a small tolerance. The transform tests build on one transform step by step, and
 * finish by undoing it so that a point has to return to where it began.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Geometry.h"

namespace platform::ui {
namespace {

TEST(RectTest, NullAndEmptyFollowThePlatform) {
  EXPECT_TRUE(Rect::null().isNull());
  EXPECT_TRUE(Rect::null().isEmpty());
  EXPECT_FALSE(Rect(0, 0, 0, 0).isNull());
  EXPECT_TRUE(Rect(0, 0, 0, 10).isEmpty());
  EXPECT_FALSE(Rect(0, 0, 1, 1).isEmpty());
  // Negative sizes are read standardized.
  EXPECT_EQ(Rect(10, 10, -5, -5).standardized(), Rect(5, 5, 5, 5));
  EXPECT_DOUBLE_EQ(Rect(10, 10, -5, -5).minX(), 5);
}

struct SetCase {
  const char* name;
  Rect a, b;
  Rect intersection;
  Rect unionRect;
  bool intersects;
};

TEST(RectTest, IntersectionAndUnion) {
  const SetCase cases[] = {
      {"overlap", Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5), Rect(0, 0, 15, 15), true},
      {"inside", Rect(0, 0, 10, 10), Rect(2, 2, 2, 2), Rect(2, 2, 2, 2), Rect(0, 0, 10, 10), true},
      {"touching edges", Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), Rect::null(), Rect(0, 0, 20, 10), false},
      {"apart", Rect(0, 0, 1, 1), Rect(5, 5, 1, 1), Rect::null(), Rect(0, 0, 6, 6), false},
      {"null with other", Rect::null(), Rect(1, 2, 3, 4), Rect::null(), Rect(1, 2, 3, 4), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rect i = c.a.intersection(c.b);
    // Asks isNull instead of comparing, so the check does not depend on which numbers stand for
    // the null rectangle.
    if (c.intersection.isNull()) EXPECT_TRUE(i.isNull());
    else EXPECT_EQ(i, c.intersection);
    EXPECT_EQ(c.a.unionWith(c.b), c.unionRect);
    EXPECT_EQ(c.a.intersects(c.b), c.intersects);
  }
}

TEST(RectTest, InsetOffsetIntegralContains) {
  EXPECT_EQ(Rect(0, 0, 10, 10).insetBy(2, 3), Rect(2, 3, 6, 4));
  // The width would be 10 - 2 x 6 = -2. It must become null and not a negative size, which would
  // be read as a flipped rectangle.
  EXPECT_TRUE(Rect(0, 0, 10, 10).insetBy(6, 0).isNull());  // nothing left
  EXPECT_EQ(Rect(0, 0, 10, 10).offsetBy(5, -5), Rect(5, -5, 10, 10));
  EXPECT_TRUE(Rect::null().offsetBy(1, 1).isNull());
  // The edges run from 0.5 to 2.6 and from 1.2 to 3.2. Rounded outwards they are 0 to 3 and 1 to
  // 4, so the height grows from 2 to 3.
  EXPECT_EQ(Rect(0.5, 1.2, 2.1, 2.0).integral(), Rect(0, 1, 3, 3));
  // The insets go top, left, bottom, right: the width is 100 - 2 - 4 = 94 and the height 50 - 1 -
  // 3 = 46.
  EXPECT_EQ(Rect(0, 0, 100, 50).inset(EdgeInsets{1, 2, 3, 4}), Rect(2, 1, 94, 46));
  // Half open: the maximum edges are outside.
  EXPECT_TRUE(Rect(0, 0, 10, 10).contains(Point{0, 0}));
  EXPECT_FALSE(Rect(0, 0, 10, 10).contains(Point{10, 5}));
  EXPECT_TRUE(Rect(0, 0, 10, 10).contains(Rect(0, 0, 10, 10)));
  EXPECT_FALSE(Rect(0, 0, 10, 10).contains(Rect(5, 5, 10, 1)));
  Rect slice, rest;
  Rect(0, 0, 100, 40).divide(30, Rect::Edge::MinX, slice, rest);
  EXPECT_EQ(slice, Rect(0, 0, 30, 40));
  EXPECT_EQ(rest, Rect(30, 0, 70, 40));
}

TEST(AffineTransformTest, OperationsComposeInThePlatformOrder) {
  // Translate then scale: the scale applies first to the point.
  auto t = AffineTransform::makeTranslation(10, 0).scale(2, 2);
  // 1 x 2 + 10 = 12 and 1 x 2 + 0 = 2. The other order would give 22 for x.
  EXPECT_EQ(t.apply(Point{1, 1}), (Point{12, 2}));
  auto r = AffineTransform::makeRotation(kPi / 2);
  Point p = r.apply(Point{1, 0});
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  auto inv = t.invert();
  EXPECT_TRUE(nearlyEqual(inv.apply(t.apply(Point{3, 4})), Point{3, 4}));
  // A singular transform comes back unchanged.
  auto singular = AffineTransform::makeScale(0, 1);
  EXPECT_EQ(singular.invert(), singular);
  // A quarter turn sends x,y to -y,x, so the result is the box around the turned corners: x from
  // -10 to 0, y from 0 to 20.
  Rect box = r.apply(Rect(0, 0, 20, 10));
  EXPECT_TRUE(nearlyEqual(box, Rect(-10, 0, 10, 20)));
}

TEST(Transform3DTest, RotationPerspectiveAndAffinePart) {
  auto z = Transform3D::makeRotation(kPi / 2, 0, 0, 1);
  EXPECT_TRUE(nearlyEqual(z.affine().apply(Point{1, 0}), Point{0, 1}, 1e-12));
  EXPECT_TRUE(Transform3D::makeRotation(1.0, 0, 0, 0).isIdentity());  // no axis
  auto y = Transform3D::makeRotation(kPi / 3, 0, 1, 0);
  EXPECT_FALSE(y.isAffine());
  // Seen flat, a turn about y shortens x by the cosine.
  EXPECT_TRUE(nearlyEqual(y.apply(Point{10, 5}), Point{5, 5}, 1e-9));
  Transform3D persp;
  persp.m34 = -0.01;
  // The turn comes first, as it gives the flat point the depth that the perspective entry then
  // acts on.
  auto turned = y.concat(persp);
  Point q = turned.apply(Point{10, 0});
  EXPECT_NE(q.x, 5);  // the perspective entry now matters
  Point back;
  // The return value tells whether the point could be mapped back; only then is the output point
  // of use.
  ASSERT_TRUE(turned.unapply(q, back));
  EXPECT_TRUE(nearlyEqual(back, Point{10, 0}, 1e-9));
  auto m = Transform3D::makeScale(2, 3, 1).translate(5, 0, 0);
  EXPECT_TRUE(nearlyEqual(m.invert().concat(m).apply(Point{7, 7}), Point{7, 7}, 1e-9));
}

}  // namespace
}  // namespace platform::ui
