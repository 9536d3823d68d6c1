/*
 * Keeps one process-wide weak reference to the home page, set and read under a mutex.
 */
#include "shell/home/HomeControllerOperations.h"

#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace {

struct Registration {
  std::mutex mutex;
  std::weak_ptr<HomeControllerOperations> home;
};

Registration& registration() {
  // Allocated once and never deleted here, so the pointer held by the reset callback stays valid.
  static Registration* r = [] {
    auto* state = new Registration();
    platform::ProcessServices::add([state] {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->home.reset();
    });
    return state;
  }();
  return *r;
}

}  // namespace

std::shared_ptr<HomeControllerOperations> HomeControllerOperations::shareHomeController() {
  std::lock_guard<std::mutex> lock(registration().mutex);
  // The returned shared pointer keeps the page alive for the caller; an expired page gives
  // nullptr.
  return registration().home.lock();
}

void HomeControllerOperations::setShareHomeController(std::weak_ptr<HomeControllerOperations> home) {
  std::lock_guard<std::mutex> lock(registration().mutex);
  registration().home = std::move(home);
}
