#pragma once
// The owner of the process's services: every piece of process-wide state (a
// singleton behind its accessor, a setting of the process, a registry) is
// made on first use and tells this owner how it returns to its starting
// state. startOver() puts every one of them back, so the process is as a new
// launch finds it.
//
// Who starts over: the harness that runs many independent runs of the
// program's pieces in one process (each test case, each benchmark run) calls
// startOver() between them. A logout or a change of user is not a start-over:
// it keeps the run loop, the windows, the caches and the settings, and clears
// only the user's own values (the SDK's VelmoraLib::clearUserData, the home
// page's logout).
//
// Thread rules: add() is safe from any thread; startOver() runs on the main
// thread with no work of the run in flight.
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace platform {

class ProcessServices {
 public:
  // Registers how a piece of process-wide state returns to its starting state.
  // Register once per piece (for example from the function-local static beside
  // the singleton), not on every re-creation.
  static void add(std::function<void()> startOver);

  // Returns every registered piece to its starting state, newest first.
  static void startOver();
};

// A process-wide instance made on first use and dropped by a start-over of the
// process's services, for singletons held by shared pointer. Keep one as a
// function-local static.
//
// Process-wide objects are never destroyed: worker threads may still run
// completions that reach a singleton while the process exits, after static
// destructors have begun. So the instance is left alive at exit on purpose
// (its state lives on the heap and this holder has no destructor); only a
// start-over drops it.
template <class T>
class ProcessInstance {
 public:
  ProcessInstance() : state_(new State()) {
    ProcessServices::add([state = state_] {
      std::shared_ptr<T> old;
      {
        std::lock_guard<std::mutex> lock(state->mutex);
        old = std::move(state->instance);
      }
      // `old` goes here, outside the lock: its destructor may ask for the instance.
    });
  }
  ProcessInstance(const ProcessInstance&) = delete;
  ProcessInstance& operator=(const ProcessInstance&) = delete;

  // The instance, made by `make` when there is none; `made` tells whether this call made it.
  template <class Make>
  std::shared_ptr<T> get(Make&& make, bool* made = nullptr) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (made) *made = !state_->instance;
    if (!state_->instance) state_->instance = make();
    return state_->instance;
  }

 private:
  struct State {
    std::mutex mutex;
    std::shared_ptr<T> instance;
  };
  State* const state_;  // never deleted
};
static_assert(std::is_trivially_destructible_v<ProcessInstance<int>>, "no destructor runs at exit");

}  // namespace platform
