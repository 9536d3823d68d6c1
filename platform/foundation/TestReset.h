#pragma once
// Process-wide state (singletons, settings) registers how to put itself back,
// so each test starts from a clean process.
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// Registers a reset function. Register once per piece of state (for example from
// a function-local static next to the singleton), not on every re-creation.
void registerTestReset(std::function<void()> reset);

// Runs every registered reset, newest first. Only tests call this.
void runTestResets();

// A process-wide instance made on first use and dropped by the test reset, for
// singletons held by shared pointer. Keep one as a function-local static.
template <class T>
class ResettableInstance {
 public:
  ResettableInstance() {
    registerTestReset([this] {
      std::shared_ptr<T> old;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        old = std::move(instance_);
      }
      // `old` goes here, outside the lock: its destructor may ask for the instance.
    });
  }
  ResettableInstance(const ResettableInstance&) = delete;
  ResettableInstance& operator=(const ResettableInstance&) = delete;

  // The instance, made by `make` when there is none; `made` tells whether this call made it.
  template <class Make>
  std::shared_ptr<T> get(Make&& make, bool* made = nullptr) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made) *made = !instance_;
    if (!instance_) instance_ = make();
    return instance_;
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<T> instance_;
};

}  // namespace platform
