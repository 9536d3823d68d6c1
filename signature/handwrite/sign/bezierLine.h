#pragma once
// Stroke smoothing of the handwriting pad. Each stroke is drawn as a chain of
// quadratic Bezier segments through the mid-points of successive touch points,
// stamped as filled round dots so that the ink looks like a pen: the farther
// the pen moves between two points, the thinner the line, down to 2.0.
//
// The segment state (start, control, end and next point, and whether a stroke
// has begun) belongs to one pad, so pads drawing at the same time (the tablet
// grid shows one per cell) do not join their strokes. Arithmetic is in single
// precision where the drawing has always done it so; the width rule in double
// precision, rounded to a float. Main thread.
#include <cstdint>

#include "signature/handwrite/sign/XSSpint.h"

class bezierLine {
 public:
  // Samples taken to measure a segment, and the floor of the pen width.
  static constexpr int kDensity = 10;
  static constexpr float kMinWidth = 2.0f;
  // A segment is stamped with at least this many dots.
  static constexpr float kMinLength = 20.0f;

  static XSSpint initPoint() { return XSSpint{}; }
  static XSSpint initPointValue(float x, float y, double time, float width) { return XSSpint{x, y, time, width}; }

  // Advances the segment with a new point: the segment to draw then runs from
  // the previous mid-point, through the previous point, to the mid-point of
  // the previous point and this one. The first point after a clear makes a
  // segment that starts, bends and ends at that point.
  void addPoint(float x, float y, std::int32_t time, float width);

  const XSSpint& getStartPoint() const { return start_; }
  const XSSpint& getControlPoint() const { return control_; }
  const XSSpint& getEndPoint() const { return end_; }
  float getStartStrokeWidth() const { return start_.width; }
  float getEndStrokeWidth() const { return end_.width; }

  // The sampled length, or 20 when that is shorter.
  float bezierCurveLength(const XSSpint& start, const XSSpint& control, const XSSpint& end) const;
  // The curve sampled at t = 0, 0.1, ... 0.9: the distances between
  // successive samples summed into an integer, the fraction dropped after
  // each addition.
  float nbezierCurveLength(float startX, float startY, float controlX, float controlY, float endX, float endY) const;
  // The distance between two points, in single precision.
  static float calJoinedVelocity(float prex, float prey, float curx, float cury);
  // The maximum width less 0.2 times the distance, at least 2.0.
  float calulateStrokeWidth(float prex, float prey, float curx, float cury) const;

  // The next point begins a new stroke.
  void clear() { empty_ = true; }
  bool getIsEmpty() const { return empty_; }

  float baseWidthMax() const { return baseWidthMax_; }
  void setBaseWidthMax(float width) { baseWidthMax_ = width; }
  float getStrokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(float width) { strokeWidth_ = width; }

  // The quadratic curve of the current segment at t, in single precision.
  static void pointOnCurve(const XSSpint& start, const XSSpint& control, const XSSpint& end, float t, float& x,
                           float& y);

  // Calls stamp(x, y, width) for each dot of the current segment: n dots, n
  // the segment length truncated (at least 20), dot i at t = i / n with width
  // s + t * t * (e - s) between the start and end widths. The last width
  // becomes the current stroke width. Answers n.
  template <class Stamp>
  int forEachDot(Stamp&& stamp) {
    const float s = start_.width, e = end_.width;
    const int n = static_cast<int>(bezierCurveLength(start_, control_, end_));
    float w = strokeWidth_;
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      float x = 0, y = 0;
      pointOnCurve(start_, control_, end_, t, x, y);
      w = s + t * t * (e - s);
      stamp(x, y, w);
    }
    strokeWidth_ = w;
    return n;
  }

 private:
  bool empty_ = true;
  XSSpint start_;
  XSSpint control_;
  XSSpint end_;
  XSSpint next_;
  float baseWidthMax_ = 0;
  float strokeWidth_ = 0;
};
