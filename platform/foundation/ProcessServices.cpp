#include "platform/foundation/ProcessServices.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {
// Never destroyed, like the state they put back: a singleton first made on a
// worker thread during exit still registers.
std::mutex& servicesMutex() {
  static auto* m = new std::mutex();
  return *m;
}
std::vector<std::function<void()>>& startOvers() {
  static auto* r = new std::vector<std::function<void()>>();
  return *r;
}
}  // namespace

void ProcessServices::add(std::function<void()> startOver) {
  std::lock_guard<std::mutex> lock(servicesMutex());
  startOvers().push_back(std::move(startOver));
}

void ProcessServices::startOver() {
  std::vector<std::function<void()>> copy;
  {
    std::lock_guard<std::mutex> lock(servicesMutex());
    copy = startOvers();
  }
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) (*it)();
}

}  // namespace platform
