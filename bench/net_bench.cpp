// The HTTP client against the local server, beside the same requests through
// bare libcurl, so the client's own cost shows as a ratio:
//   BM_ClientSequential / BM_BareCurlSequential   (1,000 GETs one after another)
//   BM_ClientConcurrent / BM_BareCurlConcurrent   (1,000 GETs, 8 at a time)
// Each client benchmark reports "x_bare_curl": its time per request divided by
// the bare figure measured earlier in the same run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "standin/servers/LocalServer.h"

namespace {

using standin::LocalServer;
using standin::Reply;

// Every benchmark here makes this many requests per iteration, and the reporter divides by it, so
// a benchmark with another count would get a wrong time per request.
constexpr int kRequests = 1000;
constexpr int kWidth = 8;

// Started on first use and shared by all benchmarks. The pointer is released from its owner, so no
// destructor stops the server at exit.
LocalServer& server() {
  static LocalServer* s = [] {
    LocalServer::Options options;
    options.wakeMainRunLoop = false;
    auto started = LocalServer::start(options);
    started->route("/small", Reply::json("{\"code\":\"0\",\"body\":{\"ok\":true}}"));
    return started.release();  // lives for the run
  }();
  return *s;
}

// Seconds per request of the sequential floor, written and read by the reporter. Zero means not
// measured, and then no ratio is given.
double& bareSequentialPerRequest() {
  static double seconds = 0;
  return seconds;
}
double& bareConcurrentPerRequest() {
  static double seconds = 0;
  return seconds;
}

// Returning the full byte count tells libcurl the data was taken; a smaller number would end the
// transfer with a write error.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void BM_BareCurlSequential(benchmark::State& state) {
  std::string url = server().url("/small");
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("bare request failed");
    }
  }
  curl_easy_cleanup(easy);
  state.SetItemsProcessed(state.iterations() * kRequests);
}

// The handles form a sliding window of eight: a finished one goes back in at once until 1,000
// transfers have been started, and the last eight then drain without a restart.
void BM_BareCurlConcurrent(benchmark::State& state) {
  std::string url = server().url("/small");
  CURLM* multi = curl_multi_init();
  std::vector<CURL*> handles;
  for (int i = 0; i < kWidth; ++i) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    handles.push_back(easy);
  }
  for (auto _ : state) {
    int started = 0, done = 0;
    for (CURL* easy : handles) {
      curl_multi_add_handle(multi, easy);
      ++started;
    }
    while (done < kRequests) {
      int running = 0;
      curl_multi_perform(multi, &running);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Read before the removal, because the message is no longer valid after it. A handle also
        // has to leave the multi handle before it can be added again.
        CURL* easy = msg->easy_handle;
        curl_multi_remove_handle(multi, easy);
        ++done;
        if (started < kRequests) {
          curl_multi_add_handle(multi, easy);
          ++started;
        }
      }
      // Waits for socket activity, 100 ms at most. Once all are done the wait is skipped, as it
      // would only add idle time to the figure.
      if (done < kRequests) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
  }
  for (CURL* easy : handles) curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_ClientSequential(benchmark::State& state) {
  auto client = platform::net::HTTPClient::create();
  platform::net::URLRequest request(server().url("/small"));
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      // The callback sets this local by reference, and turning the main run loop until then keeps
      // the requests one after another.
      bool done = false;
      client->dataTask(request, [&](const platform::net::HTTPResult& r) {
        if (!r.ok()) state.SkipWithError("client request failed");
        done = true;
      });
      platform::RunLoop::main().runUntil([&] { return done; });
    }
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_ClientConcurrent(benchmark::State& state) {
  auto client = platform::net::HTTPClient::create();
  // All 1,000 tasks are handed over at once below, so this limit is what holds them to the floor's
  // width.
  client->setMaxConcurrentOperationCount(kWidth);
  platform::net::URLRequest request(server().url("/small"));
  for (auto _ : state) {
    int done = 0;
    for (int i = 0; i < kRequests; ++i) {
      client->dataTask(request, [&](const platform::net::HTTPResult& r) {
        if (!r.ok()) state.SkipWithError("client request failed");
        ++done;
      });
    }
    platform::RunLoop::main().runUntil([&] { return done == kRequests; }, 60);
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}

// Per-request real time of a finished benchmark, for the ratios. With
// repetitions, the floors are their medians and only the runs and the mean
// and median rows get a ratio (the deviation rows hold no times).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> adjusted = runs;
    for (auto& run : adjusted) {
      if (run.iterations == 0 || run.error_occurred) continue;
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "mean" && run.aggregate_name != "median") continue;
      // Without repetitions the single run is the floor; with them only the median row is, and the
      // single runs leave the floor alone.
      const bool floorFigure = aggregate ? run.aggregate_name == "median" : run.repetitions <= 1;
      // The adjusted time is per iteration in the run's own unit: 250 ms becomes 0.25 s, and over
      // 1,000 requests 0.00025 s, shown as 250 us. A client at 300 us then gets a ratio of 1.2.
      double perRequest = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) / kRequests;
      std::string name = run.run_name.function_name;
      if (floorFigure && name == "BM_BareCurlSequential") bareSequentialPerRequest() = perRequest;
      if (floorFigure && name == "BM_BareCurlConcurrent") bareConcurrentPerRequest() = perRequest;
      double floor = 0;
      if (name == "BM_ClientSequential") floor = bareSequentialPerRequest();
      if (name == "BM_ClientConcurrent") floor = bareConcurrentPerRequest();
      if (floor > 0) run.counters["x_bare_curl"] = benchmark::Counter(perRequest / floor);
      run.counters["us_per_request"] = benchmark::Counter(perRequest * 1e6);
    }
    ConsoleReporter::ReportRuns(adjusted);
  }
};

}  // namespace

// Order matters: each floor is registered ahead of its client benchmark, so its figure is there
// when the ratio is computed. Real time is used because CPU time would leave out the waiting.
BENCHMARK(BM_BareCurlSequential)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ClientSequential)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BareCurlConcurrent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ClientConcurrent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
  // libcurl's global set-up comes before any handle is made.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  server();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
