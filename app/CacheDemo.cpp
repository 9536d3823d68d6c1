#include <atomic>
#include <memory>
#include <string>

#include "app/Demo.h"
#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "offline-cache/manager/JQCacheManager.h"
#include "plugin-sdk/web-container/webcache/VmrJQCacheProtocal.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/render/Renderer.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/PluginCacheServer.h"

namespace app {
namespace {

using Result = std::atomic<KVWebCacheResult>;

// Waits on the main run loop for a plug-in web cache's final result (success or failure).
KVWebCacheResult waitForResult(const std::shared_ptr<Result>& result) {
  platform::RunLoop::main().runUntil([&] { return result->load() != KVWebCacheResult::KVWEBCACHERESULT_INVALID; }, 20);
  return result->load();
}

KVWebCacheResultBlock resultInto(const std::shared_ptr<Result>& result) {
  return [result](const std::optional<platform::Json>&, KVWebCacheResult code) {
    if (code == KVWebCacheResult::KVWEBCACHERESULT_SUCCESS || code == KVWebCacheResult::KVWEBCACHERESULT_FAILED)
      result->store(code);
  };
}

// The key the plug-in web cache encrypts its manifests with: made at random on
// the first run and kept in the keychain.
std::string cacheKey() {
  if (auto key = platform::Keychain::getString("agent-app", "webcache-key")) return *key;
  std::string key = KVInterface_Crypt::randomDigits(16).value_or("");
  platform::Keychain::setString("agent-app", "webcache-key", key);
  return key;
}

}  // namespace

void showPluginCache(standin::LocalServer& server) {
  standin::PluginCacheServer plugins(server);
  standin::PluginRelease release;
  release.pluginId = "demo";
  release.version = 3;
  release.files = {
      {"/index.html", {R"(<html><head><meta charset="utf-8"><link rel="stylesheet" href="css/app.css">)"
                       R"(<script src="js/app.js"></script></head>)"
                       R"(<body><h1>客户名单</h1><table><tr><th>客户</th><th>保单</th><th>状态</th></tr>)"
                       R"(<tr><td>张三</td><td>P-1001</td><td class="ok">有效</td></tr>)"
                       R"(<tr><td>李四</td><td>P-1002</td><td class="due">待续保</td></tr>)"
                       R"(<tr><td>王五</td><td>P-1003</td><td class="ok">有效</td></tr></table></body></html>)"}},
      {"/css/app.css", {"body { margin: 0; font-family: sans-serif; }\n"
                        "h1 { margin: 0; padding: 12px; font-size: 20px; background: #2e8b57; color: #fff; }\n"
                        "table { margin: 12px; border-collapse: collapse; width: 351px; }\n"
                        "th, td { border: 1px solid #bbb; padding: 6px 8px; text-align: left; }\n"
                        "th { background: #eaf4ee; }\n.ok { color: #2e8b57; }\n.due { color: #c33; font-weight: bold; }"}},
      {"/js/app.js", {"window.pluginVersion = 'v3';"}},
  };
  plugins.publish(release);

  KVInterface_HybridCache::initCache("agent-app", "1.0.0", cacheKey());
  auto downloaded = std::make_shared<Result>(KVWebCacheResult::KVWEBCACHERESULT_INVALID);
  KVInterface_HybridCache::downloadPluginCacheFile(plugins.manifestUrl(), "demo", resultInto(downloaded));
  say(std::string("plug-in \"demo\" version 3 downloaded and installed: ") +
      (waitForResult(downloaded) == KVWebCacheResult::KVWEBCACHERESULT_SUCCESS ? "yes" : "no") + ", into " +
      KVInterface_HybridCache::getPluginCacheDirectory("demo"));

  // The offline web cache, the process's shared URL cache, hands the requests
  // under the plug-in's domain to the plug-in web cache through the web container's hook.
  const std::string site = plugins.siteUrl("demo");
  JQCacheManager::share()->addTarget(VmrJQCacheProtocal::sharedVmrJQCacheProtocal(), site);
  auto enabled = std::make_shared<Result>(KVWebCacheResult::KVWEBCACHERESULT_INVALID);
  KVInterface_HybridCache::enablePluginWebCache(site, plugins.manifestUrl(), "demo", true, resultInto(enabled));
  say(std::string("cache enabled for ") + site + ": " +
      (waitForResult(enabled) == KVWebCacheResult::KVWEBCACHERESULT_SUCCESS ? "yes" : "no"));

  server.clearRequests();
  auto view = KVHybridWebView::initWithFrame({{0, 0}, {375, 667}});
  view->loadURL(site + "/index.html");
  platform::RunLoop::main().runUntil([&] { return !view->loading(); }, 10);
  say("plug-in page shows \"" + view->stringByEvaluatingJavaScriptFromString("document.querySelector('h1').textContent") +
      "\", script " + view->stringByEvaluatingJavaScriptFromString("window.pluginVersion") + "; requests the server saw: " +
      std::to_string(server.requestCount()));
  const std::string screen = platform::ui::render::screensFolder() + "/plugin-page.png";
  say("the cached plug-in page painted: " +
      (platform::ui::render::writePNG(view, screen) ? screen : std::string("not written")));
}

}  // namespace app
