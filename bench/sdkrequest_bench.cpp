// The plug-in SDK's request layer and analytics wrapper beside their floors:
//   BM_RequestLayer / BM_BareCurlFormPost
//     1,000 actions one after another through VmrModelManager (network check,
//     in-flight key, VmrHttpRequest over the network facade, envelope judging)
//     against the local server, beside 1,000 bare libcurl form POSTs of the
//     same fields on one kept-alive connection ("x_floor") and on a new
//     connection each ("x_fresh_floor": the HTTP client sends every request
//     other than GET and HEAD on a connection of its own, so that libcurl
//     never sends it twice);
//   BM_EventsWithLocalLog / BM_BareFileAppend, at 100, 1,000 and 10,000
//     events already in the local log (10,000 pass its 1 MiB limit)
//     1,000 analytics events in a test environment, their entries put at the
//     top of the local log by one rewrite at the end (the flush that follows
//     a burst of events), beside appending the same entries to a file that
//     holds the same stored entries ("us_per_event" is the time of one event).
// Each SDK benchmark reports "x_floor": its time divided by its floor's time
// measured earlier in the same run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "standin/servers/LocalServer.h"

namespace {

using standin::LocalServer;
using standin::Reply;

constexpr int kCount = 1000;

LocalServer& server() {
  static LocalServer* s = [] {
    LocalServer::Options options;
    options.wakeMainRunLoop = false;
    auto started = LocalServer::start(options);
    started->route("POST", "/sdk/action", Reply::json(R"({"code":"0","body":{"ok":true}})"));
    return started.release();  // lives for the run
  }();
  return *s;
}

class BenchNetworkServer : public VmrNetworkServer {
 public:
  std::optional<std::string> getURLString() override { return server().url("/sdk/action"); }
  std::optional<platform::Json> getPostData() override { return VmrParamTools::getCommonParam(); }
};

class BenchManager : public VmrModelManager {
 public:
  std::shared_ptr<VmrNetworkServer> networkServer() override {
    if (!network_) network_ = std::make_shared<BenchNetworkServer>();
    return network_;
  }
  void handleBodyData(const std::optional<platform::Json>&) override { ++answered; }
  int answered = 0;

 private:
  std::shared_ptr<BenchNetworkServer> network_;
};

double& floorSeconds(int which) {
  static double seconds[3] = {0, 0, 0};
  return seconds[which];
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// The form body of the common parameters, as the request layer sends it.
std::string formBody() {
  std::string body;
  CURL* easy = curl_easy_init();
  const platform::Json params = VmrParamTools::getCommonParam();
  for (const auto& [key, value] : params.items()) {
    char* escaped = curl_easy_escape(easy, value.get<std::string>().c_str(), 0);
    body += (body.empty() ? "" : "&") + key + "=" + escaped;
    curl_free(escaped);
  }
  curl_easy_cleanup(easy);
  return body;
}

void BM_BareCurlFormPost(benchmark::State& state) {
  const std::string url = server().url("/sdk/action");
  const std::string body = formBody();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (state.range(0)) curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    for (int i = 0; i < kCount; ++i)
      if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("bare request failed");
    curl_easy_cleanup(easy);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  floorSeconds(state.range(0) ? 2 : 0) = total / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_RequestLayer(benchmark::State& state) {
  auto& loop = platform::RunLoop::main();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto manager = std::make_shared<BenchManager>();
    for (int i = 0; i < kCount; ++i) {
      manager->loadData();
      loop.runUntil([] { return VmrModelManager::managersInFlight() == 0; }, 10);
    }
    if (manager->answered != kCount) state.SkipWithError("an action was not answered");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perRun = total / static_cast<double>(state.iterations());
  if (floorSeconds(0) > 0) state.counters["x_floor"] = perRun / floorSeconds(0);
  if (floorSeconds(2) > 0) state.counters["x_fresh_floor"] = perRun / floorSeconds(2);
  state.SetItemsProcessed(state.iterations() * kCount);
}

std::string entryFor(int i) {
  return "[点击][磁贴][2026-01-15 10:30:00][pluginId][plugin" + std::to_string(i) +
         "][Loc][3][DeviceId][0A1B2C3D][VORBid][V10000001][UserType][10][APPid][JQ01][Version][2.0.1]\n\n";
}

// The local log of `stored` entries as earlier events left it, newest first.
void storeEntries(const std::string& path, int stored) {
  std::string text;
  for (int i = stored; i-- > 0;) text += entryFor(kCount + i);
  if (text.size() > VmrTalkingData::kLocalLogLimit) text.resize(text.rfind("\n\n[", VmrTalkingData::kLocalLogLimit) + 2);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

void BM_BareFileAppend(benchmark::State& state) {
  const std::string path = platform::sandbox::tmp() + "/append.txt";
  double total = 0;
  for (auto _ : state) {
    storeEntries(path, static_cast<int>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCount; ++i) {
      FILE* f = std::fopen(path.c_str(), "ab");
      const std::string entry = entryFor(i);
      std::fwrite(entry.data(), 1, entry.size(), f);
      std::fclose(f);
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  floorSeconds(1) = total / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_EventsWithLocalLog(benchmark::State& state) {
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(1);
  VmrTools::createDirIfNotExist(VmrTools::baseFolderPath());
  double total = 0;
  for (auto _ : state) {
    storeEntries(VmrTalkingData::localLogPath(), static_cast<int>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCount; ++i)
      VmrTalkingData::trackEventPluginIdPosId("点击", "磁贴", platform::Json("plugin" + std::to_string(i)),
                                              platform::Json("3"));
    VmrTalkingData::flushLocalLog();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perRun = total / static_cast<double>(state.iterations());
  if (floorSeconds(1) > 0) state.counters["x_floor"] = perRun / floorSeconds(1);
  state.counters["us_per_event"] = perRun / kCount * 1e6;
  state.SetItemsProcessed(state.iterations() * kCount);
}

}  // namespace

BENCHMARK(BM_BareCurlFormPost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RequestLayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Each size's floor just before its case.
BENCHMARK(BM_BareFileAppend)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EventsWithLocalLog)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BareFileAppend)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EventsWithLocalLog)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BareFileAppend)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EventsWithLocalLog)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::string home = (std::filesystem::temp_directory_path() / "sdkrequest-bench-home").string();
  std::filesystem::remove_all(home);
  platform::sandbox::setRoot(home);
  platform::RunLoop::main();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  server();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(home);
  return 0;
}
