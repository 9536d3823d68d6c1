// The plug-in SDK's web container on the main road: three catalogue items
// opened from the local stand-ins (the plug-in web cache through the hook, the
// offline web cache, a page that needs the login form), a page calling an
// application command through "callnative", and the container's screens.
#include <memory>
#include <string>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "offline-cache/manager/JQCacheManager.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrMsgModel.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "standin/servers/LoginFormServer.h"
#include "standin/servers/OfflineCacheServer.h"
#include "standin/servers/PluginCacheServer.h"
#include "standin/servers/SdkServer.h"
#include "standin/plugin-page/VmrContainerHarness.h"

namespace app {
namespace {

using platform::Json;
using standin::VmrContainerHarness;

// The page's part: an application command in both reply forms, a malformed
// call, then the page closes itself.
constexpr const char* kPageScript = R"JS(
function runCommands() {
  harness.callnative('getAppInfo', ['ok', 'fail', {}]);
  harness.callnative('getAppInfo', ['ok', 'fail', {}, {returnType: 'Object'}]);
  harness.callnative('getAppInfo', ['ok']);
}
)JS";

std::string pageWithScript() {
  return VmrContainerHarness::pageHtml(std::string("<h1>客户名单</h1><p>王女士 · 待签保单 2 份</p><script>") + kPageScript +
                                       "</script>");
}

void pump(double seconds) {
  platform::RunLoop::main().runUntil([] { return false; }, seconds);
}

std::size_t fileRequests(standin::LocalServer& server, const std::string& prefix) {
  std::size_t count = 0;
  for (const auto& request : server.requests())
    if (request.method == "GET" && request.path.rfind(prefix, 0) == 0) ++count;
  return count;
}

void close(VmrContainerHarness& page) {
  if (page.controller()) page.controller()->navigateCloseAction();
  pump(0.1);
}

// What the page's functions received, one line each.
void sayRecorded(const Json& recorded) {
  for (const auto& call : recorded)
    say("  page function " + call[0].get<std::string>() + " received a " + call[1].get<std::string>() + ": " +
        (call[2].is_string() ? call[2].get<std::string>() : call[2].dump()));
}

std::string cacheKey() {
  if (auto key = platform::Keychain::getString("agent-app", "webcache-key")) return *key;
  return "agent-app-demo-key";
}

}  // namespace

void showWebContainer(standin::LocalServer& server) {
  // The SDK's request configuration names this run's server; action 15 is
  // the plug-in web cache's manifest endpoint.
  standin::SdkServer sdk(server);
  keepRequestConfiguration(sdk);
  standin::PluginCacheServer plugins(server,
                                               standin::SdkServer::actionPath("prd", "getNewWebCacheManifest"));
  standin::OfflineCacheServer offline(server, "/web-y");
  JQCacheManager::share()->openLog(false);
  KVInterface_HybridCache::initCache("agent-app", "1.0.0", cacheKey());

  VmrPageCommand::addCommand("getAppInfo", [](const VmrPageCall& call) {
    if (!call.checkLength(2)) return;
    call.succeedWithObject({{"appVersion", VmrParamTools::getAppVersion()}, {"deviceType", VmrParamTools::getDeviceName()}});
  });

  // 1. Mode "": the plug-in web cache through the hook, files already on the device.
  standin::PluginRelease release;
  release.pluginId = "demo-web";
  release.version = 5;
  release.files["/index.html"] = {pageWithScript()};
  plugins.publish(release);
  bool installed = false;
  KVInterface_HybridCache::downloadPluginCacheFile(plugins.manifestUrl(), "demo-web",
                                                   [&](const std::optional<Json>&, KVWebCacheResult result) {
    if (result == KVWebCacheResult::KVWEBCACHERESULT_SUCCESS || result == KVWebCacheResult::KVWEBCACHERESULT_FAILED)
      platform::RunLoop::main().post([&] { installed = true; });
  });
  platform::RunLoop::main().runUntil([&] { return installed; }, 20);

  VmrContainerHarness web(server);
  web.item()->pluginUid = "demo-web";
  web.item()->h5Cacheable = "";
  web.item()->h5BaseUrl = plugins.siteUrl("demo-web");
  web.item()->url = plugins.siteUrl("demo-web") + "/index.html";
  server.clearRequests();
  const auto versionsBefore = plugins.versionRequests().size();
  const bool webOpen = web.open();
  say(std::string("web container, mode \"\": plug-in web cache through the hook; page ") + (webOpen ? "shown" : "NOT shown") +
      ", version requests " + std::to_string(plugins.versionRequests().size() - versionsBefore) +
      ", file requests to the server " +
      std::to_string(fileRequests(server, "/site/")));
  // The engine sends the page's calls after its script; the answers follow them.
  const int callsBefore = web.callsSeen();
  web.evaluate("runCommands()");
  web.waitForCalls(callsBefore + 3);
  say("  the page called getAppInfo in both reply forms and made a malformed call:");
  sayRecorded(web.recorded());
  pump(0.3);
  const std::string containerScreen = platform::ui::render::writeScreen("web-container");

  // The banner and the protocol page over the open page.
  VmrMsgModel message;
  message.vmr_msgContent = "您有一条新的续保提醒";
  platform::NotificationCenter::defaultCenter().post(
      {VmrWebViewController::kShowWebViewMessageNotification, nullptr, nullptr, message});
  pump(0.6);
  const std::string bannerScreen = platform::ui::render::writeScreen("web-container-banner");
  server.route("/terms.html", [] {
    auto reply = standin::Reply::text("<html><body><h1>服务协议</h1><p>条款内容</p></body></html>");
    reply.contentType = "text/html; charset=utf-8";
    return reply;
  }());
  platform::NotificationCenter::defaultCenter().post(
      {VmrWebViewController::kShowProtocolNotification, nullptr, server.url("/terms.html"), {}});
  pump(0.5);
  const std::string protocolScreen = platform::ui::render::writeScreen("web-container-protocol");
  auto controller = web.controller();
  web.callnativeURL("callnative://closeNativeWebview");
  platform::RunLoop::main().runUntil([&] { return !controller->presentingViewController(); }, 5);
  say(std::string("  closeNativeWebview: the page closed ") + (controller->presentingViewController() ? "NO" : "yes"));

  // 2. Mode "Y": the offline web cache; the second load finds its files on the device.
  offline.publish({{"index.html", pageWithScript()}, {"js/app.js", "window.from = 'offline';"}});
  for (int round = 1; round <= 2; ++round) {
    VmrContainerHarness y(server);
    y.item()->pluginUid = "demo-offline";
    y.item()->h5Cacheable = "Y";
    y.item()->h5BaseUrl = offline.domain();
    y.item()->url = offline.domain() + "/index.html";
    server.clearRequests();
    const bool shown = y.open();
    say("web container, mode \"Y\", load " + std::to_string(round) + ": offline web cache; page " +
        (shown ? "shown" : "NOT shown") + ", version file requests " + std::to_string(offline.requestsTo("webVersion.json")) +
        ", file requests to the server " + std::to_string(offline.requestsTo("index.html")));
    close(y);
  }

  // 3. needLogin "Y": the first request is the login form.
  standin::LoginFormServer login(server, "/login-plugin/start.html", VmrContainerHarness::pageHtml("已登录"));
  auto lib = VelmoraLib::share();
  lib->loginInfo()->ssoTicket = "demo-ticket";
  lib->loginInfo()->sessionSecret = "demo-session-secret";
  VmrContainerHarness needsLogin(server);
  needsLogin.item()->pluginUid = "demo-login";
  needsLogin.item()->needLogin = "Y";
  needsLogin.item()->h5Cacheable = "N";
  needsLogin.item()->h5BaseUrl = server.url("/login-plugin");
  needsLogin.item()->url = login.url();
  needsLogin.open();
  if (!login.received().empty()) {
    const auto form = login.received().back();
    say("web container, needLogin \"Y\": the server got a " + form.method + " form with the fields " +
        platform::text::join(form.fieldNames, ", ") + " (Content-Length " + form.contentLength + ")");
  }
  close(needsLogin);
  lib->loginInfo()->ssoTicket.clear();
  lib->loginInfo()->sessionSecret.clear();

  // The failure page: a plug-in opened without a network.
  auto profile = platform::DeviceProfile::current();
  auto offlineProfile = profile;
  offlineProfile.reachability = platform::DeviceProfile::Reachability::None;
  platform::DeviceProfile::setCurrent(offlineProfile);
  VmrContainerHarness noNetwork(server);
  noNetwork.open();
  pump(0.3);  // the no-network icon comes from the bundle in the background
  const std::string failureScreen = platform::ui::render::writeScreen("web-container-no-network");
  say(std::string("web container without a network: failure page ") +
      (noNetwork.controller() && noNetwork.controller()->networkAnomalyView() ? "shown" : "NOT shown"));
  close(noNetwork);
  platform::DeviceProfile::setCurrent(profile);

  VmrPageCommand::removeCommand("getAppInfo");
  say("web container screens written: " + containerScreen + ", " + bannerScreen + ", " + protocolScreen + ", " +
      failureScreen);
}

}  // namespace app
