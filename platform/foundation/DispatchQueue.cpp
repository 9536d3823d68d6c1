/*
 * Runs blocks on main, global and serial queues. Main blocks go to the main run loop, global ones
 * straight to a shared thread pool, and a serial queue keeps its own list that one pool task at a
 * time drains in order. A thread-local pointer marks the queue whose block is running, and
 * current(), isCurrent() and the deadlock checks in sync() depend on it. Code that runs a block
 * for a queue must therefore set that pointer through CurrentScope.
 */
#include "platform/foundation/DispatchQueue.h"

#include <condition_variable>
#include <future>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace platform {
namespace {

// Null on the main thread outside a queue's block and on pool threads between tasks.
thread_local DispatchQueue* tCurrent = nullptr;

// A thread pool that grows when every thread is busy, so a block waiting on
// another queue never starves the queue it waits for.
class ThreadPool {
 public:
  static ThreadPool& shared() {
    static ThreadPool* pool = new ThreadPool();  // lives for the process
    return *pool;
  }

  void submit(std::function<void()> task) {
    std::unique_lock<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    ++outstanding_;
    // Idle threads that were woken may not have taken their task yet: count
    // the tasks waiting, not the threads asleep.
    if (static_cast<int>(tasks_.size()) > idle_ && threads_ < kMaxThreads) {
      // With one idle thread, a first task only wakes it. A second task arriving before that
      // thread has taken the first makes two waiting against one idle, so a thread is added. At 64
      // threads further tasks wait for one to finish.
      ++threads_;
      std::thread([this] { work(); }).detach();
    } else {
      wake_.notify_one();
    }
  }

  // Waits for queued and running tasks alike, including those a task submits before it ends.
  // Calling it from a pool task would never return, since that task is itself counted.
  void waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return outstanding_ == 0; });
  }

 private:
  static constexpr int kMaxThreads = 64;

  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      // The condition is tested before sleeping, so a thread coming back from a task takes waiting
      // work without needing a wake-up.
      wake_.wait(lock, [this] { return !tasks_.empty(); });
      --idle_;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      // Destroys the block's captures while the lock is free and before the count drops. Their
      // destructors may submit tasks, and waitIdle cannot return ahead of them.
      task = nullptr;
      lock.lock();
      if (--outstanding_ == 0) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<std::function<void()>> tasks_;
  int threads_ = 0;
  int idle_ = 0;
  long outstanding_ = 0;
};

// Restoring the previous value makes nesting work: when a block on A syncs to an idle B, the
// thread reads B during the inner block and A afterwards.
struct CurrentScope {
  explicit CurrentScope(DispatchQueue* q) : previous(tCurrent) { tCurrent = q; }
  ~CurrentScope() { tCurrent = previous; }
  DispatchQueue* previous;
};

}  // namespace

DispatchQueue::DispatchQueue(Kind kind, std::string label) : kind_(kind), label_(std::move(label)) {}

DispatchQueue::~DispatchQueue() = default;

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
  // Heap-allocated and never deleted, so the queue stays usable while static objects are destroyed
  // at exit.
  static auto* q = new std::shared_ptr<DispatchQueue>(
      new DispatchQueue(Kind::Main, "main-thread"));
  return *q;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global(Priority priority) {
  // The numeric value of the priority is the index, so this order must match the enum. The four
  // queues feed the same pool, which runs tasks in order of submission.
  static auto* queues = new std::vector<std::shared_ptr<DispatchQueue>>{
      std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Global, "root.high-priority")),
      std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Global, "root.default-priority")),
      std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Global, "root.low-priority")),
      std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Global, "root.background-priority")),
  };
  return (*queues)[static_cast<size_t>(priority)];
}

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(const std::string& label) {
  return std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Serial, label));
}

std::shared_ptr<DispatchQueue> DispatchQueue::current() {
  if (tCurrent) return tCurrent->shared_from_this();
  if (RunLoop::isMainThread()) return main();
  return nullptr;
}

bool DispatchQueue::isCurrent() const {
  // On the main thread, a block of another queue run in place makes that queue current and not
  // main.
  if (kind_ == Kind::Main) return RunLoop::isMainThread() && (tCurrent == nullptr || tCurrent == this);
  return tCurrent == this;
}

void DispatchQueue::async(std::function<void()> block) {
  switch (kind_) {
    case Kind::Main: {
      // The captured pointer keeps the queue alive until the block has run, even if the caller
      // drops its own.
      auto self = shared_from_this();
      RunLoop::main().post([self, block = std::move(block)] {
        CurrentScope scope(self.get());
        block();
      });
      return;
    }
    case Kind::Global: {
      auto self = shared_from_this();
      ThreadPool::shared().submit([self, block = std::move(block)] {
        CurrentScope scope(self.get());
        block();
      });
      return;
    }
    case Kind::Serial: {
      bool start = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(block));
        // At most one drain exists at a time, which is what makes the queue serial. With the flag
        // already set, appending is enough: the active drain picks the block up.
        if (!draining_) {
          draining_ = true;
          start = true;
        }
      }
      if (start) {
        auto self = shared_from_this();
        ThreadPool::shared().submit([self] { self->drain(); });
      }
      return;
    }
  }
}

void DispatchQueue::drain() {
  CurrentScope scope(this);
  for (;;) {
    std::function<void()> block;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (pending_.empty()) {
        // Cleared under the same lock as the emptiness check. A block added at that moment is
        // either seen by this drain or finds the flag down and starts a new one.
        draining_ = false;
        return;
      }
      block = std::move(pending_.front());
      pending_.pop_front();
    }
    // Runs unlocked, so the block may add more blocks to its own queue.
    block();
  }
}

bool DispatchQueue::runInPlaceIfIdle(const std::function<void()>& block) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (draining_ || !pending_.empty()) return false;
    draining_ = true;  // the queue is taken: later blocks wait for this one
  }
  // Gives the queue back, handing what came meanwhile to a pool thread.
  struct Release {
    // Works from a destructor so the queue is given back even if the block throws. When blocks are
    // waiting, draining_ stays true and the new drain takes over with no gap for a second one.
    DispatchQueue* queue;
    ~Release() {
      bool start = false;
      {
        std::lock_guard<std::mutex> lock(queue->mutex_);
        if (queue->pending_.empty())
          queue->draining_ = false;
        else
          start = true;
      }
      if (start) {
        auto self = queue->shared_from_this();
        ThreadPool::shared().submit([self] { self->drain(); });
      }
    }
  } release{this};
  // Declared after release and so destroyed first: the thread stops counting as this queue before
  // the queue is handed on.
  CurrentScope scope(this);
  block();
  return true;
}

void DispatchQueue::sync(const std::function<void()>& block) {
  // Waiting on a queue from inside its own block would never end, so the block runs directly.
  if (isCurrent()) {
    block();
    return;
  }
  // Reached when the main thread is inside another queue's block. Waiting would stall the very
  // thread that has to run main's blocks.
  if (kind_ == Kind::Main && RunLoop::isMainThread()) {
    CurrentScope scope(this);
    block();
    return;
  }
  if (kind_ == Kind::Global) {
    CurrentScope scope(this);
    block();
    return;
  }
  // An idle serial queue runs the block on the calling thread. Otherwise the block lines up behind
  // the earlier ones and the caller waits.
  if (kind_ == Kind::Serial && runInPlaceIfIdle(block)) return;
  std::promise<void> finished;
  auto future = finished.get_future();
  // Capturing by reference works because this frame stays alive until the wait below ends.
  async([&block, &finished] {
    block();
    finished.set_value();
  });
  future.wait();
}

void DispatchQueue::after(double delay, std::function<void()> block) {
  if (kind_ == Kind::Main) {
    auto self = shared_from_this();
    RunLoop::main().postAfter(delay, [self, block = std::move(block)] {
      CurrentScope scope(self.get());
      block();
    });
    return;
  }
  auto self = shared_from_this();
  // The main run loop does the timing for worker queues as well, so the delay passes only as that
  // loop runs. The block is moved out when due, so this callback is good for one call.
  RunLoop::main().postAfter(delay, [self, block = std::move(block)]() mutable { self->async(std::move(block)); });
}

void DispatchQueue::setSpecific(const void* key, void* value) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A null value removes the key, which matches getSpecific answering null for a missing one.
  if (value)
    specific_[key] = value;
  else
    specific_.erase(key);
}

void* DispatchQueue::getSpecific(const void* key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = specific_.find(key);
  return it == specific_.end() ? nullptr : it->second;
}

void* DispatchQueue::getCurrentSpecific(const void* key) {
  auto q = current();
  return q ? q->getSpecific(key) : nullptr;
}

void dispatchAfterOnMain(double delay, std::function<void()> block) {
  DispatchQueue::main()->after(delay, std::move(block));
}

// Main-queue blocks and delays not yet due are not pool tasks, so this does not wait for them.
void waitForWorkerQueues() { ThreadPool::shared().waitIdle(); }

}  // namespace platform
