#pragma once
// The main run loop: the main thread's queue of work, timed work and timers.
//
// The clock is real in the application and manual in tests. With the manual
// clock nothing timed runs until a test calls advance(seconds), which runs
// everything that falls due in time order, setting the clock to each due time.
// Work posted from any thread joins the main queue safely.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <deque>
#include <string>
#include <thread>

namespace platform {

class RunLoop {
 public:
  // Run-loop modes. Work scheduled in Common runs in every mode; Default work
  // waits while the loop is in Tracking mode (a scroll view being dragged).
  enum class Mode { Default, Tracking, Common };

  using WorkId = std::uint64_t;

  // The main run loop. The thread that first asks for it is the main thread.
  static RunLoop& main();
  static bool isMainThread();

  // The clock, in seconds. Monotonic; starts at 0 with the manual clock.
  double now() const;
  void setManualClock(bool manual);
  bool manualClock() const;

  // Manual clock: moves time forward by `seconds`, running everything that falls
  // due in time order (main-queue work first at each instant).
  void advance(double seconds);
  // Runs the main-queue work that is ready now, including work it posts, and
  // timed work already due. Returns the number of items run.
  int runUntilIdle();
  // Pumps the main queue (waiting for work posted from other threads, and with
  // the real clock for timed work) until `done` holds or `realTimeoutSeconds` of
  // real time have passed. Returns whether `done` held. Tests use this to wait
  // for other threads without sleeping.
  bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds = 10.0);
  // Real clock: runs until stop() or until nothing is left to do (no work, no
  // timed work, no activity in progress).
  void run();
  void stop();

  // Work for the main thread, in posting order.
  void post(std::function<void()> fn);
  // Timed work: runs `delay` seconds from now in `mode`. Thread-safe.
  WorkId postAfter(double delay, std::function<void()> fn, Mode mode = Mode::Common);
  void cancel(WorkId id);
  bool isScheduled(WorkId id) const;

  // Delayed calls on an object (the platform's performSelector:afterDelay:),
  // run in the default mode and cancelled by target, or by target and name.
  WorkId performAfter(const void* target, const std::string& selector, double delay, std::function<void()> fn);
  void cancelPerforms(const void* target);
  void cancelPerforms(const void* target, const std::string& selector);

  Mode currentMode() const;
  void setCurrentMode(Mode mode);

  // Something in progress elsewhere (a network request) keeps run() from
  // returning while idle.
  void beginActivity();
  void endActivity();

  // Forgets all work, and with it the timers waiting in it, and goes back to
  // the real clock (a start-over of the process's services). The external
  // source stays.
  void reset();

  // The event source of a library that keeps its own main-thread events (the
  // web engine's main context). `dispatch(waitSeconds)` runs on the main
  // thread and runs what the source has ready, first waiting up to
  // `waitSeconds` for it when that is above 0; it answers whether it ran
  // anything. `wake` may be called from any thread and ends such a wait.
  // The loop dispatches the source whenever its own work is done, and waits
  // in it (instead of on its own condition) whenever it would sleep, so the
  // source's events and the loop's work interleave in the order they come.
  // Set once, on the main thread, before the source's first event; an empty
  // source takes it away again.
  struct ExternalSource {
    std::function<bool(double waitSeconds)> dispatch;
    std::function<void()> wake;
  };
  void setExternalSource(ExternalSource source);

 private:
  RunLoop();
  struct Timed {
    std::function<void()> fn;
    Mode mode;
    const void* target = nullptr;
    std::string selector;
    WorkId id;
  };
  using Key = std::pair<double, std::uint64_t>;  // due time, sequence

  void cancelPerformsWhere(const std::function<bool(const Timed&)>& matches);
  bool eligible(Mode itemMode) const;
  // Takes the earliest eligible timed item due at or before `limit`.
  bool takeDue(double limit, Key& key, Timed& out);
  bool takeReady(std::function<void()>& out);
  double earliestDue() const;  // infinity when none
  double realNow() const;
  // Dispatches the external source (none: false). Main thread, lock not held.
  bool dispatchExternal(double waitSeconds);
  // Waits up to `seconds` for work: in the external source when there is one.
  void waitForWork(std::unique_lock<std::mutex>& lock, double seconds);
  void wakeExternal();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> ready_;
  std::map<Key, Timed> timed_;
  std::map<WorkId, Key> byId_;
  std::uint64_t sequence_ = 0;
  bool manual_ = false;
  double manualNow_ = 0;
  double realBase_ = 0;
  Mode mode_ = Mode::Default;
  bool stopRequested_ = false;
  int activities_ = 0;
  ExternalSource external_;  // set once, before the loop's waits can see it
  bool hasExternal_ = false;
};

// Convenience: work for the main thread.
inline void onMain(std::function<void()> fn) { RunLoop::main().post(std::move(fn)); }

}  // namespace platform
