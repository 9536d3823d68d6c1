/*
 * Plays touches into the application without a real finger. Down, move, up and cancel calls build
 * or update Touch objects kept in touches_, and each passes the changed ones to send() as a single
 * event. Gestures such as tap, drag and pinch are sequences of these calls with advance() between
 * them, so the time between events comes from the main run loop's clock. A touch is known by its
 * id from its down until its up or cancel has been delivered.
 */
#include "standin/user/TouchDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace standin {
using namespace ::platform;
using namespace ::platform::ui;

// Shared by all drivers, so two drivers never hand out the same id.
std::uint64_t TouchDriver::nextId_ = 1;

TouchDriver::TouchDriver(std::shared_ptr<Window> window) : window_(std::move(window)) {}

// Zero or negative time leaves the clock alone but still runs what is ready, so path steps with
// equal times work.
void TouchDriver::advance(double seconds) {
  if (seconds > 0) RunLoop::main().advance(seconds);
  else RunLoop::main().runUntilIdle();
}

std::shared_ptr<Touch> TouchDriver::find(std::uint64_t id) const {
  for (auto& t : touches_)
    if (t->identifier() == id) return t;
  return nullptr;
}

void TouchDriver::send(const TouchSet& touches) {
  // Pending work runs first so that it sees the state before this event; the second drain lets the
  // event's effects settle before the caller goes on.
  RunLoop::main().runUntilIdle();
  Event ev(Event::Type::Touches, RunLoop::main().now(), touches);
  if (window_) window_->sendEvent(ev);
  else Application::shared().sendEvent(ev);
  RunLoop::main().runUntilIdle();
}

std::uint64_t TouchDriver::touchDown(Point p, int tapCount) {
  auto t = std::make_shared<Touch>(nextId_++, p, RunLoop::main().now());
  t->setTapCount(tapCount);
  touches_.push_back(t);
  send({t});
  return t->identifier();
}

std::vector<std::uint64_t> TouchDriver::touchesDown(const std::vector<Point>& points) {
  TouchSet set;
  std::vector<std::uint64_t> ids;
  for (auto& p : points) {
    auto t = std::make_shared<Touch>(nextId_++, p, RunLoop::main().now());
    touches_.push_back(t);
    set.push_back(t);
    ids.push_back(t->identifier());
  }
  send(set);
  return ids;
}

void TouchDriver::touchMove(std::uint64_t id, Point p) { touchesMove({id}, {p}); }

void TouchDriver::touchesMove(const std::vector<std::uint64_t>& ids, const std::vector<Point>& points) {
  TouchSet set;
  // Ids and points pair up by index and the shorter list sets the end. Ids no longer in touches_
  // are skipped, and if none is left no event goes out.
  for (size_t i = 0; i < ids.size() && i < points.size(); ++i) {
    auto t = find(ids[i]);
    if (!t) continue;
    Point local = points[i];
    if (!window_) {
      // Screen points: into the touch's window.
      if (auto w = t->window()) local = w->convertPointFromWindow(points[i], nullptr);
    }
    t->update(TouchPhase::Moved, local, RunLoop::main().now());
    set.push_back(t);
  }
  if (!set.empty()) send(set);
}

void TouchDriver::touchUp(std::uint64_t id) { touchesUp({id}); }

void TouchDriver::touchesUp(const std::vector<std::uint64_t>& ids) {
  TouchSet set;
  for (auto id : ids) {
    auto t = find(id);
    if (!t) continue;
    t->update(TouchPhase::Ended, t->locationInWindow(), RunLoop::main().now());
    set.push_back(t);
  }
  if (set.empty()) return;
  send(set);
  // Removal waits until after send(), so the ended touches are still listed while the event is
  // handled.
  std::erase_if(touches_, [&](const auto& t) { return std::find(set.begin(), set.end(), t) != set.end(); });
}

void TouchDriver::touchCancel(std::uint64_t id) {
  auto t = find(id);
  if (!t) return;
  t->update(TouchPhase::Cancelled, t->locationInWindow(), RunLoop::main().now());
  send({t});
  std::erase(touches_, t);
}

void TouchDriver::tap(Point p, int taps, double hold) {
  for (int i = 1; i <= taps; ++i) {
    // The i-th down carries tap count i: a double tap sends counts 1 and 2.
    auto id = touchDown(p, i);
    advance(hold);
    touchUp(id);
    if (i < taps) advance(0.1);
  }
}

void TouchDriver::drag(const std::vector<TouchStep>& path) {
  if (path.empty()) return;
  double t0 = path.front().time;
  auto id = touchDown(path.front().point);
  double last = t0;
  for (size_t i = 1; i < path.size(); ++i) {
    // Only differences between step times count, so a path may start at any time.
    advance(path[i].time - last);
    last = path[i].time;
    touchMove(id, path[i].point);
  }
  touchUp(id);
}

void TouchDriver::drag(Point from, Point to, double duration, int steps) {
  steps = std::max(1, steps);
  std::vector<TouchStep> path{{from, 0}};
  for (int i = 1; i <= steps; ++i) {
    // From x 0 to 100 in 4 steps over 0.2 s, the first move is to 25 at 0.05 s and the last to 100
    // at 0.2 s.
    double f = static_cast<double>(i) / steps;
    path.push_back({{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, duration * f});
  }
  drag(path);
}

void TouchDriver::fling(Point from, Point to, double endVelocity) {
  double dx = to.x - from.x, dy = to.y - from.y;
  double dist = std::hypot(dx, dy);
  // Without a distance or a positive speed the division below has no usable result, so a plain 0.2
  // s drag stands in.
  if (dist == 0 || endVelocity <= 0) {
    drag(from, to, 0.2);
    return;
  }
  // Uniform motion at the end speed: 60 moves a second.
  double duration = dist / endVelocity;
  // 100 points at 400 per second take 0.25 s, hence 15 moves; very short flings still get 2.
  int steps = std::max(2, static_cast<int>(std::ceil(duration * 60)));
  drag(from, to, duration, steps);
}

void TouchDriver::longPress(Point p, double seconds) {
  auto id = touchDown(p);
  advance(seconds);
  touchUp(id);
}

void TouchDriver::pinch(Point c, double startDistance, double endDistance, double duration, int steps) {
  steps = std::max(1, steps);
  auto ids = touchesDown({{c.x - startDistance / 2, c.y}, {c.x + startDistance / 2, c.y}});
  for (int i = 1; i <= steps; ++i) {
    advance(duration / steps);
    // From 100 to 200 in 10 steps, the first move has d = 110, so the fingers sit 55 either side
    // of c.
    double d = startDistance + (endDistance - startDistance) * static_cast<double>(i) / steps;
    touchesMove(ids, {{c.x - d / 2, c.y}, {c.x + d / 2, c.y}});
  }
  touchesUp(ids);
}

}  // namespace standin
