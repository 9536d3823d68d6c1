/*
 * Runs posted work in order and timed work by due time, on a clock that is real or moved by hand.
 * Timed items live in timed_, sorted by due time and id, while byId_ finds them by id; both change
 * together under the mutex. Work is taken out under the lock and called without it, so it may
 * post, cancel or run the loop itself. run, runUntil and advance all build on runUntilIdle and
 * differ in how they wait or move time.
 */
#include "platform/foundation/RunLoop.h"

#include <chrono>
#include <limits>
#include <vector>

#include "platform/foundation/ProcessServices.h"

namespace platform {
namespace {
// Static initialisation runs on the process's main thread.
const std::thread::id gMainThread = std::this_thread::get_id();

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RunLoop::RunLoop() : realBase_(steadySeconds()) {}

RunLoop& RunLoop::main() {
  static RunLoop* loop = [] {
    auto* l = new RunLoop();
    ProcessServices::add([l] { l->reset(); });
    return l;
  }();
  return *loop;
}

bool RunLoop::isMainThread() { return std::this_thread::get_id() == gMainThread; }

double RunLoop::realNow() const { return steadySeconds() - realBase_; }

double RunLoop::now() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return manual_ ? manualNow_ : realNow();
}

void RunLoop::setManualClock(bool manual) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (manual == manual_) return;
  if (manual) {
    // The manual clock takes over at the current reading, so delays already scheduled keep their
    // meaning.
    manualNow_ = realNow();
  } else {
    // Shifts the base so that time goes on from the manual reading: with the steady clock at 1000
    // and manual time 30, the base becomes 970 and now() gives 30.
    realBase_ = steadySeconds() - manualNow_;
  }
  manual_ = manual;
}

bool RunLoop::manualClock() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return manual_;
}

void RunLoop::post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_.push_back(std::move(fn));
  }
  wake_.notify_all();
  wakeExternal();
}

void RunLoop::setExternalSource(ExternalSource source) {
  std::lock_guard<std::mutex> lock(mutex_);
  external_ = std::move(source);
  hasExternal_ = static_cast<bool>(external_.dispatch);
}

void RunLoop::wakeExternal() {
  // Copied out and called without the lock, so the source may call back into the loop.
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (hasExternal_) wake = external_.wake;
  }
  if (wake) wake();
}

bool RunLoop::dispatchExternal(double waitSeconds) {
  std::function<bool(double)> dispatch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!hasExternal_) return false;
    dispatch = external_.dispatch;
  }
  return dispatch(waitSeconds);
}

// Called with the lock held and returns with it held, but it is released during the wait. The wait
// may also end early, so callers must look at the state again.
void RunLoop::waitForWork(std::unique_lock<std::mutex>& lock, double seconds) {
  if (!hasExternal_) {
    // wait_for turns its duration into clock ticks, and infinity does not fit there.
    if (seconds == std::numeric_limits<double>::infinity())
      wake_.wait(lock);
    else
      wake_.wait_for(lock, std::chrono::duration<double>(seconds));
    return;
  }
  // The source wakes up for posted work (post and postAfter wake it).
  lock.unlock();
  // An endless wait is passed on as 0.05 seconds, which lets run() notice stop() and
  // endActivity(): they notify the condition variable but not the source.
  dispatchExternal(seconds == std::numeric_limits<double>::infinity() ? 0.05 : seconds);
  lock.lock();
}

RunLoop::WorkId RunLoop::postAfter(double delay, std::function<void()> fn, Mode mode) {
  WorkId id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!(delay > 0)) delay = 0;  // NaN and negatives mean "as soon as possible"
    double due = (manual_ ? manualNow_ : realNow()) + delay;
    // The id breaks ties in the key: of two items due at the same time, the one posted first runs
    // first.
    id = ++sequence_;
    Key key{due, id};
    timed_.emplace(key, Timed{std::move(fn), mode, nullptr, {}, id});
    byId_.emplace(id, key);
  }
  wake_.notify_all();
  wakeExternal();
  return id;
}

RunLoop::WorkId RunLoop::performAfter(const void* target, const std::string& selector, double delay,
                                      std::function<void()> fn) {
  WorkId id = postAfter(delay, std::move(fn), Mode::Default);
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = byId_.find(id);
  // postAfter has released the lock, so the item may already have run or been cancelled by now;
  // then there is nothing left to label.
  if (it != byId_.end()) {
    auto& item = timed_.at(it->second);
    item.target = target;
    item.selector = selector;
  }
  return id;
}

void RunLoop::cancel(WorkId id) {
  std::function<void()> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    // Needs no check of its own, since an id in byId_ has its item in timed_.
    auto item = timed_.find(it->second);
    dropped = std::move(item->second.fn);
    timed_.erase(item);
    byId_.erase(it);
  }
  // `dropped` goes here, outside the lock: it may hold the last owner of an
  // object whose destructor posts or cancels work (a timer).
}

bool RunLoop::isScheduled(WorkId id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return byId_.count(id) != 0;
}

void RunLoop::cancelPerforms(const void* target) {
  // Work from plain postAfter carries a null target, so a null here would match and cancel all of
  // it.
  if (target == nullptr) return;
  cancelPerformsWhere([target](const Timed& item) { return item.target == target; });
}

void RunLoop::cancelPerforms(const void* target, const std::string& selector) {
  if (target == nullptr) return;
  cancelPerformsWhere([&](const Timed& item) { return item.target == target && item.selector == selector; });
}

// `matches` is called with the mutex held and must not call back into the loop.
void RunLoop::cancelPerformsWhere(const std::function<bool(const Timed&)>& matches) {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = timed_.begin(); it != timed_.end();) {
      if (matches(it->second)) {
        byId_.erase(it->second.id);
        dropped.push_back(std::move(it->second.fn));
        it = timed_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The dropped work is destroyed outside the lock, as in cancel.
}

RunLoop::Mode RunLoop::currentMode() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return mode_;
}

void RunLoop::setCurrentMode(Mode mode) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Common marks items that run in any mode; it is not a mode the loop can be in.
    mode_ = mode == Mode::Common ? Mode::Default : mode;
  }
  wake_.notify_all();
}

bool RunLoop::eligible(Mode itemMode) const { return itemMode == Mode::Common || itemMode == mode_; }

// The caller holds the mutex. The map is sorted by due time, so the search ends at the first item
// past `limit`; items of another mode are passed over and stay queued.
bool RunLoop::takeDue(double limit, Key& key, Timed& out) {
  for (auto it = timed_.begin(); it != timed_.end() && it->first.first <= limit; ++it) {
    if (!eligible(it->second.mode)) continue;
    key = it->first;
    out = std::move(it->second);
    byId_.erase(out.id);
    timed_.erase(it);
    return true;
  }
  return false;
}

bool RunLoop::takeReady(std::function<void()>& out) {
  if (ready_.empty()) return false;
  out = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

// Items of other modes are not counted, so the result can be infinity while timed_ still holds
// work.
double RunLoop::earliestDue() const {
  for (const auto& [key, item] : timed_)
    if (eligible(item.mode)) return key.first;
  return std::numeric_limits<double>::infinity();
}

// Takes one piece at a time, ready work before due timed work, and returns how many ran. Work
// posted meanwhile runs in the same call, so work that keeps posting itself keeps the loop here.
int RunLoop::runUntilIdle() {
  int count = 0;
  // The external source gets a bounded number of turns, so a source that
  // always has something ready cannot hold the loop here.
  int externalTurns = 64;
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!takeReady(fn)) {
        Key key;
        Timed item;
        if (!takeDue(manual_ ? manualNow_ : realNow(), key, item)) {
          fn = nullptr;
        } else {
          fn = std::move(item.fn);
        }
      }
    }
    if (!fn) {
      // A turn that dispatched something may have posted work, so the queues are looked at again.
      if (externalTurns-- > 0 && dispatchExternal(0)) continue;
      break;
    }
    fn();
    ++count;
  }
  return count;
}

// The target is fixed before any work runs. With manual time 10, advance(5) runs an item due at 12
// with the clock at 12; if that posts work with a delay of 2, it is due at 14 and runs too, and
// the clock ends at 15.
void RunLoop::advance(double seconds) {
  double target;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    target = (manual_ ? manualNow_ : realNow()) + (seconds > 0 ? seconds : 0);
  }
  runUntilIdle();
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Key key;
      Timed item;
      if (!takeDue(target, key, item)) break;
      // An item held back by its mode can be overdue; the test keeps the clock from going
      // backwards for it.
      if (manual_ && key.first > manualNow_) manualNow_ = key.first;
      fn = std::move(item.fn);
    }
    if (fn) fn();
    runUntilIdle();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Work may itself have advanced the clock past this target.
    if (manual_ && target > manualNow_) manualNow_ = target;
  }
  runUntilIdle();
}

// The timeout counts real time even under the manual clock. `done` is called without the lock, and
// once more when the time is up.
bool RunLoop::runUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
  const double deadline = steadySeconds() + realTimeoutSeconds;
  for (;;) {
    runUntilIdle();
    if (done()) return true;
    std::unique_lock<std::mutex> lock(mutex_);
    double left = deadline - steadySeconds();
    if (left <= 0) {
      lock.unlock();  // `done` may run the loop itself
      return done();
    }
    double wait = left;
    // Manual time does not pass while waiting, so due times shorten the wait only on the real
    // clock.
    if (!manual_) {
      double due = earliestDue() - realNow();
      if (due < wait) wait = due > 0 ? due : 0;
    }
    // Checked under the same lock as the wait, so work posted since runUntilIdle is not slept
    // through. The cap of 0.05 seconds has `done` asked again even when nothing wakes the loop.
    if (ready_.empty()) waitForWork(lock, wait > 0.05 ? 0.05 : wait);
  }
}

// Returns on stop(), or when no timed item can run in the current mode and no activity is open.
// The stop flag is cleared on entry, so a stop() made before run() has no effect.
void RunLoop::run() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = false;
  }
  for (;;) {
    runUntilIdle();
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopRequested_) return;
    if (!ready_.empty()) continue;
    double due = earliestDue();
    bool hasTimed = due != std::numeric_limits<double>::infinity();
    if (!hasTimed && activities_ == 0) return;
    if (manual_) {
      if (!hasTimed) {
        // Only an open activity keeps the loop alive here, and there is no due time to move the
        // clock to.
        waitForWork(lock, std::numeric_limits<double>::infinity());
        continue;
      }
      // With the manual clock, run() moves time to the next due item.
      if (due > manualNow_) manualNow_ = due;
      continue;
    }
    double wait = due - realNow();
    if (wait > 0) waitForWork(lock, hasTimed ? wait : std::numeric_limits<double>::infinity());
  }
}

void RunLoop::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = true;
  }
  wake_.notify_all();
}

void RunLoop::beginActivity() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++activities_;
}

void RunLoop::endActivity() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // An end without a beginning is ignored, so the count stays at zero or above.
    if (activities_ > 0) --activities_;
  }
  wake_.notify_all();
}

// Drops all work and starts the clock again at zero. The id sequence is not put back, so an id
// kept from before cannot name new work; the external source stays set as well.
void RunLoop::reset() {
  std::deque<std::function<void()>> oldReady;
  std::map<Key, Timed> oldTimed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    oldReady.swap(ready_);
    oldTimed.swap(timed_);
    byId_.clear();
    manual_ = false;
    manualNow_ = 0;
    realBase_ = steadySeconds();
    mode_ = Mode::Default;
    stopRequested_ = false;
    activities_ = 0;
  }
  // The dropped work is destroyed outside the lock: it may hold objects whose
  // destructors post or cancel work.
}

}  // namespace platform
