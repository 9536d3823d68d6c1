#pragma once
// Writes scripted strokes on a handwriting pad for tests, the demo and the
// benchmarks: real touches through the touch driver, with time moving on the
// main run loop's manual clock between the points, so the pad sees what a
// finger would give it (touch times, pause timers and all).
//
// Points are in the pad's coordinates; the pad must be in a window. A
// stroke's first point is where the finger comes down, the others are moves,
// and the finger lifts at the last one.
#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"

class PainterView;

namespace standin {

struct StrokePoint {
  platform::ui::Point point;
  double time = 0;  // seconds after the stroke's first point
};
using Stroke = std::vector<StrokePoint>;

class StrokeWriter {
 public:
  explicit StrokeWriter(std::shared_ptr<PainterView> pad);

  // One finger.
  void write(const Stroke& stroke);
  // One stroke after another, `pause` seconds between a lift and the next touch-down.
  void write(const std::vector<Stroke>& strokes, double pause = 0.2);
  // Several fingers at once: all come down together, the i-th points of every
  // stroke move in one event at the first stroke's i-th time (a shorter
  // stroke holds still), and all lift together.
  void writeTogether(const std::vector<Stroke>& strokes);

  // A straight stroke: the touch-down at `from`, then `steps` moves to `to`
  // over `seconds`.
  static Stroke line(platform::ui::Point from, platform::ui::Point to, double seconds, int steps = 10);
  // Through the points at a steady `pointsPerSecond` pace, one move every
  // `spacing` points along the way (at least one move per leg).
  static Stroke polyline(const std::vector<platform::ui::Point>& points, double spacing, double pointsPerSecond);
  // A short handwritten name fitted into a box: the strokes of "王丽".
  static std::vector<Stroke> name(const platform::ui::Rect& box);

 private:
  platform::ui::Point inWindow(platform::ui::Point p) const;
  std::shared_ptr<PainterView> pad_;
};

}  // namespace standin
