#pragma once
// The platform's count of live instances of a class: a member of this type
// adds one while its holder lives. Classes whose instances must not pile up
// (web views, documents, bridge objects) carry one and answer the count
// through a static liveInstanceCount(), a diagnostic like the web view's
// scriptObjectCounts: after a page closes and the run loop has drained, the
// count is back where it was before the page opened.
//
// Any thread; the count is one atomic per class (Tag).
#include <atomic>
#include <cstddef>

namespace platform {

template <typename Tag>
class LiveInstances {
 public:
  LiveInstances() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
  LiveInstances(const LiveInstances&) noexcept : LiveInstances() {}
  LiveInstances& operator=(const LiveInstances&) noexcept { return *this; }
  ~LiveInstances() { count_.fetch_sub(1, std::memory_order_relaxed); }

  static std::size_t count() noexcept { return count_.load(std::memory_order_relaxed); }

 private:
  static inline std::atomic<std::size_t> count_{0};
};

}  // namespace platform
