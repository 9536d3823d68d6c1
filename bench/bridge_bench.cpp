// Page-to-native round trips: a page calls Tessarin_NATIVE.call with an action
// message, a registered command answers at once and the page's
// adapter.callback runs. Each call carries its own callback id, as real pages
// send. The floor is WebKit's own script-message round trip
// (bench/WebKitMessageFloor.h).
#include <benchmark/benchmark.h>

#include "bench/FloorRun.h"
#include "bench/WebKitMessageFloor.h"
#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "hybrid-framework/bridge/KVInterface.h"
#include "platform/foundation/RunLoop.h"

namespace {

const char* kPage = R"(<html><head><script>
  var answered = 0, sent = 0;
  var adapter = { callback: function (id, flag, result) { if (id === 'cb' + answered) answered++; } };
  function next() { return JSON.stringify({action: 'ping', arguments: ['x'], callback: 'cb' + (sent++)}); }
</script></head><body></body></html>)";

void BM_Bridge_RoundTrip(benchmark::State& state) {
  KVInterface::addAction("ping", [](KVInterface&, const platform::Json&, const KVCommandCallback& cb) { cb("{}", 0); });
  auto view = KVHybridWebView::initWithFrame({{0, 0}, {320, 480}});
  view->loadHTMLString(kPage, "http://bench.example.com/");
  if (!platform::RunLoop::main().runUntil([&] { return !view->loading(); }, 30))
    return state.SkipWithError("the page did not load");
  long sent = 0;
  bench::WallTime wall;
  for (auto _ : state) {
    wall.start();
    view->stringByEvaluatingJavaScriptFromString("Tessarin_NATIVE.call(next())");
    // The engine sends the page's call after its script; the answer is a page function call.
    const std::string want = std::to_string(++sent);
    platform::RunLoop::main().runUntil(
        [&] { return view->stringByEvaluatingJavaScriptFromString("answered") == want; }, 10);
    wall.stop();
  }
  if (view->stringByEvaluatingJavaScriptFromString("answered") != std::to_string(sent))
    state.SkipWithError("answers went missing");
  wall.reportOverFloor(state);
  state.SetItemsProcessed(state.iterations());
}

void BM_Floor_WebKitScriptMessageRoundTrip(benchmark::State& state) { bench::runWebKitScriptMessageFloor(state); }

}  // namespace

BENCHMARK(BM_Floor_WebKitScriptMessageRoundTrip);
BENCHMARK(BM_Bridge_RoundTrip);
BENCHMARK_MAIN();
