#pragma once
// One stroke of the handwriting pad: its points in the pad's coordinates and
// the touch time of each (seconds), in order, with the stroke's colour and
// width.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

class Squiggle {
 public:
  static std::shared_ptr<Squiggle> create() { return std::make_shared<Squiggle>(); }

  void addPoint(platform::ui::Point point, double time);
  // A point without a time (its time reads as 0).
  void addPoint(platform::ui::Point point);
  // Out of range: nothing.
  void removeIndex(std::size_t index);
  void clear();

  const std::vector<platform::ui::Point>& pointsArray() const { return points_; }
  const std::vector<double>& timesArray() const { return times_; }
  // The time of point i; 0 for a point added without one.
  double timeAt(std::size_t index) const { return index < times_.size() ? times_[index] : 0; }

  platform::ui::Color strokeColor() const { return strokeColor_; }
  void setStrokeColor(platform::ui::Color color) { strokeColor_ = color; }
  float lineWidth() const { return lineWidth_; }
  void setLineWidth(float width) { lineWidth_ = width; }

 private:
  std::vector<platform::ui::Point> points_;
  std::vector<double> times_;
  platform::ui::Color strokeColor_ = platform::ui::Color::black();
  float lineWidth_ = 0;
};
