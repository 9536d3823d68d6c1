#pragma once
// What the benchmarks measured beside a floor share: the wall time of each
// iteration's measured stretch, the floor's time per run kept for the
// benchmark that follows it and their ratio reported as "x_floor", and a
// main that runs the benchmarks over a fresh sandbox home.
#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/foundation/Sandbox.h"

namespace bench {

// Seconds per run of a program's floor `slot` (0 where it has one floor).
inline double& floorSeconds(int slot = 0) {
  static double seconds[4] = {};
  return seconds[slot];
}

// The wall time of the stretches between start() and stop(), added over a
// benchmark's iterations.
class WallTime {
 public:
  void start() { start_ = std::chrono::steady_clock::now(); }
  void stop() { total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
  double perRun(const benchmark::State& state) const { return total_ / static_cast<double>(state.iterations()); }

  // Keeps the time per run as floor `slot`.
  void keepAsFloor(const benchmark::State& state, int slot = 0) const { floorSeconds(slot) = perRun(state); }
  // Reports the time per run over floor `slot` once that floor has run.
  void reportOverFloor(benchmark::State& state, int slot = 0) const {
    if (floorSeconds(slot) > 0) state.counters["x_floor"] = perRun(state) / floorSeconds(slot);
  }

 private:
  std::chrono::steady_clock::time_point start_;
  double total_ = 0;
};

// Runs the registered benchmarks with the sandbox rooted at a fresh folder
// "<name>-bench-home" of the temporary folder, removed again afterwards
// with the keychain folder beside it.
// `prepare` runs before the benchmarks; when it answers false the program
// ends with 1.
template <typename Prepare>
int runInFreshHome(int argc, char** argv, const std::string& name, Prepare&& prepare) {
  const std::string home = (std::filesystem::temp_directory_path() / (name + "-bench-home")).string();
  std::filesystem::remove_all(home);
  platform::sandbox::setRoot(home);
  // The keychain lives beside the home, as it outlives an application's removal.
  const std::string keychain = platform::sandbox::keychainFolder();
  std::filesystem::remove_all(keychain);
  if (!prepare()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(home);
  std::filesystem::remove_all(keychain);
  return 0;
}

}  // namespace bench
