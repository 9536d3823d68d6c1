#pragma once
// Timers and display links on the main run loop's clock.
#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"

namespace platform {

// A one-shot or repeating timer. A scheduled timer is kept alive by the run
// loop (its waiting work holds it), and keeps its target alive, until it is
// invalidated (or, one-shot, fires). A reset of the run loop drops the
// waiting work and with it the timers only the loop held, and their targets.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Block = std::function<void(Timer&)>;

  // Made and scheduled in the default mode.
  static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Block block,
                                               std::shared_ptr<void> target = nullptr);
  // Made but not scheduled; addToRunLoop schedules it.
  static std::shared_ptr<Timer> timer(double interval, bool repeats, Block block,
                                      std::shared_ptr<void> target = nullptr);

  void addToRunLoop(RunLoop::Mode mode);
  // Runs the block now; a one-shot timer is then invalidated, a repeating one keeps its schedule.
  void fire();
  void invalidate();
  bool isValid() const { return valid_; }
  double timeInterval() const { return interval_; }
  // Next firing on the run loop's clock (RunLoop::now()).
  double fireDate() const { return fireDate_; }
  void setFireDate(double runLoopTime);
  const std::shared_ptr<void>& target() const { return target_; }

  ~Timer();

 private:
  Timer(double interval, bool repeats, Block block, std::shared_ptr<void> target);
  void schedule();
  void onDue();

  double interval_;
  bool repeats_;
  Block block_;
  std::shared_ptr<void> target_;
  bool valid_ = true;
  bool scheduled_ = false;
  RunLoop::Mode mode_ = RunLoop::Mode::Default;
  double fireDate_ = 0;
  RunLoop::WorkId work_ = 0;
};

// Calls its block once per frame, 60 frames a second, while added and not paused.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
 public:
  static constexpr double kFrameDuration = 1.0 / 60.0;
  using Block = std::function<void(DisplayLink&)>;

  static std::shared_ptr<DisplayLink> create(Block block);
  void addToRunLoop(RunLoop::Mode mode = RunLoop::Mode::Common);
  void removeFromRunLoop();
  void invalidate();
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // Run-loop time of the frame being delivered.
  double timestamp() const { return timestamp_; }
  double duration() const { return kFrameDuration; }
  // Frames per call (the older frameInterval); 1 means every frame.
  void setFrameInterval(int frames) { frameInterval_ = frames < 1 ? 1 : frames; }

 private:
  explicit DisplayLink(Block block) : block_(std::move(block)) {}
  void arm();
  Block block_;
  // The run loop holds the timer and the timer's block holds this link while
  // it is added; the link only points back, so a reset of the loop frees both.
  std::weak_ptr<Timer> timer_;
  RunLoop::Mode mode_ = RunLoop::Mode::Common;
  bool added_ = false;
  bool paused_ = false;
  int frameInterval_ = 1;
  double timestamp_ = 0;
};

}  // namespace platform
