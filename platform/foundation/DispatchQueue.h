#pragma once
// Dispatch queues: the main queue (the main run loop), global concurrent queues
// on a shared thread pool, and serial queues that run one block at a time in
// order and know whether they are the queue of the running code.
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
 public:
  enum class Kind { Main, Global, Serial };
  enum class Priority { High, Default, Low, Background };

  static std::shared_ptr<DispatchQueue> main();
  static std::shared_ptr<DispatchQueue> global(Priority priority = Priority::Default);
  static std::shared_ptr<DispatchQueue> createSerial(const std::string& label);

  // The queue whose block is running on this thread (the main queue on the
  // main thread outside any other queue's block), or null.
  static std::shared_ptr<DispatchQueue> current();

  void async(std::function<void()> block);
  // Runs the block and waits for it. On the queue that is already current it
  // runs the block in place instead of dead-locking. A serial queue with no
  // block running or waiting runs it on the calling thread, as the queue's
  // (it is current there, and blocks sent meanwhile wait for it), as the
  // phone's platform does; otherwise the block waits its turn on the queue.
  void sync(const std::function<void()>& block);
  // Runs the block after `delay` seconds on the run loop's clock.
  void after(double delay, std::function<void()> block);

  bool isCurrent() const;
  const std::string& label() const { return label_; }
  Kind kind() const { return kind_; }

  // Queue-specific values (dispatch_queue_set_specific).
  void setSpecific(const void* key, void* value);
  void* getSpecific(const void* key) const;
  // The value for `key` of the current queue, or null.
  static void* getCurrentSpecific(const void* key);

  ~DispatchQueue();

 private:
  DispatchQueue(Kind kind, std::string label);
  void drain();
  // sync's run on the calling thread: false (nothing run) when the serial
  // queue has a block running or waiting.
  bool runInPlaceIfIdle(const std::function<void()>& block);

  Kind kind_;
  std::string label_;
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> pending_;
  bool draining_ = false;
  std::map<const void*, void*> specific_;
};

// Runs `block` on the main queue `delay` seconds from now (dispatch_after).
void dispatchAfterOnMain(double delay, std::function<void()> block);

// Waits until every block already handed to global and serial queues has
// finished (before a start-over of the process's services, or when a run
// waits for its background work).
void waitForWorkerQueues();

}  // namespace platform
