#pragma once
// Splitting a layer transform into translation, scale and rotation about z,
// and putting it together again: how transforms are interpolated and how the
// "transform.rotation" style key paths read and write them.
// Internal to the animation code; not for callers.
#include "platform/ui/Layer.h"

namespace platform::ui::animation_detail {

struct Decomposed {
  double tx = 0, ty = 0, tz = 0;
  double sx = 1, sy = 1, sz = 1;
  double rz = 0;
};

// A transform made only of scale, rotation about z and translation (the kind
// the view animations and most layer animations use).
bool isPlanar(const Transform3D& t);
Decomposed decompose(const Transform3D& t);
Transform3D compose(const Decomposed& d);
// Between two transforms: planar ones through their parts (rotating the
// shorter way round), any other element by element.
Transform3D lerpTransform(const Transform3D& a, const Transform3D& b, double t);

}  // namespace platform::ui::animation_detail
