// Posting and draining blocks on the main queue and through a serial queue,
// each beside a plain deque of std::function drained on one thread (the floor).
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>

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
BENCHMARK(BM_SerialQueue_PostAndDrain)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
