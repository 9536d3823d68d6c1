/*
 * Flattens a path to polylines, measures them, then walks the same segments again until the wanted
 * distance is covered, leaving out the gaps between subpaths.
 */
#include "platform/ui/LayerPathSampling.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/LayerValueMath.h"

namespace platform::ui::animation_detail {

std::optional<PathSample> sampleAlong(const BezierPath& path, double fraction) {
  auto polys = path.flattened();
  double total = 0;
  for (const auto& poly : polys)
    for (size_t i = 1; i < poly.size(); ++i) total += std::hypot(poly[i].x - poly[i - 1].x, poly[i].y - poly[i - 1].y);
  if (polys.empty() || polys.front().empty()) return std::nullopt;
  PathSample s;
  s.point = polys.front().front();
  // A path of no length gives its first point with angle 0.
  if (total <= 0) return s;
  double target = std::clamp(fraction, 0.0, 1.0) * total;
  double walked = 0;
  for (const auto& poly : polys) {
    for (size_t i = 1; i < poly.size(); ++i) {
      Point a = poly[i - 1], b = poly[i];
      double len = std::hypot(b.x - a.x, b.y - a.y);
      if (len <= 0) continue;
      s.angle = std::atan2(b.y - a.y, b.x - a.x);
      if (walked + len >= target) {
        // With segments of 3 and 4 and a fraction of 0.5, target is 3.5, so u is (3.5 - 3) / 4 =
        // 0.125 of the second.
        double u = (target - walked) / len;
        s.point = {lerp(a.x, b.x, u), lerp(a.y, b.y, u)};
        return s;
      }
      walked += len;
      s.point = b;
    }
  }
  return s;
}

}  // namespace platform::ui::animation_detail
