#include "push/transport/KDWorkerThread.h"

#include "platform/foundation/ProcessServices.h"

KDWorkerThread& KDWorkerThread::shared() {
  // Made once and never destroyed: the thread outlives every static object.
  static KDWorkerThread* worker = [] {
    auto* made = new KDWorkerThread();
    platform::ProcessServices::add([made] { made->waitUntilIdle(); });
    return made;
  }();
  return *worker;
}

KDWorkerThread::KDWorkerThread()
    : connectionQueue_(platform::DispatchQueue::createSerial("com.kdnetworkrequest.httpoperation.worker")) {
  std::thread thread([this] { run(); });
  id_ = thread.get_id();
  thread.detach();
}

void KDWorkerThread::perform(std::function<void()> block) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    blocks_.push_back(std::move(block));
  }
  wake_.notify_one();
}

void KDWorkerThread::waitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return blocks_.empty() && !running_; });
}

void KDWorkerThread::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return !blocks_.empty(); });
    auto block = std::move(blocks_.front());
    blocks_.pop_front();
    running_ = true;
    lock.unlock();
    block();
    block = nullptr;
    lock.lock();
    running_ = false;
    if (blocks_.empty()) idle_.notify_all();
  }
}
