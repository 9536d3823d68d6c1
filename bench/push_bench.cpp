// The push client's request layer against the local server, beside the same
// form POSTs through a bare libcurl easy handle, so the layer's own cost
// (encoding, the worker thread, the handler on the main queue) shows as a
// ratio: each iteration posts 1,000 bodies both ways; "ratio" is the push
// layer's time over the floor's.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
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

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// The floor: the same bodies posted one after another through one easy handle.
bool postBare(CURL* easy, const std::vector<std::string>& bodies) {
  for (const auto& body : bodies) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    if (curl_easy_perform(easy) != CURLE_OK) return false;
  }
  return true;
}

// Requests built and sent one after another, each waited for on the main run loop.
bool postThroughThePushLayer(const std::string& url) {
  bool ok = true;
  for (int i = 0; i < kRequests; ++i) {
    auto request = KDNetworkRequest::requestWithURLString(url, "POST", parameters(i));
    bool done = false;
    auto operation = KDHTTPRequestOperation::HTTPRequest(
        *request, nullptr,
        [&](const platform::Data&, const platform::net::HTTPURLResponse& response) {
          ok = ok && response.statusCode == 200;
          done = true;
        },
        [&](const platform::Data&, const std::optional<platform::net::HTTPURLResponse>&,
            const platform::net::NetError&) {
          ok = false;
          done = true;
        });
    operation->start();
    platform::RunLoop::main().runUntil([&] { return done; });
  }
  return ok;
}

void BM_PushFormPosts(benchmark::State& state) {
  std::string url = server().url("/api/statis/u1");
  std::vector<std::string> bodies;
  for (int i = 0; i < kRequests; ++i) bodies.push_back(*KDNetworkRequest::URLEncodingFromParameters(parameters(i)));
  CURL* easy = curl_easy_init();
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  double pushSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!postBare(easy, bodies)) state.SkipWithError("bare request failed");
    auto middle = std::chrono::steady_clock::now();
    if (!postThroughThePushLayer(url)) state.SkipWithError("push request failed");
    auto end = std::chrono::steady_clock::now();
    floorSeconds += std::chrono::duration<double>(middle - start).count();
    pushSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
  const double n = static_cast<double>(state.iterations()) * kRequests;
  state.counters["us_per_request"] = pushSeconds / n * 1e6;
  state.counters["floor_us"] = floorSeconds / n * 1e6;
  state.counters["ratio"] = pushSeconds / floorSeconds;
  state.SetItemsProcessed(state.iterations() * kRequests);
}

}  // namespace

BENCHMARK(BM_PushFormPosts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  server();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
