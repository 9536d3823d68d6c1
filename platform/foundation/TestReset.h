#pragma once
// Process-wide state (singletons, settings) registers how to put itself back,
// so each test starts from a clean process.
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace platform {

// Registers a reset function. Register once per piece of state (for example from
// a function-local static next to the singleton), not on every re-creation.
void registerTestReset(std::function<void()> reset);

// Runs every registered reset, newest first. Only tests call this.
void runTestResets();

// A process-wide instance made on first use and dropped by the test reset, for
// singletons held by shared pointer. Keep one as a function-local static.
//
// Process-wide objects are never destroyed: worker threads may still run
// completions that reach a singleton while the process exits, after static
// destructors have begun. So the instance is left alive at exit on purpose
// (its state lives on the heap and this holder has no destructor); only the
// test reset drops it.
template <class T>
class ResettableInstance {
 public:
  ResettableInstance() : state_(new State()) {
    registerTestReset([state = state_] {
      std::shared_ptr<T> old;
      {
        std::lock_guard<std::mutex> lock(state->mutex);
        old = std::move(state->instance);
      }
      // `old` goes here, outside the lock: its destructor may ask for the instance.
    });
  }
  ResettableInstance(const ResettableInstance&) = delete;
  ResettableInstance& operator=(const ResettableInstance&) = delete;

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
static_assert(std::is_trivially_destructible_v<ResettableInstance<int>>, "no destructor runs at exit");

}  // namespace platform
