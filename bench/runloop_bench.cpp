// Posting and draining blocks on the main queue beside a plain deque of
// std::function drained on the same thread; and through a serial queue beside
// the bare hand-off it makes: a locked deque of std::function that one other
// thread drains, one block at a time (woken by a condition variable when it
// slept). The serial-queue pair is measured in real time: the work happens on
// another thread.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

namespace {
constexpr int kBlocks = 1'000'000;

void BM_Floor_DequeOfFunctions(benchmark::State& state) {
  for (auto _ : state) {
    std::deque<std::function<void()>> q;
    long sum = 0;
    for (int i = 0; i < kBlocks; ++i) q.push_back([&sum, i] { sum += i; });
    while (!q.empty()) {
      q.front()();
      q.pop_front();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
}

void BM_MainQueue_PostAndDrain(benchmark::State& state) {
  auto main = platform::DispatchQueue::main();
  for (auto _ : state) {
    long sum = 0;
    for (int i = 0; i < kBlocks; ++i) main->async([&sum, i] { sum += i; });
    platform::RunLoop::main().runUntilIdle();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
}

// The floor of a serial queue: blocks handed to one worker thread in order,
// taken one at a time under the lock; the worker sleeps on a condition
// variable only when nothing is queued.
class HandOff {
 public:
  HandOff() : worker_([this] { run(); }) {}
  ~HandOff() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }
  void post(std::function<void()> block) {
    bool sleeping;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(block));
      sleeping = sleeping_;
    }
    if (sleeping) wake_.notify_one();
  }
  void waitUntilDrained() {
    std::unique_lock<std::mutex> lock(mutex_);
    drained_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (queue_.empty()) {
        busy_ = false;
        drained_.notify_all();
        sleeping_ = true;
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        sleeping_ = false;
        if (queue_.empty()) return;
      }
      std::function<void()> block = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      block();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool sleeping_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

void BM_Floor_HandOffToAnotherThread(benchmark::State& state) {
  HandOff handOff;
  for (auto _ : state) {
    long sum = 0;
    for (int i = 0; i < kBlocks; ++i) handOff.post([&sum, i] { sum += i; });
    handOff.waitUntilDrained();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
}

void BM_SerialQueue_PostAndDrain(benchmark::State& state) {
  auto q = platform::DispatchQueue::createSerial("bench");
  for (auto _ : state) {
    long sum = 0;
    for (int i = 0; i < kBlocks; ++i) q->async([&sum, i] { sum += i; });
    q->sync([] {});
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
}
}  // namespace

BENCHMARK(BM_Floor_DequeOfFunctions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainQueue_PostAndDrain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_HandOffToAnotherThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SerialQueue_PostAndDrain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
