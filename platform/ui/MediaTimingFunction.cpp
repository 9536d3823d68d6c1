/*
 * Maps animation progress through cubic Bézier timing curves and exposes the main run loop's clock
 * as media time. A curve runs from (0,0) to (1,1) with two control points between. The constructor
 * clamps their x values to 0..1, so x never decreases along the curve and evaluate can invert it;
 * y values are unclamped and may overshoot.
 */
#include "platform/ui/LayerAnimation.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/RunLoop.h"

namespace platform::ui {

double currentMediaTime() { return RunLoop::main().now(); }

// ---------------------------------------------------------------------------
// Timing functions

MediaTimingFunction::MediaTimingFunction(double c1x, double c1y, double c2x, double c2y, std::string name)
    : c1x_(std::clamp(c1x, 0.0, 1.0)), c1y_(c1y), c2x_(std::clamp(c2x, 0.0, 1.0)), c2y_(c2y), name_(std::move(name)) {}

std::shared_ptr<MediaTimingFunction> MediaTimingFunction::functionWithName(const std::string& name) {
  if (name == kMediaTimingFunctionEaseIn) return std::make_shared<MediaTimingFunction>(0.42, 0, 1, 1, name);
  if (name == kMediaTimingFunctionEaseOut) return std::make_shared<MediaTimingFunction>(0, 0, 0.58, 1, name);
  if (name == kMediaTimingFunctionEaseInEaseOut) return std::make_shared<MediaTimingFunction>(0.42, 0, 0.58, 1, name);
  if (name == kMediaTimingFunctionDefault) return std::make_shared<MediaTimingFunction>(0.25, 0.1, 0.25, 1, name);
  // An unmatched name gives the linear curve, which then carries the linear name and not the one
  // asked for.
  return std::make_shared<MediaTimingFunction>(0, 0, 1, 1, kMediaTimingFunctionLinear);
}

std::shared_ptr<MediaTimingFunction> MediaTimingFunction::functionWithControlPoints(double c1x, double c1y, double c2x,
                                                                                    double c2y) {
  return std::make_shared<MediaTimingFunction>(c1x, c1y, c2x, c2y);
}

namespace {
double bezier(double a, double b, double t) {
  // Cubic Bézier with end points 0 and 1 and control values a and b.
  double u = 1 - t;
  return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}
// Derivative of bezier with respect to t, used as the divisor of the Newton step.
double bezierSlope(double a, double b, double t) {
  double u = 1 - t;
  return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
}
}  // namespace

// Solves x(t) = x, then returns y(t). With control points (0.42,0) and (0.58,1), x = 0.5 gives t =
// 0.5 at once and y = 0.375 + 0.125 = 0.5.
double MediaTimingFunction::evaluate(double x) const {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  // Find the curve parameter whose x is `x`: Newton steps, then bisection.
  double t = x;
  for (int i = 0; i < 8; ++i) {
    double err = bezier(c1x_, c2x_, t) - x;
    if (std::fabs(err) < 1e-9) return bezier(c1y_, c2y_, t);
    double slope = bezierSlope(c1x_, c2x_, t);
    // A nearly flat slope would throw the step far away, so bisection takes over.
    if (std::fabs(slope) < 1e-9) break;
    t -= err / slope;
    if (t < 0 || t > 1) break;
  }
  // Bisection starts afresh from x and relies on x(t) not decreasing.
  double lo = 0, hi = 1;
  t = x;
  for (int i = 0; i < 60; ++i) {
    double v = bezier(c1x_, c2x_, t);
    if (std::fabs(v - x) < 1e-10) break;
    if (v < x) lo = t;
    else hi = t;
    t = (lo + hi) / 2;
  }
  return bezier(c1y_, c2y_, t);
}

Point MediaTimingFunction::controlPointAtIndex(int index) const {
  switch (index) {
    case 0: return {0, 0};
    case 1: return {c1x_, c1y_};
    case 2: return {c2x_, c2y_};
    default: return {1, 1};
  }
}

std::string MediaTimingFunction::describe() const {
  if (!name_.empty()) return name_;
  char buf[128];
  std::snprintf(buf, sizeof buf, "controlPoints(%g,%g,%g,%g)", c1x_, c1y_, c2x_, c2y_);
  return buf;
}
}  // namespace platform::ui
