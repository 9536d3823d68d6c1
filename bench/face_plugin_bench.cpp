// The face-check web plug-in's success answer: a 480 x 640 face picture (the
// still face scene when the photograph is there, else a drawn plain picture)
// made into the answer dictionary (JPEG at 1.0, Base64, the face rectangle)
// and sent through the plug-in bridge into the page's callback, 200 times,
// on a page of 127.0.0.1 that loads the bridge's real page script. The
// callback is kept, so every answer reaches the same page function, which
// keeps the picture text's length.
//
// Its floor: the same steps done bare, 200 times: libjpeg-turbo (RGB rows,
// quality 100), EVP's Base64 block, and one evaluation in a bare
// JavaScriptCore context of the same call text handing the same dictionary
// to a page function.
//
// Read the figure as a ratio to its floor from the same run.
#include <openssl/evp.h>

#include <JavaScriptCore/JavaScript.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BareJpegFloor.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaHardware.h"
#include "standin/user/FaceScenes.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/web/WebView.h"
#include "platform/web/plugins/PluginBridge.h"
#include "shell/face-check-plugin/FaceCheckAnswers.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/WebFixtureServer.h"

namespace {

namespace ui = platform::ui;
namespace plugins = platform::web::plugins;
using platform::Json;
constexpr int kAnswers = 200;

constexpr const char* kPage = R"(<!DOCTYPE html><html><head><script src="/www/cordova.js"></script></head><body>
<script>
window.got = 0; window.answers = 0;
document.addEventListener('deviceready', function () {
  cordova.exec(function (m) { window.got = m.faceImage.length; window.answers++; },
               function () {}, 'BenchFace', 'hold', []);
}, false);
</script></body></html>)";

// Keeps the callback id of the page's one command; answers nothing itself.
class HoldPlugin : public plugins::Plugin {
 public:
  std::string callbackId;
  HoldPlugin() {
    registerAction("hold", [this](const plugins::InvokedCommand& c) { callbackId = c.callbackId; });
  }
};

const Json& faceInfo() {
  static const Json info = {{face_answers::kAttributeKey,
                             {{"face_rect_top_left", "78.000000"},
                              {"face_rect_top_right", "30.000000"},
                              {"face_rect_width", "304.000000"},
                              {"face_rect_height", "364.000000"}}}};
  return info;
}

std::shared_ptr<ui::BitmapImage> facePicture() {
  static const auto bitmap = [] {
    ui::render::installGraphics();
    auto b = standin::faceScene(standin::FaceScene::Still);
    return b ? b : platform::media::MediaHardware::plainFrame(480, 640, 0.6);
  }();
  return bitmap;
}

// The page with its bridge up and the plug-in holding the page's callback.
struct Page {
  std::unique_ptr<standin::LocalServer> server;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> host;
  std::shared_ptr<platform::web::WebView> view;
  std::shared_ptr<plugins::PluginBridge> bridge;
  std::shared_ptr<HoldPlugin> plugin;
  std::string error;

  Page() {
    const std::string cordova = standin::WebFixtureServer::defaultFolder() +
                                "/cordova-ios-4.5.5/CordovaLib/cordova.js";
    if (!std::filesystem::exists(cordova)) {
      error = "cordova.js is fetched by scripts/web-fixtures";
      return;
    }
    server = standin::LocalServer::start();
    if (!server) {
      error = "the page server did not start";
      return;
    }
    server->route("/www/cordova.js", standin::Reply::file(cordova, "application/javascript"));
    server->route("/www/page.html", standin::Reply::bytes(kPage, "text/html; charset=utf-8"));
    platform::ClassRegistry::registerClass<plugins::Plugin>(
        "BenchHoldPlugin", std::function<std::shared_ptr<plugins::Plugin>()>([this] {
          plugin = std::make_shared<HoldPlugin>();
          return plugin;
        }));
    window = ui::Window::initWithFrame(ui::Rect(0, 0, 375, 667));
    host = ui::ViewController::create();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    view = platform::web::WebView::initWithFrame(ui::Rect(0, 0, 375, 667));
    host->view()->addSubview(view);
    bridge = plugins::PluginBridge::attach(view, host, {{{"BenchFace", "BenchHoldPlugin"}}, {"127.0.0.1"}});
    view->loadRequest(platform::net::URLRequest(server->url("/www/page.html")));
    if (!platform::RunLoop::main().runUntil([&] { return plugin && !plugin->callbackId.empty(); }, 30))
      error = "the page's command did not reach the plug-in";
  }
};

void BM_SuccessAnswerIntoThePage(benchmark::State& state) {
  static Page page;
  if (!page.error.empty()) return state.SkipWithError(page.error.c_str());
  const auto image = ui::render::imageFor(*facePicture());
  const Json& info = faceInfo();
  page.view->stringByEvaluatingJavaScriptFromString("window.got = 0; window.answers = 0");
  for (auto _ : state) {
    for (int i = 0; i < kAnswers; ++i) {
      auto result = plugins::PluginResult::resultWithStatus(plugins::CommandStatus::Ok,
                                                            face_answers::successDictionary(image, info));
      result.setKeepCallback(true);
      page.bridge->sendPluginResult(result, page.plugin->callbackId);
    }
    // The page's script hands each answer to its callback on a zero timer.
    platform::RunLoop::main().runUntilIdle();
  }
  const std::string expected = std::to_string(state.iterations() * kAnswers);
  if (page.view->stringByEvaluatingJavaScriptFromString("window.got > 0 && window.answers === " + expected) != "true")
    state.SkipWithError("the page's callback did not receive every answer");
  state.SetItemsProcessed(state.iterations() * kAnswers);
}

void BM_BareFloor(benchmark::State& state) {
  const auto& data = facePicture()->data();
  const int w = data->width(), h = data->height();
  const std::vector<unsigned char> rgb = bench::rgbRows(*data);
  JSGlobalContextRef ctx = JSGlobalContextCreate(nullptr);
  JSStringRef setup = JSStringCreateWithUTF8CString("var got = 0; function answer(m) { got = m.faceImage.length; }");
  JSEvaluateScript(ctx, setup, nullptr, nullptr, 0, nullptr);
  JSStringRelease(setup);
  const std::string rect = faceInfo()[face_answers::kAttributeKey].dump();
  for (auto _ : state) {
    for (int i = 0; i < kAnswers; ++i) {
      std::string text;
      bench::bareJpeg(rgb, w, h, 100, [&](const unsigned char* jpeg, std::size_t size) {
        text = "answer({\"faceImage\":\"" + bench::bareBase64(jpeg, size) + "\",\"face_rect\":" + rect + "})";
      });
      JSStringRef script = JSStringCreateWithUTF8CString(text.c_str());
      benchmark::DoNotOptimize(JSEvaluateScript(ctx, script, nullptr, nullptr, 0, nullptr));
      JSStringRelease(script);
    }
  }
  JSGlobalContextRelease(ctx);
  state.SetItemsProcessed(state.iterations() * kAnswers);
}

BENCHMARK(BM_SuccessAnswerIntoThePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
