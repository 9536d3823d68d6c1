// The plug-in SDK started the way the host application starts it: its
// neighbours installed, the host records and a delegate that logs the agent
// in when asked, the environment call against the local stand-in, the panel
// on the host's controller and the first data refresh; then a host plug-in
// opened with an extra value, a tile picture through both image loaders and
// a frosted copy of it.
#include <memory>
#include <string>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/blur/VmrGuaussFilter.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/images/VmrLocalImageLoader.h"
#include "plugin-sdk/core/images/VmrRemoteImageLoader.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/native/VmrGetPluginTool.h"
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "standin/servers/PluginCenterServer.h"
#include "standin/servers/SdkServer.h"
#include "standin/servers/tiles/TileImageServer.h"
#include "standin/plugin-page/VmrContainerHarness.h"

namespace app {
namespace {

using platform::Json;

// The host as the SDK sees it: asked to log in, it logs the sample agent in.
class Host : public OnVelmoraBusinessDelegate {
 public:
  void onBackToLogin() override {
    ++loginRequests;
    auto lib = VelmoraLib::share();
    lib->loginInfo()->ssoTicket = "TGT-demo-host";
    lib->loginInfo()->sessionSecret = "demo-host-secret";
    lib->loginInfo()->vorbId = "V20000002";
    lib->appLoginType(0);
  }
  bool respondsToOnBackToLogin() const override { return true; }
  int loginRequests = 0;
};


std::string sourceName(VmrImageSourceType source) {
  switch (source) {
    case VmrImageSourceType::Bundle:
      return "0 (bundle default)";
    case VmrImageSourceType::Downloaded:
      return "1 (downloaded file)";
    case VmrImageSourceType::NotFound:
      return "2 (none found)";
    case VmrImageSourceType::NoUrl:
      return "3 (no URL)";
  }
  return "?";
}

struct LocalLoad {
  std::shared_ptr<platform::ui::Image> image;
  VmrImageSourceType source = VmrImageSourceType::NotFound;
  bool answered = false;
};

LocalLoad loadLocally(const std::string& url) {
  auto load = std::make_shared<LocalLoad>();
  VmrLocalImageLoader::loadLocalImageWithsequenceId(
      "", url, 80, 80, "png", [load](std::shared_ptr<platform::ui::Image> image, VmrImageSourceType source) {
        load->image = std::move(image);
        load->source = source;
        load->answered = true;
      });
  platform::RunLoop::main().runUntil([load] { return load->answered; }, 10);
  return *load;
}

}  // namespace

void showSdkStartUp(standin::LocalServer& server) {
  standin::SdkServer sdk(server);
  standin::PluginCenterServer center(sdk);
  standin::TileImageServer tiles(server);
  useStandInHosts(sdk);

  // The application's start-up: the SDK's construction and its neighbours.
  VelmoraLib::installInitialisation();
  VmrMessageCenterManager::install();
  VmrPanelServices::install();
  VmrWebContainer::installDefaults();
  VmrPluginCenter::install();
  VmrGetPluginTool::install();

  auto lib = VelmoraLib::share();
  const std::string version = VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkVersion();
  say("plug-in SDK constructed: version " + version + ", web cache \"" + std::string(VelmoraLib::kWebCacheId) +
      "\", database " +
      (platform::FileManager::fileExistsAtPath(VmrTools::baseFolderPath() + "/db/velmora.sqlite") ? "made"
                                                                                                  : "missing"));
  lib->appInfo()->appId = "JQ01100000000_02";
  lib->appInfo()->vorbAppId = "VORB01";
  lib->appInfo()->sha1Key = "demo-host-sha1-key";
  auto host = std::make_shared<Host>();
  lib->setDelegate(host);

  useStandInConfiguration(sdk);

  serveHostScanPlugin(server, center, server.url(kHostScanPagePath) + "?from=host", "宿主插件", "2026.01.15-host");

  server.clearRequests();
  lib->initVelmoraInfoWithEnv(1);
  settleSdk();

  // The panel on the host's page, then the first refresh.
  auto window = platform::ui::Window::create();
  auto hostController = platform::ui::ViewController::create();
  hostController->view()->setBackgroundColor(platform::ui::Color::white());
  window->setRootViewController(hostController);
  window->makeKeyAndVisible();
  auto heading = platform::ui::Label::initWithFrame({{16, 28}, {343, 30}});
  heading->setText("代理人首页");
  hostController->view()->addSubview(heading);
  auto viewInfo = std::make_shared<VmrViewInfo>();
  viewInfo->viewframe = {0, 70, viewInfo->viewframe.width(), viewInfo->viewframe.height() - 70};
  auto root = lib->createVelmoraView(viewInfo, hostController);
  if (root) hostController->view()->addSubview(root);
  lib->requestVelmoraData();
  settleSdk();
  say(std::string("panel ") + (root ? "made on the host's controller" : "NOT made") +
      "; the start and the first refresh asked the server for " + std::to_string(sdk.configRequests().size()) +
      " configuration, " + std::to_string(sdk.requestsFor("isOpen").size()) + " switch, " +
      std::to_string(sdk.requestsFor("getGenericCfg").size()) + " common configuration and " +
      std::to_string(center.pluginListRequests().size()) + " plug-in list request(s) in " +
      VmrEnvTools::sharedVmrEnvTools()->envDesc());
  const std::string hostScreen = platform::ui::render::writeScreen("sdk-host-page");

  // A host plug-in with an extra value for its page.
  lib->openPluginWithId("PLG_HOST_SCAN", "客户 C-001 的保单", hostController);
  auto container = VmrGlobalVar::sharedVmrGlobalVar()->webViewController();
  std::string seen;
  platform::RunLoop::main().runUntil(
      [&] {
        auto webView = container ? container->hybidWebView() : nullptr;
        if (!webView || webView->loading()) return false;
        seen = webView->stringByEvaluatingJavaScriptFromString(
            "recorded.length ? recorded[0][0] + ':' + String(recorded[0][2]) : ''");
        return !seen.empty();
      },
      15);
  auto opened = VmrGlobalVar::sharedVmrGlobalVar()->pluginListItem();
  say("host plug-in PLG_HOST_SCAN opened at " +
      (opened ? platform::loggableUrl(opened->url) : std::string("(nothing)")) +
      "; its page read through getExtraParamFromHostApp: " + (seen.empty() ? std::string("(no answer)") : seen));
  const std::string pluginScreen = platform::ui::render::writeScreen("sdk-host-plugin");
  if (container) container->navigateCloseAction();
  platform::RunLoop::main().runUntil([&] { return !container || !container->presentingViewController(); }, 5);

  // A tile picture: on the device (nothing yet), downloaded, on the device again.
  const std::string tileUrl = tiles.tileUrl("policy", "png");
  const LocalLoad before = loadLocally(tileUrl);
  bool stored = false;
  auto observer = platform::NotificationCenter::defaultCenter().addObserverForName(
      "AgentAppTileStored", nullptr, [&](const platform::Notification&) { stored = true; });
  VmrRemoteImageLoader::sharedVmrRemoteImageLoader()->loadRemoteImageWithURL(tileUrl, 80, 80, "png",
                                                                             "AgentAppTileStored");
  platform::RunLoop::main().runUntil([&] { return stored; }, 15);
  const LocalLoad after = loadLocally(tileUrl);
  say("tile picture: local load before the download gave source " + sourceName(before.source) + ", the download " +
      (stored ? "stored and announced it" : "did NOT finish") + ", the next local load gave source " +
      sourceName(after.source) + (after.image ? ", a picture" : ", no picture"));

  std::string blurredPath = platform::ui::render::screensFolder() + "/sdk-blurred-tile.png";
  auto frosted = after.image ? VmrGuaussFilter::getVmrGuaussBlurImageWithRadius(4, after.image) : nullptr;
  auto bitmap = frosted ? platform::ui::render::bitmapFor(*frosted) : nullptr;
  if (!bitmap || !platform::ui::render::writePNG(*bitmap, blurredPath)) blurredPath = "(not written)";
  say("screens written: " + hostScreen + ", " + pluginScreen + ", " + blurredPath);
  VmrPluginCenterSeam::shared()->resetPresentedViewControllers();
}

}  // namespace app
