#include "platform/foundation/TestReset.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {
// Never destroyed, like the state they reset: a singleton first made on a
// worker thread during exit still registers.
std::mutex& resetMutex() {
  static auto* m = new std::mutex();
  return *m;
}
std::vector<std::function<void()>>& resets() {
  static auto* r = new std::vector<std::function<void()>>();
  return *r;
}
}  // namespace

void registerTestReset(std::function<void()> reset) {
  std::lock_guard<std::mutex> lock(resetMutex());
  resets().push_back(std::move(reset));
}

void runTestResets() {
  std::vector<std::function<void()>> copy;
  {
    std::lock_guard<std::mutex> lock(resetMutex());
    copy = resets();
  }
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) (*it)();
}

}  // namespace platform
