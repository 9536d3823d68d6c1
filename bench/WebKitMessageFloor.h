#pragma once
// WebKit's own script-message round trip, the floor of every page-to-native
// benchmark: a page posts a message to a script message handler, which calls
// a page function back, as the bridge answers; each run waits for the
// message, as the bridge's benchmarks wait for the command.
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/FloorRun.h"
#include "platform/foundation/RunLoop.h"
#include "platform/web/webkit/WebKitPage.h"
#include "platform/web/webkit/WebKitRuntime.h"

namespace bench {

// A page client that allows every load and answers each published-object
// call as the bridge does.
class Client : public platform::web::WebKitPageClient {
 public:
  bool pageShouldStart(const platform::web::WebRequest&, platform::web::WebViewNavigationType) override {
    return true;
  }
  void pageDidStart() override {}
  void pageDidFinish() override { ++ended; }
  void pageDidFail(const platform::net::NetError&) override { ++ended; }
  void pageCalledNative(const platform::web::PageNativeCall& call) override {
    // Answers as the bridge does: a page function call with the identifier.
    page->callFunction("adapter.callback", {call.arguments.empty() ? std::string() : call.arguments[0], 1.0,
                                            std::string("{}")});
    ++calls;
  }
  bool waitForEnd(int count) { return platform::RunLoop::main().runUntil([&] { return ended >= count; }, 30); }

  platform::web::WebKitPage* page = nullptr;
  int ended = 0;
  int calls = 0;
};

inline const char* kBridgePage = R"(<script>
  var answered = 0;
  var adapter = { callback: function (id, flag, result) { answered++; } };
</script>)";

inline std::unique_ptr<platform::web::WebKitPage> openPage(Client& client, const std::string& html) {
  auto page = platform::web::WebKitPage::create(&client, 375, 667);
  if (!page) return nullptr;
  client.page = page.get();
  page->publishObject("Tessarin_NATIVE", {"call"});
  int before = client.ended;
  page->loadHTMLString(html, "http://bench.example.com/");
  if (!client.waitForEnd(before + 1)) return nullptr;
  return page;
}

// Measures the floor and keeps its time per run as floor `slot`.
inline void runWebKitScriptMessageFloor(benchmark::State& state, int slot = 0) {
  Client client;
  auto page = openPage(client, kBridgePage);
  if (!page) return state.SkipWithError("the web engine does not run here");
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(page->view());
  webkit_user_content_manager_register_script_message_handler(manager, "floor");
  static platform::web::WebKitPage* answering = nullptr;
  static int received = 0;
  answering = page.get();
  received = 0;
  gulong handler = g_signal_connect(manager, "script-message-received::floor",
                                    G_CALLBACK(+[](WebKitUserContentManager*, JSCValue*, gpointer) {
                                      ++received;
                                      answering->callFunction("adapter.callback", {std::string("m"), 1.0,
                                                                                   std::string("{}")});
                                    }),
                                    nullptr);
  bench::WallTime wall;
  int sent = 0;
  for (auto _ : state) {
    wall.start();
    ++sent;
    page->evaluate("window.webkit.messageHandlers.floor.postMessage(JSON.stringify({action: 'ping'}))");
    platform::web::WebKitRuntime::shared()->pumpUntil([&] { return received >= sent; }, 10);
    wall.stop();
  }
  g_signal_handler_disconnect(manager, handler);
  if (page->evaluate("answered") != std::to_string(sent)) state.SkipWithError("answers went missing");
  wall.keepAsFloor(state, slot);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace bench
