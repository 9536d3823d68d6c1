/*
 * Blends two layer transforms so that a turn stays a turn: decompose splits each into parts,
 * lerpTransform blends the parts and compose multiplies them back, while a pair that fails
 * isPlanar is blended as raw matrices.
 */
#include "platform/ui/TransformDecomposition.h"

#include <cmath>

#include "platform/ui/LayerValueMath.h"

namespace platform::ui::animation_detail {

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
    // The determinant over sx keeps the sign, so a mirrored transform survives: m11 = 2 and m22 =
    // -1 give sx 2 and sy -1.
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
    // From 170 to -170 degrees rb is 190, so halfway is 180, not 0.
    out.rz = lerp(da.rz, rb, t);
    return compose(out);
  }
  Transform3D r;
  // Needs the sixteen elements to lie one after another from m11.
  const double* pa = &a.m11;
  const double* pb = &b.m11;
  double* pr = &r.m11;
  for (int i = 0; i < 16; ++i) pr[i] = lerp(pa[i], pb[i], t);
  return r;
}

}  // namespace platform::ui::animation_detail
