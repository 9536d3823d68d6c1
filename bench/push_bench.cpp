// The push client's costs as ratios to floors measured in the same iteration:
// - BM_PushFormPosts: 1,000 form POSTs through the request layer (encoding,
//   the worker thread, the handler on the main queue) against the local
//   server, beside the same bodies through a bare libcurl easy handle on one
//   kept-alive connection ("ratio") and on a new connection each
//   ("ratio_fresh": the HTTP client sends every request other than GET and
//   HEAD on a connection of its own, so that libcurl never sends it twice);
// - BM_PayloadsThroughTheDelegate: 10,000 distinct id-less payloads through
//   the application's delegate (proxy, listener, manager, extension
//   dictionary, the host's message delegate), beside calling the host's
//   onMessage directly with the same texts and dictionary.
// "ratio" is the push client's time over the floor's.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Application.h"
#include "push/manager/PushManager.h"
#include "push/transport/KDHTTPRequestOperation.h"
#include "push/transport/KDNetworkRequest.h"
#include "standin/servers/LocalServer.h"

namespace {

using standin::LocalServer;
using standin::Reply;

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
  CURL* fresh = curl_easy_duphandle(easy);
  curl_easy_setopt(fresh, CURLOPT_FRESH_CONNECT, 1L);
  double pushSeconds = 0, floorSeconds = 0, freshSeconds = 0;
  for (auto _ : state) {
    auto beforeFresh = std::chrono::steady_clock::now();
    if (!postBare(fresh, bodies)) state.SkipWithError("bare request failed");
    auto start = std::chrono::steady_clock::now();
    freshSeconds += std::chrono::duration<double>(start - beforeFresh).count();
    if (!postBare(easy, bodies)) state.SkipWithError("bare request failed");
    auto middle = std::chrono::steady_clock::now();
    if (!postThroughThePushLayer(url)) state.SkipWithError("push request failed");
    auto end = std::chrono::steady_clock::now();
    floorSeconds += std::chrono::duration<double>(middle - start).count();
    pushSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
  }
  curl_easy_cleanup(fresh);
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
  const double n = static_cast<double>(state.iterations()) * kRequests;
  state.counters["us_per_request"] = pushSeconds / n * 1e6;
  state.counters["floor_us"] = floorSeconds / n * 1e6;
  state.counters["ratio"] = pushSeconds / floorSeconds;
  state.counters["fresh_floor_us"] = freshSeconds / n * 1e6;
  state.counters["ratio_fresh"] = pushSeconds / freshSeconds;
  state.SetItemsProcessed(state.iterations() * kRequests);
}

// The host's message delegate: counts what it is told.
class CountingHost : public PushManagerDelegate {
 public:
  bool onMessage(const std::string& title, const std::string& content, const platform::Json& extention) override {
    seen += title.size() + content.size() + extention.size();
    ++messages;
    return false;
  }
  std::size_t seen = 0;
  int messages = 0;
};

constexpr int kPayloads = 10000;

// The push client started once for the run, with an app id in a bundle of its own.
std::shared_ptr<CountingHost> startedHost() {
  static std::shared_ptr<CountingHost> host = [] {
    std::string folder = platform::sandbox::tmp() + "/PushBench.app";
    platform::FileManager::createDirectoryAtPath(folder);
    platform::FileManager::writeAtomically(
        folder + "/Info.plist",
        std::string("<plist version=\"1.0\"><dict><key>KDropAppID</key><string>bench</string></dict></plist>"));
    platform::Bundle::setMainBundlePath(folder);
    auto made = std::make_shared<CountingHost>();
    PushManager::load();
    PushManager::startPushServicePushDelegate(made, {});
    return made;
  }();
  return host;
}

void BM_PayloadsThroughTheDelegate(benchmark::State& state) {
  auto host = startedHost();
  auto& app = platform::ui::Application::shared();
  std::vector<platform::Json> payloads;
  for (int i = 0; i < kPayloads; ++i)
    payloads.push_back({{"aps", {{"alert", "新消息 " + std::to_string(i)}}}, {"seq", i}, {"from", "bench"}});
  platform::Json extention = {{"seq", 1}, {"from", "bench"}, {"AppStateKey", 0}, {"appId", "bench"}};
  double pushSeconds = 0, floorSeconds = 0;
  // Counted over the whole run, not per call: repetitions and the library's
  // own trial runs call this again, and a restarted count would send payloads
  // the push client has seen and drops as duplicates.
  static int round = 0;
  for (auto _ : state) {
    ++round;
    auto start = std::chrono::steady_clock::now();
    CountingHost direct;
    for (int i = 0; i < kPayloads; ++i) direct.onMessage("收到新消息", "新消息 " + std::to_string(i), extention);
    benchmark::DoNotOptimize(direct.seen);
    auto middle = std::chrono::steady_clock::now();
    int before = host->messages;
    for (auto& payload : payloads) {
      payload["round"] = round;  // distinct from every earlier round's
      app.simulateRemoteNotification(payload);
    }
    platform::RunLoop::main().runUntilIdle();
    auto end = std::chrono::steady_clock::now();
    if (host->messages - before != kPayloads) state.SkipWithError("payloads were lost");
    floorSeconds += std::chrono::duration<double>(middle - start).count();
    pushSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
  }
  const double n = static_cast<double>(state.iterations()) * kPayloads;
  state.counters["us_per_payload"] = pushSeconds / n * 1e6;
  state.counters["floor_us"] = floorSeconds / n * 1e6;
  state.counters["ratio"] = pushSeconds / floorSeconds;
  state.SetItemsProcessed(state.iterations() * kPayloads);
}

}  // namespace

BENCHMARK(BM_PushFormPosts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PayloadsThroughTheDelegate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  platform::sandbox::setRoot((std::filesystem::temp_directory_path() / "push-bench-home").string());
  server();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
