#include "hybrid-framework/core/base/KVTime.h"

#include <time.h>

#include <cerrno>
#include <memory>
#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace _jq_kv {
namespace {

struct SleeperSlot {
  std::mutex mutex;
  std::shared_ptr<KVTime::Sleeper> sleeper;
};

SleeperSlot& slot() {
  static SleeperSlot* s = [] {
    auto* made = new SleeperSlot();
    platform::ProcessServices::add([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->sleeper.reset();
    });
    return made;
  }();
  return *s;
}

}  // namespace

void KVTime::USleep(KVUInt32 microseconds) {
  std::shared_ptr<Sleeper> replaced;
  {
    auto& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    replaced = s.sleeper;
  }
  if (replaced) {
    (*replaced)(microseconds);
    return;
  }
  timespec want{static_cast<time_t>(microseconds / 1000000u), static_cast<long>(microseconds % 1000000u) * 1000L};
  timespec left{};
  while (::nanosleep(&want, &left) == -1 && errno == EINTR) want = left;
}

void KVTime::SetSleeper(Sleeper sleeper) {
  auto& s = slot();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sleeper = sleeper ? std::make_shared<Sleeper>(std::move(sleeper)) : nullptr;
}

}  // namespace _jq_kv
