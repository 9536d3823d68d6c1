#include "signature/handwrite/sign/Squiggle.h"

void Squiggle::addPoint(platform::ui::Point point, double time) {
  // Points added without a time keep the two lists aligned by index.
  times_.resize(points_.size(), 0);
  points_.push_back(point);
  times_.push_back(time);
}

void Squiggle::addPoint(platform::ui::Point point) { points_.push_back(point); }

void Squiggle::removeIndex(std::size_t index) {
  if (index >= points_.size()) return;
  points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
  if (index < times_.size()) times_.erase(times_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Squiggle::clear() {
  points_.clear();
  times_.clear();
}
