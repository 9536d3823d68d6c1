#pragma once
// A finger on the screen, for the application's run and the tests: taps, drags along timed paths, long presses
// and two-finger pinches at window points. Time moves on the main run loop's
// manual clock between the steps, so timers (held-back touches, long presses,
// decelerations) run as they would.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

namespace platform::ui {
class Window;
}

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;
using namespace ::platform::ui;

struct TouchStep {
  Point point;
  double time;  // seconds after the first step
};

class TouchDriver {
 public:
  // Touches go to `window` (its coordinates), or, without one, to the
  // frontmost window under each touch (screen coordinates).
  explicit TouchDriver(std::shared_ptr<Window> window = nullptr);

  // Down and up at one point, `holdSeconds` apart; `taps` times, 0.1 s between taps.
  void tap(Point p, int taps = 1, double holdSeconds = 0.05);
  // Down at the first step, moves at the others, up at the last one.
  void drag(const std::vector<TouchStep>& path);
  // A straight drag in `steps` equal moves over `duration` seconds.
  void drag(Point from, Point to, double duration, int steps = 10);
  // A drag that ends at `to` moving at `endVelocity` points per second (the
  // last 0.1 s at that speed).
  void fling(Point from, Point to, double endVelocity);
  void longPress(Point p, double seconds);
  // Two fingers about `center`, from `startDistance` apart to `endDistance`.
  void pinch(Point center, double startDistance, double endDistance, double duration, int steps = 10);

  // Single events.
  std::uint64_t touchDown(Point p, int tapCount = 1);
  void touchMove(std::uint64_t id, Point p);
  void touchUp(std::uint64_t id);
  void touchCancel(std::uint64_t id);
  // Several fingers in one event.
  std::vector<std::uint64_t> touchesDown(const std::vector<Point>& points);
  void touchesMove(const std::vector<std::uint64_t>& ids, const std::vector<Point>& points);
  void touchesUp(const std::vector<std::uint64_t>& ids);

  // Moves the manual clock on (running what falls due).
  static void advance(double seconds);

 private:
  std::shared_ptr<Touch> find(std::uint64_t id) const;
  void send(const TouchSet& touches);
  std::shared_ptr<Window> window_;
  std::vector<std::shared_ptr<Touch>> touches_;
  static std::uint64_t nextId_;
};

}  // namespace standin
