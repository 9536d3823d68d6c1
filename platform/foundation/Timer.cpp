#include "platform/foundation/Timer.h"

namespace platform {

Timer::Timer(double interval, bool repeats, Block block, std::shared_ptr<void> target)
    : interval_(interval > 0 ? interval : (repeats ? 0.0001 : 0)),  // the platform's floor for repeating timers
      repeats_(repeats),
      block_(std::move(block)),
      target_(std::move(target)) {}

Timer::~Timer() {
  if (work_) RunLoop::main().cancel(work_);
}

std::shared_ptr<Timer> Timer::timer(double interval, bool repeats, Block block, std::shared_ptr<void> target) {
  auto t = std::shared_ptr<Timer>(new Timer(interval, repeats, std::move(block), std::move(target)));
  t->fireDate_ = RunLoop::main().now() + t->interval_;
  return t;
}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block,
                                             std::shared_ptr<void> target) {
  auto t = timer(interval, repeats, std::move(block), std::move(target));
  t->addToRunLoop(RunLoop::Mode::Default);
  return t;
}

void Timer::addToRunLoop(RunLoop::Mode mode) {
  if (!valid_ || scheduled_) return;
  mode_ = mode;
  scheduled_ = true;
  schedule();
}

void Timer::schedule() {
  // The waiting work holds the timer: that is what keeps a scheduled timer alive.
  auto self = shared_from_this();
  if (work_) RunLoop::main().cancel(work_);
  double delay = fireDate_ - RunLoop::main().now();
  work_ = RunLoop::main().postAfter(delay, [self] { self->onDue(); }, mode_);
}

void Timer::onDue() {
  work_ = 0;
  if (!valid_) return;
  auto self = shared_from_this();  // the block may invalidate and drop the last owner
  if (repeats_) {
    // The next firing stays on the original schedule, skipping missed ones.
    double now = RunLoop::main().now();
    fireDate_ += interval_;
    if (fireDate_ <= now) fireDate_ = now + interval_;
    schedule();
    block_(*this);
  } else {
    Block block = block_;
    block(*this);
    invalidate();
  }
}

void Timer::fire() {
  if (!valid_) return;
  auto self = shared_from_this();
  Block block = block_;
  block(*this);
  if (!repeats_) invalidate();
}

void Timer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  // Cancelling the waiting work, and letting go of the target and the block,
  // may drop the last owners of this timer.
  auto self = shared_from_this();
  if (work_) {
    RunLoop::main().cancel(work_);
    work_ = 0;
  }
  block_ = nullptr;
  target_.reset();
}

void Timer::setFireDate(double runLoopTime) {
  fireDate_ = runLoopTime;
  if (valid_ && scheduled_) schedule();
}

std::shared_ptr<DisplayLink> DisplayLink::create(Block block) {
  return std::shared_ptr<DisplayLink>(new DisplayLink(std::move(block)));
}

void DisplayLink::arm() {
  if (auto timer = timer_.lock()) timer->invalidate();
  timer_.reset();
  if (!added_ || paused_ || !block_) return;
  std::weak_ptr<DisplayLink> weak = weak_from_this();
  // The run loop holds the link while it is added, as the platform does.
  auto self = shared_from_this();
  int counter = 0;
  auto timer = Timer::timer(kFrameDuration, true, [weak, self, counter](Timer&) mutable {
    (void)self;
    auto link = weak.lock();
    if (!link || link->paused_) return;
    if (++counter < link->frameInterval_) return;
    counter = 0;
    link->timestamp_ = RunLoop::main().now();
    auto block = link->block_;
    if (block) block(*link);
  });
  timer_ = timer;
  timer->addToRunLoop(mode_);
}

void DisplayLink::addToRunLoop(RunLoop::Mode mode) {
  mode_ = mode;
  added_ = true;
  arm();
}

void DisplayLink::removeFromRunLoop() {
  added_ = false;
  arm();
}

void DisplayLink::invalidate() {
  added_ = false;
  block_ = nullptr;
  arm();
}

void DisplayLink::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  arm();
}

}  // namespace platform
