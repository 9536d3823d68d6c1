#pragma once
// Walking along a path by length, for keyframe animations that follow a path
// (and turn with it when their rotation mode asks).
// Internal to the animation code; not for callers.
#include <optional>

#include "platform/ui/BezierPath.h"

namespace platform::ui::animation_detail {

struct PathSample {
  Point point;
  double angle = 0;  // direction of travel, in radians
};

// The point at a fraction of a path's length, and the direction there; none
// for an empty path.
std::optional<PathSample> sampleAlong(const BezierPath& path, double fraction);

}  // namespace platform::ui::animation_detail
