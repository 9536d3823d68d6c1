#include "platform/foundation/TestReset.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {
std::mutex& resetMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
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
