// The plug-in web container against the local stand-in.
//
// Opening: a plug-in page whose files are installed (HTML, two scripts and a
// style sheet, 64 KiB in all) opened through the container until the page
// finished loading: the user agent, the cache hook, the version request
// (answered "unchanged" by the stand-in), the first request and the page's
// files served from the device through the offline web cache's URL cache and
// the hook. The floor is the same HTML, scripts and style inline, loaded by
// loadHTMLString into a bare platform web view.
//
// Round trips: a page in the container navigates a frame to a "callnative"
// URL, a command answers at once and the page's success function runs. The
// floor is WebKit's own script-message round trip (bench/WebKitMessageFloor.h).
//
// Memory over openings: a plug-in page opened in the container, sent a few
// commands with wrong-typed arguments and closed by "closeNativeWebview", 200
// times. Reported: the resident memory after the 200th closing ("rss_200_MB")
// beside its floor, the resident memory after the first ("rss_1_MB"), and
// their ratio ("x_floor"); and after the 100th ("rss_100_MB"): the engine's
// heaps and caches fill over the first tens of openings, then it stays flat
// when nothing is kept by a closed page.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "bench/WebKitMessageFloor.h"
#include "bench/ResidentMemory.h"
#include "bench/ScratchFolder.h"
#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "offline-cache/manager/JQCacheManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "standin/servers/PluginCacheServer.h"
#include "standin/servers/SdkServer.h"
#include "standin/plugin-page/VmrContainerHarness.h"

namespace {

constexpr int kMessageFloor = 1;

using platform::Json;

// 64 KiB in all: a page, two scripts and a style sheet of 16 KiB each.
std::string filler(const std::string& line, std::size_t size) {
  std::string text;
  while (text.size() + line.size() < size) text += line;
  return text;
}
const std::string kScriptA =
    "window.a = 1;\n" + filler("function helperA(x) { return x * 2 + 1; } // script a of the page\n", 16 * 1024 - 14);
const std::string kScriptB =
    "window.b = 2;\n" + filler("function helperB(x) { return x * 3 + 2; } // script b of the page\n", 16 * 1024 - 14);
const std::string kStyle = filler(".row { margin: 2px; padding: 4px; color: #333; }\n", 16 * 1024);
const std::string kBody = filler("<p class=\"row\">客户 张三 保单 2026</p>\n", 16 * 1024 - 200);

std::string pageWithFiles() {
  return "<html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"css/page.css\">"
         "<script src=\"js/a.js\"></script><script src=\"js/b.js\"></script></head><body>" +
         kBody + "</body></html>";
}
std::string pageInline() {
  return "<html><head><meta charset=\"utf-8\"><style>" + kStyle + "</style><script>" + kScriptA +
         "</script><script>" + kScriptB + "</script></head><body>" + kBody + "</body></html>";
}

// The local stand-in with the SDK's configuration, the plug-in installed.
struct Stand {
  std::unique_ptr<standin::LocalServer> server = standin::LocalServer::start();
  std::unique_ptr<standin::SdkServer> sdk;
  std::unique_ptr<standin::PluginCacheServer> plugins;
  std::shared_ptr<VmrPluginListItem> item = std::make_shared<VmrPluginListItem>();

  Stand() {
    const std::string& root = bench::scratchFolder("web-container");
    platform::sandbox::setRoot(root + "/home");
    sdk = std::make_unique<standin::SdkServer>(*server);
    platform::FileManager::createDirectoryAtPath(VmrEnvTools::requestConfigFolder());
    platform::FileManager::writeAtomically(VmrEnvTools::requestConfigPath(), sdk->configurationXml());
    VmrEnvTools::sharedVmrEnvTools()->setInterface_Xml(nullptr);
    plugins = std::make_unique<standin::PluginCacheServer>(
        *server, standin::SdkServer::actionPath("prd", "getNewWebCacheManifest"));
    JQCacheManager::share()->openLog(false);
    KVInterface_HybridCache::openLog(false);
    KVInterface_HybridCache::initCache("bench", "1.0.0", "k3y-of-the-cache");
    VmrPanelServices::install();
    VmrWebContainer::installDefaults();

    standin::PluginRelease release;
    release.pluginId = "bench";
    release.version = 7;
    release.files["/index.html"] = {pageWithFiles()};
    release.files["/js/a.js"] = {kScriptA};
    release.files["/js/b.js"] = {kScriptB};
    release.files["/css/page.css"] = {kStyle};
    plugins->publish(release);
    bool installed = false;
    KVInterface_HybridCache::downloadPluginCacheFile(plugins->manifestUrl(), "bench",
                                                     [&](const std::optional<Json>&, KVWebCacheResult result) {
      if (result == KVWebCacheResult::KVWEBCACHERESULT_SUCCESS || result == KVWebCacheResult::KVWEBCACHERESULT_FAILED)
        platform::RunLoop::main().post([&] { installed = true; });
    });
    platform::RunLoop::main().runUntil([&] { return installed; }, 30);

    item->pluginUid = "bench";
    item->h5Cacheable = "YZIP";
    item->h5BaseUrl = plugins->siteUrl("bench");
    item->url = plugins->siteUrl("bench") + "/index.html";
  }
};

void BM_Container_OpenInstalledPage(benchmark::State& state) {
  Stand stand;
  for (auto _ : state) {
    auto controller = VmrWebViewController::initWithAppModel(stand.item, false);
    controller->view();  // builds the page view and starts the load
    platform::RunLoop::main().runUntil([&] {
      return !controller->willLoadingUrlString().empty() && !controller->hybidWebView()->loading();
    });
    if (controller->hybidWebView()->stringByEvaluatingJavaScriptFromString("window.a + window.b") != "3") {
      state.SkipWithError("the page did not load from the device");
      break;
    }
  }
  if (stand.server->requestsTo(stand.plugins->sitePath("bench", "/index.html")).size() != 0)
    state.SkipWithError("a file request reached the server");
  state.SetItemsProcessed(state.iterations());
}

void BM_Floor_LoadHTMLStringInline(benchmark::State& state) {
  const std::string html = pageInline();
  for (auto _ : state) {
    auto view = platform::web::WebView::initWithFrame({{0, 0}, {375, 647}});
    view->loadHTMLString(html, "http://bench.example.com/index.html");
    platform::RunLoop::main().runUntil([&] { return !view->loading(); });
    if (view->stringByEvaluatingJavaScriptFromString("window.a + window.b") != "3") {
      state.SkipWithError("the page did not load");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Container_CallnativeRoundTrip(benchmark::State& state) {
  Stand stand;
  VmrPageCommand::addCommand("ping", [](const VmrPageCall& call) { call.succeed("{}"); });
  standin::VmrContainerHarness page(*stand.server);
  page.setBody("<script>var answered = 0; ok = function () { answered++; };"
               "function fire() { harness.callnative('ping', ['ok', 'fail', {}]); }</script>");
  if (!page.open()) {
    state.SkipWithError("the page did not open");
    return;
  }
  long sent = 0;
  bench::WallTime wall;
  for (auto _ : state) {
    wall.start();
    page.evaluate("fire()");
    // The engine sends the page's call after its script; the answer is a page function call.
    const std::string want = std::to_string(++sent);
    platform::RunLoop::main().runUntil([&] { return page.evaluate("String(answered)") == want; }, 10);
    wall.stop();
  }
  if (page.evaluate("String(answered)") != std::to_string(state.iterations()))
    state.SkipWithError("answers went missing");
  wall.reportOverFloor(state, kMessageFloor);
  state.SetItemsProcessed(state.iterations());
}

// WebKit's own script-message round trip (bench/WebKitMessageFloor.h).
void BM_Floor_WebKitScriptMessageRoundTrip(benchmark::State& state) { bench::runWebKitScriptMessageFloor(state, kMessageFloor); }

// Opens the harness page, sends it wrong-typed commands and closes it.
bool openCommandAndClose(Stand& stand) {
  standin::VmrContainerHarness page(*stand.server);
  if (!page.open()) return false;
  for (const char* method : {"setGoBackPosition", "getSharedValue", "noSuchCommand"}) {
    page.callnative(method, Json::array({"ok", "fail", 42}));
    page.callnative(method, Json::array({42, Json::object(), "text"}));
  }
  page.recorded();
  page.callnativeURL("callnative://closeNativeWebview/");
  // The dismissal's animation and the container's timers run on the manual clock.
  auto& loop = platform::RunLoop::main();
  loop.advance(60);
  return !page.controller()->presentingViewController();
}

void BM_Container_RssOver200Openings(benchmark::State& state) {
  Stand stand;
  auto& loop = platform::RunLoop::main();
  loop.setManualClock(true);
  double first = 0, middle = 0, last = 0;
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      if (!openCommandAndClose(stand)) {
        state.SkipWithError("a page did not open or close");
        return;
      }
      loop.runUntilIdle();
      if (i == 0) first = static_cast<double>(bench::residentBytes());
      if (i == 99) middle = static_cast<double>(bench::residentBytes());
    }
    last = static_cast<double>(bench::residentBytes());
  }
  loop.setManualClock(false);
  state.counters["rss_1_MB"] = first / (1024 * 1024);
  state.counters["rss_100_MB"] = middle / (1024 * 1024);
  state.counters["rss_200_MB"] = last / (1024 * 1024);
  if (first > 0) state.counters["x_floor"] = last / first;
}

}  // namespace

BENCHMARK(BM_Container_RssOver200Openings)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_LoadHTMLStringInline)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Container_OpenInstalledPage)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_WebKitScriptMessageRoundTrip)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Container_CallnativeRoundTrip)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
