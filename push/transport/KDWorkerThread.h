#pragma once
// The push client's worker thread: one thread for the process, made on first
// use, that runs the blocks handed to it one at a time in order and waits
// for work between them. Finishing a request does not stop it; it lives
// until the process ends.
//
// The stand-in platform has no run loop on other threads, so the connections
// of the push client deliver to a serial queue (connectionQueue()) whose
// blocks the delegate forwards here: every delegate step, the collected
// body and cancellation then run on this one thread, in order.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/foundation/DispatchQueue.h"

class KDWorkerThread {
 public:
  static KDWorkerThread& shared();

  // Runs the block on the thread, after every block handed over before it
  // (performSelector:onThread: without waiting).
  void perform(std::function<void()> block);
  bool isCurrent() const { return std::this_thread::get_id() == id_; }
  std::thread::id threadId() const { return id_; }
  // The delegate queue of the push client's connections.
  std::shared_ptr<platform::DispatchQueue> connectionQueue() const { return connectionQueue_; }

  // Waits until every block handed over so far has run (a start-over of the
  // process's services calls it, so no block of one run reaches the next).
  void waitUntilIdle();

 private:
  KDWorkerThread();
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> blocks_;
  bool running_ = false;
  std::thread::id id_;
  std::shared_ptr<platform::DispatchQueue> connectionQueue_;
};
