/*
 * Admits loads up to a bound and holds the rest in arrival order. A load passes from pending_ to
 * running_ when a slot frees, and leaves the queue through ended. Each change to the lists happens
 * under the mutex, while begin is called after it is released, because a load that ends at once
 * comes back into ended, which takes the same non-recursive mutex.
 */
#include "platform/net/OperationQueue.h"

#include <algorithm>

#include "platform/net/Loader.h"

namespace platform::net::detail {

void OperationQueue::add(std::shared_ptr<Load> load) {
  // Set before begin, so that the load already knows its queue when it ends.
  load->setQueue(shared_from_this());
  bool start = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (max_ <= 0 || static_cast<int>(running_.size()) < max_) {
      running_.push_back(load);
      start = true;
    } else {
      pending_.push_back(load);
    }
  }
  if (start) load->begin();
}

void OperationQueue::ended(const Load* load) {
  std::vector<std::shared_ptr<Load>> starting;
  // Holds the queue's reference until after the unlock, so that if it is the last one, the load's
  // destructor does not run under the mutex.
  std::shared_ptr<Load> keep;  // released outside the lock
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto running = std::find_if(running_.begin(), running_.end(), [&](const auto& l) { return l.get() == load; });
    if (running != running_.end()) {
      keep = std::move(*running);
      running_.erase(running);
    } else {
      // A load can end while still waiting, for instance when cancelled. It then gives up its
      // place without having held a slot.
      auto pending = std::find_if(pending_.begin(), pending_.end(), [&](const auto& l) { return l.get() == load; });
      if (pending != pending_.end()) {
        keep = std::move(*pending);
        pending_.erase(pending);
      }
    }
    starting = promoteLocked();
  }
  for (auto& l : starting) l->begin();
}

void OperationQueue::setMaxConcurrent(int count) {
  std::vector<std::shared_ptr<Load>> starting;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Any count of 0 or less is stored as -1, which maxConcurrent then returns.
    max_ = count <= 0 ? -1 : count;
    // With 2 running and 3 waiting, raising the bound from 2 to 4 starts two. Lowering it stops
    // nothing; new starts wait until enough loads have ended.
    starting = promoteLocked();
  }
  for (auto& l : starting) l->begin();
}

std::vector<std::shared_ptr<Load>> OperationQueue::promoteLocked() {
  std::vector<std::shared_ptr<Load>> starting;
  while (!pending_.empty() && (max_ <= 0 || static_cast<int>(running_.size()) < max_)) {
    // Counted as running before begin is called, so another thread cannot take the same slot in
    // between.
    running_.push_back(pending_.front());
    starting.push_back(pending_.front());
    pending_.pop_front();
  }
  return starting;
}

int OperationQueue::maxConcurrent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return max_;
}

std::vector<std::shared_ptr<Load>> OperationQueue::loads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::shared_ptr<Load>> all(running_.begin(), running_.end());
  all.insert(all.end(), pending_.begin(), pending_.end());
  return all;
}

std::size_t OperationQueue::count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_.size() + pending_.size();
}

}  // namespace platform::net::detail
