// A page of 41 resources (the document and 40 images, none cacheable) loaded
// through the web view from the local server, 100 times, beside the floor: the
// same 41 GETs through a bare libcurl multi handle with the same 6 connections
// per host. Besides the time per page, each benchmark reports its slowest
// load and how many loads took half a second or more: a connection attempt
// that the server's listen queue dropped costs a whole second, so a page that
// stalls shows there.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/net/URLRequest.h"
#include "platform/web/WebView.h"
#include "standin/servers/LocalServer.h"

namespace {

using standin::LocalServer;
using standin::Reply;
using Clock = std::chrono::steady_clock;

constexpr int kImages = 40;
constexpr int kLoads = 100;
constexpr long kConnectionsPerHost = 6;

LocalServer& server() {
  static LocalServer* s = [] {
    LocalServer::Options options;
    options.wakeMainRunLoop = false;
    auto started = LocalServer::start(options);
    std::string page = "<html><head><title>41</title></head><body>";
    for (int i = 0; i < kImages; ++i) {
      std::string path = "/img/" + std::to_string(i) + ".png";
      page += "<img src=\"" + path + "\">";
      started->route(path, Reply::bytes(std::string(2048, static_cast<char>('a' + i % 26)), "image/png")
                               .withHeader("Cache-Control", "no-store"));
    }
    page += "</body></html>";
    Reply document = Reply::bytes(page, "text/html; charset=utf-8");
    started->route("/page.html", document.withHeader("Cache-Control", "no-store"));
    return started.release();  // lives for the run
  }();
  return *s;
}

std::vector<std::string> pageUrls() {
  std::vector<std::string> urls{server().url("/page.html")};
  for (int i = 0; i < kImages; ++i) urls.push_back(server().url("/img/" + std::to_string(i) + ".png"));
  return urls;
}

// Seconds of each load, into the benchmark's counters.
void reportLoads(benchmark::State& state, std::vector<double> seconds) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
  state.counters["slowest_ms"] = seconds.back() * 1e3;
  state.counters["loads_over_500ms"] =
      static_cast<double>(std::count_if(seconds.begin(), seconds.end(), [](double s) { return s >= 0.5; }));
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void BM_Floor_BareCurlPage(benchmark::State& state) {
  const auto urls = pageUrls();
  CURLM* multi = curl_multi_init();
  curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
  std::vector<CURL*> handles;
  for (const auto& url : urls) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    handles.push_back(easy);
  }
  std::vector<double> seconds;
  for (auto _ : state) {
    auto start = Clock::now();
    // The document first, then its images, as a page loads.
    curl_multi_add_handle(multi, handles[0]);
    std::size_t done = 0;
    bool imagesAdded = false;
    while (done < handles.size()) {
      int running = 0;
      curl_multi_perform(multi, &running);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        if (msg->data.result != CURLE_OK) state.SkipWithError("bare request failed");
        curl_multi_remove_handle(multi, msg->easy_handle);
        ++done;
      }
      if (!imagesAdded && done == 1) {
        for (std::size_t i = 1; i < handles.size(); ++i) curl_multi_add_handle(multi, handles[i]);
        imagesAdded = true;
      }
      if (done < handles.size()) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  for (CURL* easy : handles) curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  reportLoads(state, std::move(seconds));
  state.SetItemsProcessed(state.iterations());
}

void BM_WebViewPage(benchmark::State& state) {
  auto view = platform::web::WebView::create();
  const platform::net::URLRequest request(server().url("/page.html"));
  std::vector<double> seconds;
  for (auto _ : state) {
    const std::size_t before = server().requestCount();
    auto start = Clock::now();
    view->loadRequest(request);
    if (!platform::RunLoop::main().runUntil([&] { return !view->loading(); }, 30))
      state.SkipWithError("the page did not finish loading");
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    if (server().requestCount() - before != static_cast<std::size_t>(kImages + 1))
      state.SkipWithError("the page did not load all its resources from the server");
  }
  reportLoads(state, std::move(seconds));
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Floor_BareCurlPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kLoads);
BENCHMARK(BM_WebViewPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kLoads);

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  server();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
