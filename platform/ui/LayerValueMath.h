#pragma once
// Arithmetic on layer values (numbers, points, sizes, rects, transforms,
// colours, paths and their lists): what basic, additive, cumulative, paced
// and cubic keyframe animations compute with.
// Internal to the animation code; not for callers.
#include <optional>

#include "platform/ui/LayerAnimation.h"

namespace platform::ui::animation_detail {

inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline bool isEmpty(const LayerValue& v) { return std::holds_alternative<std::monostate>(v); }

// No colour fades as the other colour made transparent.
Color lerpColor(const std::optional<Color>& a, const std::optional<Color>& b, double t);
// Paths of the same shape blend point by point; others switch half way.
std::optional<BezierPath> lerpPath(const std::optional<BezierPath>& a, const std::optional<BezierPath>& b, double t);
// a + b; a transform is concatenated. An empty operand gives the other one.
LayerValue addValues(const LayerValue& a, const LayerValue& b);
// a - b for the numeric kinds; empty otherwise.
LayerValue subtractValues(const LayerValue& a, const LayerValue& b);
LayerValue scaleValue(const LayerValue& a, double k);
// Distance between two values, for paced keyframes; -1 when not measurable.
double distanceBetween(const LayerValue& a, const LayerValue& b);
// The Catmull-Rom spline through p1 and p2 (cubic keyframes); values that are
// not numeric are interpolated straight.
LayerValue catmullRom(const LayerValue& p0, const LayerValue& p1, const LayerValue& p2, const LayerValue& p3, double t);

}  // namespace platform::ui::animation_detail
