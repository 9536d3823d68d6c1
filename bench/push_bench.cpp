// The push client's request layer against the local server, beside the same
// form POSTs through a bare libcurl easy handle, so the layer's own cost
// (encoding, the worker thread, the handler on the main queue) shows as a ratio:
//   BM_PushOperationSequential / BM_BareCurlFormPostSequential  (1,000 POSTs one after another)
// The push benchmark reports "x_bare_curl": its time per request divided by
// the bare figure measured earlier in the same run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "push/transport/KDHTTPRequestOperation.h"
#include "push/transport/KDNetworkRequest.h"
#include "testing/server/LocalServer.h"

namespace {

using platform::testing::LocalServer;
using platform::testing::Reply;

constexpr int kRequests = 1000;

LocalServer& server() {
  static LocalServer* s = [] {
    LocalServer::Options options;
    options.wakeMainRunLoop = false;
    auto started = LocalServer::start(options);
    started->route("POST", "/api/statis/u1", Reply::json("{\"code\":0}"));
    return started.release();  // lives for the run
  }();
  return *s;
}

platform::Json parameters(int i) {
  return platform::Json{{"operator", "46000"}, {"net", "Wifi"}, {"app", "app-7"}, {"appver", "2.1." + std::to_string(i)},
                        {"sdkver", "1.8.8"}};
}

double& barePerRequest() {
  static double seconds = 0;
  return seconds;
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void BM_BareCurlFormPostSequential(benchmark::State& state) {
  std::string url = server().url("/api/statis/u1");
  std::vector<std::string> bodies;
  for (int i = 0; i < kRequests; ++i) bodies.push_back(*KDNetworkRequest::URLEncodingFromParameters(parameters(i)));
  CURL* easy = curl_easy_init();
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  for (auto _ : state) {
    for (const auto& body : bodies) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
      if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("bare request failed");
    }
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
  state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_PushOperationSequential(benchmark::State& state) {
  std::string url = server().url("/api/statis/u1");
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      auto request = KDNetworkRequest::requestWithURLString(url, "POST", parameters(i));
      bool done = false;
      auto operation = KDHTTPRequestOperation::HTTPRequest(
          *request, nullptr,
          [&](const platform::Data&, const platform::net::HTTPURLResponse& response) {
            if (response.statusCode != 200) state.SkipWithError("push request failed");
            done = true;
          },
          [&](const platform::Data&, const std::optional<platform::net::HTTPURLResponse>&,
              const platform::net::NetError&) {
            state.SkipWithError("push request failed");
            done = true;
          });
      operation->start();
      platform::RunLoop::main().runUntil([&] { return done; });
    }
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> adjusted = runs;
    for (auto& run : adjusted) {
      if (run.iterations == 0 || run.error_occurred) continue;
      double perRequest = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) / kRequests;
      std::string name = run.benchmark_name();
      if (name.rfind("BM_BareCurlFormPostSequential", 0) == 0) barePerRequest() = perRequest;
      if (name.rfind("BM_PushOperationSequential", 0) == 0 && barePerRequest() > 0)
        run.counters["x_bare_curl"] = benchmark::Counter(perRequest / barePerRequest());
      run.counters["us_per_request"] = benchmark::Counter(perRequest * 1e6);
    }
    ConsoleReporter::ReportRuns(adjusted);
  }
};

}  // namespace

BENCHMARK(BM_BareCurlFormPostSequential)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PushOperationSequential)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  server();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
