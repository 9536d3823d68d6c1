#pragma once
// Internal to platform/net: the queue of an HTTP client's loads. It bounds
// how many run at once (none when the bound is 0 or less), starts the next
// waiting one as a running one ends, and keeps each until it has ended.
// Thread-safe; loads start outside its lock.
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::net::detail {

class Load;

class OperationQueue : public std::enable_shared_from_this<OperationQueue> {
 public:
  void add(std::shared_ptr<Load> load);
  // A load finished, was cancelled or abandoned: frees its slot or its place.
  void ended(const Load* load);
  void setMaxConcurrent(int count);
  int maxConcurrent() const;
  std::vector<std::shared_ptr<Load>> loads() const;
  std::size_t count() const;

 private:
  // Moves pending loads to the running ones while slots are free; the caller starts them.
  std::vector<std::shared_ptr<Load>> promoteLocked();

  mutable std::mutex mutex_;
  int max_ = -1;
  std::deque<std::shared_ptr<Load>> pending_;
  std::vector<std::shared_ptr<Load>> running_;
};

}  // namespace platform::net::detail
