#include "signature/handwrite/sign/bezierLine.h"

#include <cmath>

void bezierLine::addPoint(float x, float y, std::int32_t time, float width) {
  const XSSpint p{x, y, static_cast<double>(time), width};
  if (empty_) {
    start_ = end_ = control_ = next_ = p;
    empty_ = false;
  }
  start_ = end_;
  control_ = next_;
  end_ = XSSpint{(next_.x + p.x) / 2, (next_.y + p.y) / 2, next_.time, (next_.width + p.width) / 2};
  next_ = p;
}

void bezierLine::pointOnCurve(const XSSpint& start, const XSSpint& control, const XSSpint& end, float t, float& x,
                              float& y) {
  const float u = 1.0f - t;
  x = u * u * start.x + 2.0f * u * t * control.x + t * t * end.x;
  y = u * u * start.y + 2.0f * u * t * control.y + t * t * end.y;
}

float bezierLine::nbezierCurveLength(float startX, float startY, float controlX, float controlY, float endX,
                                     float endY) const {
  const XSSpint start{startX, startY, 0, 0}, control{controlX, controlY, 0, 0}, end{endX, endY, 0, 0};
  int length = 0;
  float prevX = startX, prevY = startY;
  for (int i = 0; i < kDensity; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(kDensity);
    float x = 0, y = 0;
    pointOnCurve(start, control, end, t, x, y);
    length = static_cast<int>(static_cast<float>(length) + calJoinedVelocity(prevX, prevY, x, y));
    prevX = x;
    prevY = y;
  }
  return static_cast<float>(length);
}

float bezierLine::bezierCurveLength(const XSSpint& start, const XSSpint& control, const XSSpint& end) const {
  const float length = nbezierCurveLength(start.x, start.y, control.x, control.y, end.x, end.y);
  return length < kMinLength ? kMinLength : length;
}

float bezierLine::calJoinedVelocity(float prex, float prey, float curx, float cury) {
  const float dx = curx - prex, dy = cury - prey;
  return std::pow(std::pow(dx, 2.0f) + std::pow(dy, 2.0f), 0.5f);
}

float bezierLine::calulateStrokeWidth(float prex, float prey, float curx, float cury) const {
  const double distance = calJoinedVelocity(prex, prey, curx, cury);
  float width = static_cast<float>(static_cast<double>(baseWidthMax_) - 0.2 * distance);
  return width < kMinWidth ? kMinWidth : width;
}
