// The web engine (WebKitGTK) measured beside floors of its own kind:
// - the page-to-native bridge as pages use it (Tessarin_NATIVE.call through
//   KVHybridWebView: the published object's function in the web process, the
//   call sent with its frame's URL, the command invoker, the answer called
//   back as adapter.callback on the main queue) over WebKit's own
//   script-message round trip (a message handler, and a page function called
//   back); and this process's resident memory after 100,000 such calls
//   beside after the first 10,000 (the engine's processes reported beside);
// - a page served through the platform's URL cache (the plug-in web cache's
//   path: the page request proxy, platform::net, the cache's answer) over the
//   same page given as a string;
// - the memory of one and of ten web views (proportional set size of this
//   process and the engine's processes together) over the process before any.
#include <dirent.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <fstream>
#include <map>
#include <sstream>

#include <benchmark/benchmark.h>

#include "bench/FloorRun.h"
#include "bench/WebKitMessageFloor.h"
#include "bench/ResidentMemory.h"
#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "hybrid-framework/bridge/KVInterface.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLCache.h"
#include "platform/web/webkit/WebKitPage.h"
#include "platform/web/webkit/WebKitRuntime.h"

namespace {

using platform::RunLoop;
using platform::web::PageNativeCall;
using platform::web::WebKitPage;
using platform::web::WebKitPageClient;
using platform::web::WebRequest;
using platform::web::WebViewNavigationType;

using bench::Client;
using bench::openPage;

void BM_Floor_WebKitScriptMessageRoundTrip(benchmark::State& state) { bench::runWebKitScriptMessageFloor(state); }

// A page of the hybrid web view with the bridge's answer function; next()
// makes an action message with its own callback identifier, as pages send.
const char* kHybridPage = R"(<html><head><script>
  var answered = 0, sent = 0;
  var adapter = { callback: function (id, flag, result) { if (id === 'cb' + answered) answered++; } };
  function next() { return JSON.stringify({action: 'ping', arguments: ['x'], callback: 'cb' + (sent++)}); }
  function many(k) { for (var i = 0; i < k; i++) Tessarin_NATIVE.call(next()); }
</script></head><body></body></html>)";

std::shared_ptr<KVHybridWebView> openHybridPage() {
  KVInterface::addAction("ping", [](KVInterface&, const platform::Json&, const KVCommandCallback& cb) { cb("{}", 0); });
  auto view = KVHybridWebView::initWithFrame({{0, 0}, {375, 667}});
  view->loadHTMLString(kHybridPage, "http://bench.example.com/");
  if (!RunLoop::main().runUntil([&] { return !view->loading(); }, 30)) return nullptr;
  return view;
}

void BM_Bridge_PublishedObjectRoundTrip(benchmark::State& state) {
  auto view = openHybridPage();
  if (!view) return state.SkipWithError("the web engine does not run here");
  bench::WallTime wall;
  int sent = 0;
  for (auto _ : state) {
    wall.start();
    ++sent;
    view->stringByEvaluatingJavaScriptFromString("Tessarin_NATIVE.call(next())");
    // The answer is a page function call made from the main queue.
    RunLoop::main().runUntil(
        [&] { return view->stringByEvaluatingJavaScriptFromString("answered") == std::to_string(sent); }, 10);
    wall.stop();
  }
  if (view->stringByEvaluatingJavaScriptFromString("answered") != std::to_string(sent))
    state.SkipWithError("answers went missing");
  wall.reportOverFloor(state);
  state.SetItemsProcessed(state.iterations());
}

// A plug-in page of a few kilobytes, with a script and a list.
std::string pluginPage() {
  std::string html = "<!DOCTYPE html><html><head><meta charset=utf-8><title>plug-in</title>"
                     "<style>li{padding:8px;border-bottom:1px solid #eee}</style></head><body><ul>";
  for (int i = 0; i < 60; ++i) html += "<li>保单 " + std::to_string(i) + " 待签名</li>";
  html += "</ul><script>document.title = 'ready ' + document.querySelectorAll('li').length;</script></body></html>";
  return html;
}

// Answers the plug-in page from memory, as the plug-in web cache does.
class PluginCache : public platform::net::URLCache {
 public:
  PluginCache() : platform::net::URLCache(0, 0, "") {}
  std::shared_ptr<platform::net::CachedURLResponse> cachedResponseForRequest(
      const platform::net::URLRequest& request) override {
    if (request.url != kUrl) return nullptr;
    return platform::net::CachedURLResponse::create(
        platform::net::HTTPURLResponse::make(request.url, "text/html", -1, "utf-8"),
        platform::Data(page.begin(), page.end()));
  }
  static constexpr const char* kUrl = "http://plugins.example.com/app/index.html";
  std::string page = pluginPage();
};

void BM_Floor_PageFromString(benchmark::State& state) {
  Client client;
  auto page = WebKitPage::create(&client, 375, 667);
  if (!page) return state.SkipWithError("the web engine does not run here");
  std::string html = pluginPage();
  bench::WallTime wall;
  for (auto _ : state) {
    wall.start();
    int before = client.ended;
    page->loadHTMLString(html, PluginCache::kUrl);
    client.waitForEnd(before + 1);
    wall.stop();
  }
  if (page->evaluate("document.title") != "ready 60") state.SkipWithError("the page did not run");
  wall.keepAsFloor(state, 1);
}

void BM_PageFromThePluginCache(benchmark::State& state) {
  platform::net::URLCache::setSharedURLCache(std::make_shared<PluginCache>());
  Client client;
  auto page = WebKitPage::create(&client, 375, 667);
  if (!page) return state.SkipWithError("the web engine does not run here");
  bench::WallTime wall;
  for (auto _ : state) {
    wall.start();
    int before = client.ended;
    page->loadRequest(platform::net::URLRequest(PluginCache::kUrl));
    client.waitForEnd(before + 1);
    wall.stop();
  }
  if (page->evaluate("document.title") != "ready 60") state.SkipWithError("the page did not run");
  wall.reportOverFloor(state, 1);
  platform::net::URLCache::setSharedURLCache(nullptr);
}

// Proportional resident memory (shared pages split among the processes that
// map them) in kB of this process and every process under it.
long treeRssKb() {
  std::map<int, int> parent;
  std::map<int, long> rss;
  if (DIR* dir = ::opendir("/proc")) {
    while (dirent* e = ::readdir(dir)) {
      int pid = std::atoi(e->d_name);
      if (pid <= 0) continue;
      std::ifstream status(std::string("/proc/") + e->d_name + "/status");
      std::string line;
      while (std::getline(status, line))
        if (line.rfind("PPid:", 0) == 0) parent[pid] = std::atoi(line.c_str() + 5);
      std::ifstream rollup(std::string("/proc/") + e->d_name + "/smaps_rollup");
      while (std::getline(rollup, line))
        if (line.rfind("Pss:", 0) == 0) rss[pid] = std::atol(line.c_str() + 4);
    }
    ::closedir(dir);
  }
  long total = 0;
  int self = ::getpid();
  for (const auto& [pid, kb] : rss) {
    for (int p = pid; p > 1; p = parent.count(p) ? parent[p] : 0)
      if (p == self) {
        total += kb;
        break;
      }
  }
  return total;
}

long gBaselineKb = 0;

// 100,000 bridge calls in bursts of 1,000, each burst answered before the
// next: the memory after them beside the memory after the first 10,000 (the
// engine's caches warm).
void BM_Bridge_MemoryOver100000Calls(benchmark::State& state) {
  auto view = openHybridPage();
  if (!view) return state.SkipWithError("the web engine does not run here");
  int total = 0;
  auto burst = [&] {
    view->stringByEvaluatingJavaScriptFromString("many(1000)");
    total += 1000;
    return RunLoop::main().runUntil(
        [&] { return view->stringByEvaluatingJavaScriptFromString("answered") == std::to_string(total); }, 30);
  };
  long warmKb = 0, afterKb = 0;
  std::size_t warmSelf = 0, afterSelf = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i)
      if (!burst()) return state.SkipWithError("answers went missing");
    warmKb = treeRssKb();
    warmSelf = bench::residentBytes();
    for (int i = 0; i < 90; ++i)
      if (!burst()) return state.SkipWithError("answers went missing");
    RunLoop::main().runUntilIdle();
    afterKb = treeRssKb();
    afterSelf = bench::residentBytes();
  }
  state.counters["self_rss_after_MB"] = static_cast<double>(afterSelf) / 1048576.0;
  state.counters["self_rss_after_10000_MB"] = static_cast<double>(warmSelf) / 1048576.0;
  state.counters["calls"] = total;
  // This process and the engine's together: the web process's script heap
  // is collected when the engine chooses, so this moves between runs (0.7x
  // to 1.4x seen) without growing with the calls.
  state.counters["pss_after_MB"] = static_cast<double>(afterKb) / 1024.0;
  state.counters["pss_after_10000_MB"] = static_cast<double>(warmKb) / 1024.0;
  // The figure: this process (the bridge's side) after 100,000 calls over
  // after the first 10,000.
  if (warmSelf > 0) state.counters["x_floor"] = static_cast<double>(afterSelf) / static_cast<double>(warmSelf);
}


void BM_WebViewsMemory(benchmark::State& state) {
  const int views = static_cast<int>(state.range(0));
  Client client;
  long kb = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<WebKitPage>> pages;
    for (int i = 0; i < views; ++i) {
      auto page = WebKitPage::create(&client, 375, 667);
      if (!page) return state.SkipWithError("the web engine does not run here");
      int before = client.ended;
      page->loadHTMLString(pluginPage(), "http://plugins.example.com/app/" + std::to_string(i) + ".html");
      client.waitForEnd(before + 1);
      pages.push_back(std::move(page));
    }
    RunLoop::main().runUntilIdle();
    kb = treeRssKb();
  }
  state.counters["pss_MB"] = static_cast<double>(kb) / 1024.0;
  state.counters["floor_pss_MB"] = static_cast<double>(gBaselineKb) / 1024.0;
  if (gBaselineKb > 0) state.counters["x_floor"] = static_cast<double>(kb) / static_cast<double>(gBaselineKb);
}

}  // namespace

BENCHMARK(BM_Floor_WebKitScriptMessageRoundTrip)->UseRealTime();
BENCHMARK(BM_Bridge_PublishedObjectRoundTrip)->UseRealTime();
BENCHMARK(BM_Bridge_MemoryOver100000Calls)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_PageFromString)->UseRealTime();
BENCHMARK(BM_PageFromThePluginCache)->UseRealTime();
BENCHMARK(BM_WebViewsMemory)->Arg(1)->Arg(10)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
  return bench::runInFreshHome(argc, argv, "webkit", [] {
    // The floor of the memory lines: the process with the engine's runtime
    // started (display, GTK, the web context) and no view yet.
    if (!platform::web::WebKitRuntime::shared()) return false;
    gBaselineKb = treeRssKb();
    return true;
  });
}
