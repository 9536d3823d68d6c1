#include "standin/user/StrokeWriter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Window.h"
#include "standin/user/TouchDriver.h"
#include "signature/handwrite/sign/PainterView.h"

namespace ui = platform::ui;
using standin::TouchDriver;

namespace standin {

StrokeWriter::StrokeWriter(std::shared_ptr<PainterView> pad) : pad_(std::move(pad)) {}

ui::Point StrokeWriter::inWindow(ui::Point p) const { return pad_->convertPointToView(p, nullptr); }

void StrokeWriter::write(const Stroke& stroke) { writeTogether({stroke}); }

void StrokeWriter::write(const std::vector<Stroke>& strokes, double pause) {
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    if (i) TouchDriver::advance(pause);
    write(strokes[i]);
  }
}

void StrokeWriter::writeTogether(const std::vector<Stroke>& strokes) {
  std::vector<Stroke> used;
  for (const auto& s : strokes)
    if (!s.empty()) used.push_back(s);
  if (used.empty()) return;
  TouchDriver driver(pad_->window());
  std::vector<ui::Point> downs;
  std::size_t longest = 0;
  for (const auto& s : used) {
    downs.push_back(inWindow(s.front().point));
    longest = std::max(longest, s.size());
  }
  auto ids = driver.touchesDown(downs);
  const Stroke& clock = *std::max_element(used.begin(), used.end(),
                                          [](const Stroke& a, const Stroke& b) { return a.size() < b.size(); });
  double last = clock.front().time;
  for (std::size_t i = 1; i < longest; ++i) {
    TouchDriver::advance(clock[i].time - last);
    last = clock[i].time;
    std::vector<std::uint64_t> moving;
    std::vector<ui::Point> points;
    for (std::size_t f = 0; f < used.size(); ++f) {
      if (i >= used[f].size()) continue;
      moving.push_back(ids[f]);
      points.push_back(inWindow(used[f][i].point));
    }
    driver.touchesMove(moving, points);
  }
  driver.touchesUp(ids);
}

Stroke StrokeWriter::line(ui::Point from, ui::Point to, double seconds, int steps) {
  steps = std::max(1, steps);
  Stroke stroke{{from, 0}};
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    stroke.push_back({{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, seconds * t});
  }
  return stroke;
}

Stroke StrokeWriter::polyline(const std::vector<ui::Point>& points, double spacing, double pointsPerSecond) {
  Stroke stroke;
  if (points.empty()) return stroke;
  stroke.push_back({points.front(), 0});
  double time = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const ui::Point a = points[i - 1], b = points[i];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const int moves = std::max(1, static_cast<int>(std::ceil(length / std::max(spacing, 0.01))));
    for (int m = 1; m <= moves; ++m) {
      const double t = static_cast<double>(m) / moves;
      time += length / moves / std::max(pointsPerSecond, 1.0);
      stroke.push_back({{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, time});
    }
  }
  return stroke;
}

std::vector<Stroke> StrokeWriter::name(const ui::Rect& box) {
  // The strokes in a unit box two characters wide, then fitted into `box`.
  const std::vector<std::vector<ui::Point>> unit = {
      // 王
      {{0.05, 0.15}, {0.42, 0.13}},
      {{0.08, 0.48}, {0.40, 0.47}},
      {{0.02, 0.86}, {0.46, 0.83}},
      {{0.24, 0.14}, {0.23, 0.50}, {0.24, 0.84}},
      // 丽
      {{0.54, 0.12}, {0.98, 0.10}},
      {{0.57, 0.30}, {0.57, 0.92}},
      {{0.57, 0.30}, {0.74, 0.30}, {0.73, 0.88}, {0.69, 0.84}},
      {{0.63, 0.42}, {0.67, 0.58}},
      {{0.79, 0.30}, {0.79, 0.92}},
      {{0.79, 0.30}, {0.96, 0.30}, {0.95, 0.88}, {0.91, 0.84}},
      {{0.85, 0.42}, {0.89, 0.58}},
  };
  std::vector<Stroke> strokes;
  for (const auto& path : unit) {
    std::vector<ui::Point> fitted;
    for (const auto& p : path) fitted.push_back({box.x() + p.x * box.width(), box.y() + p.y * box.height()});
    strokes.push_back(polyline(fitted, 6, 300));
  }
  return strokes;
}

}  // namespace standin
