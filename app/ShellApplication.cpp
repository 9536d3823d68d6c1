// The application as the phone starts it: the entry makes the shell's
// application delegate, which configures the outside kits, sets the SDK's
// application identity and starts the push client; the SDK is created; the
// home page appears in the key window, starts the SDK, embeds its panel and
// refreshes it. The makers' servers are local stand-ins kept for the whole
// run. Then the shell's own road steps: the login screen, the home page's
// routes and the logout.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/native/VmrGetPluginTool.h"
#include "plugin-sdk/panel/breathe/VmrCarouseMsgManager.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterGetRUQUserInfo.h"
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "push/device/KDDevice.h"
#include "share-module/data/JQShareSettings.h"
#include "shell/app-delegate/AppDelegate.h"
#include "shell/home/HomeViewController.h"
#include "shell/home/SubHomeSettings.h"
#include "shell/home/SubHomeViewController.h"
#include "shell/home/UIImageView_Extend.h"
#include "shell/login/LoginViewController.h"
#include "shell/signature-screen/ESignatureController.h"
#include "shell/web-screen/JQWebViewController.h"
#include "standin/user/StrokeWriter.h"
#include "signature/wrapper/SignViewController.h"
#include "standin/servers/AgentLoginServer.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/PluginCenterServer.h"
#include "standin/servers/PocketServer.h"
#include "standin/servers/PushServer.h"
#include "standin/servers/SdkServer.h"
#include "standin/servers/ShareCatalogueServer.h"
#include "standin/servers/SignatureServer.h"
#include "standin/servers/TestCertificates.h"
#include "standin/plugin-page/VmrContainerHarness.h"

namespace app {
namespace {

namespace ui = platform::ui;
using platform::Json;

constexpr const char* kScanPage = kHostScanPagePath;
constexpr const char* kFaceCheckPage = "/shell/face-check.html";
// The push app id when the bundle names none.
constexpr const char* kPushAppId = "agent-app-demo";

// The stand-ins the started application talks to, alive for the run.
struct StandIns {
  standin::LocalServer* server = nullptr;
  std::unique_ptr<standin::LocalServer> secure;  // https with the test authority
  std::unique_ptr<standin::SdkServer> sdk;
  std::unique_ptr<standin::PluginCenterServer> center;
  std::unique_ptr<standin::AgentLoginServer> accounts;
  std::unique_ptr<standin::PocketServer> pocket;
  std::unique_ptr<standin::ShareCatalogueServer> catalogue;
  std::unique_ptr<standin::LocalServer> pushHost;
  std::unique_ptr<standin::PushServer> push;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<HomeViewController> home;
};

StandIns& standIns() {
  static auto* s = new StandIns();
  return *s;
}

void pause(double seconds) { platform::RunLoop::main().runUntil([] { return false; }, seconds); }


std::string lastJournal(std::size_t from) {
  auto home = standIns().home;
  std::string out;
  for (std::size_t i = from; home && i < home->journal().size(); ++i)
    out += (out.empty() ? "" : ", ") + home->journal()[i];
  return out.empty() ? "nothing" : out;
}

// The SDK's stand-in routes with the home page's plug-in, and the pages the
// home page opens. Made again when another step put its own stand-in on the
// server.
void standInRoutes(standin::LocalServer& server) {
  auto& s = standIns();
  s.sdk = std::make_unique<standin::SdkServer>(server);
  s.center = std::make_unique<standin::PluginCenterServer>(*s.sdk);
  VmrSettings settings = VmrSettings::current();
  settings.configProductionHost = s.sdk->productionConfigHost();
  settings.configTestHost = s.sdk->testConfigHost();
  VmrSettings::setCurrent(settings);
  serveHostScanPlugin(server, *s.center, server.url(kScanPage), "从首页打开的插件", "2026.01.15-shell");
  auto face = standin::Reply::text(
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>人脸识别</title></head><body>"
      "<h1>人脸识别</h1><p>请将面部对准取景框，按提示完成动作。</p></body></html>");
  face.contentType = "text/html; charset=utf-8";
  server.route(kFaceCheckPage, face);
}

// The push app id of the application's bundle ("KDropAppID"; the message
// center's messages carry it too).
std::string pushAppId() {
  auto id = platform::Bundle::mainBundle()->objectForInfoDictionaryKey("KDropAppID");
  return id && id->is_string() && !id->get_ref<const std::string&>().empty() ? id->get<std::string>() : kPushAppId;
}

// The application's bundle as installed, its push service the push
// stand-in: a copy of the bundle in the sandbox with "PushServiceURL" (and
// "KDropAppID" when missing) in its Info.plist. Empty when it cannot be written.
std::string bundleWithPushKeys(const std::string& serviceUrl) {
  namespace fs = std::filesystem;
  const std::string original = platform::Bundle::mainBundlePath();
  const std::string folder = platform::sandbox::tmp() + "/AgentApp.app";
  std::error_code error;
  fs::remove_all(folder, error);
  fs::copy(original, folder, fs::copy_options::recursive, error);
  if (error) return "";
  platform::Json info = platform::Bundle::mainBundle()->infoDictionary();
  info["KDropAppID"] = pushAppId();
  info["PushServiceURL"] = serviceUrl;
  if (!platform::plist::writeFile(folder + "/Info.plist", info)) return "";
  return folder;
}

// The SDK's construction and its stand-in, as a fresh install finds them.
void prepareSdk(standin::LocalServer& server) {
  standInRoutes(server);
  VelmoraLib::installInitialisation();
  VmrMessageCenterManager::install();
  VmrPanelServices::install();
  VmrWebContainer::installDefaults();
  VmrPluginCenter::install();
  VmrGetPluginTool::install();
  // The panel's loaders: the data refresh asks for the carousel messages,
  // and a login asks for the header's user information.
  VmrCarouseMsgManager::registerLoader();
  VmrPersonalCenterGetRUQUserInfo::registerRequester();
  // The SDK is created here, with the application's own bundle.
  VelmoraLib::share();
  useStandInConfiguration(*standIns().sdk);
}

// Steps of other roads may leave the SDK in another environment against a
// stand-in of their own: the home page's environment, stand-in and catalogue
// come back.
void restoreHomeSdk() {
  auto& s = standIns();
  standInRoutes(*s.server);
  useStandInConfiguration(*s.sdk);
  VelmoraLib::share()->initVelmoraInfoWithEnv(HomeViewController::settings().environment);
  settleSdk();
  s.home->viewWillAppear(false);
  settleSdk();
}

}  // namespace

bool startApplication(standin::LocalServer& server) {
  auto& s = standIns();
  s.server = &server;
  // The push stand-in answers on a server of its own, so that what it saw
  // is the push client's alone.
  s.pushHost = standin::LocalServer::start();
  if (!s.pushHost) return false;
  s.push = std::make_unique<standin::PushServer>(*s.pushHost, KDDevice::uuid(), pushAppId());
  const std::string bundle = bundleWithPushKeys(s.pushHost->baseUrl());
  if (bundle.empty()) return false;
  platform::Bundle::setMainBundlePath(bundle);
  const auto& certificates = standin::TestCertificates::shared();
  platform::net::settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(platform::sandbox::tmp()));
  s.secure = standin::LocalServer::startHttps(certificates.trustedServer());
  if (!s.secure) return false;
  s.accounts = std::make_unique<standin::AgentLoginServer>(*s.secure);
  s.accounts->setHotNewsCount(5);
  s.pocket = std::make_unique<standin::PocketServer>(*s.secure);
  LoginViewController::setSettings({s.accounts->loginUrl()});
  SubHomeSettings subHome;
  subHome.pocketBaseAddress = s.secure->baseUrl();
  subHome.subscriptionAddressPattern = s.secure->baseUrl() + "/lanshe/index.html?userId=%@&sign=%@";
  SubHomeSettings::setCurrent(subHome);
  HomeViewController::Settings home;
  home.hotNewsAddress = s.accounts->hotNewsUrl();
  home.faceCheckPage = server.url(kFaceCheckPage);
  HomeViewController::setSettings(home);
  s.catalogue = std::make_unique<standin::ShareCatalogueServer>(server);
  JQShareSettings::shared()->setServerAddress(server.baseUrl());
  HomeViewController::setWebScreenMaker([](const std::string& url) { return JQWebViewController::create(url); });
  prepareSdk(server);

  // The launch: the delegate starts the push client behind its proxy.
  auto delegate = AppDelegate::shareAppDelegate();
  auto& application = ui::Application::shared();
  application.setDelegate(delegate);
  application.simulateLaunch();

  // The home page.
  s.window = ui::Window::create();
  s.home = HomeViewController::create();
  auto navigation = ui::NavigationController::initWithRootViewController(s.home);
  navigation->setNavigationBarHidden(true);
  s.window->setRootViewController(navigation);
  s.window->makeKeyAndVisible();
  settleSdk();
  // The first refresh only learnt the switch; the page's next appearance
  // (here at once) brings the catalogues.
  s.home->viewWillAppear(false);
  settleSdk();
  say(std::string("application started: delegate launched ") + (delegate->launched() ? "yes" : "no") +
      ", kits configured, SDK " +
      VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkVersion() + " in " + VmrEnvTools::sharedVmrEnvTools()->envDesc() +
      ", push client " + (delegate->pushStarted() ? "started" : "NOT started") + ", panel " + (s.home->panelView() ? "embedded" : "NOT embedded") + " and refreshed (" +
      std::to_string(s.center->pluginListRequests().size()) + " plug-in list request(s)); screen " +
      ui::render::writeScreen("home"));
  return true;
}

void showHomeAgain() {
  auto& s = standIns();
  if (!s.window || !s.home) return;
  // Screens are presented by the page's navigation controller, the window's root.
  auto root = s.window->rootViewController();
  if (root && root->presentedViewController()) root->dismissViewControllerAnimated(false);
  platform::RunLoop::main().runUntil([&] { return !root || !root->presentedViewController(); }, 2);
  s.home->handleMoveSubHomeView();
  s.window->makeKeyAndVisible();
  s.home->viewWillAppear(false);
  pause(0.2);
}

standin::PushServer* launchPushServer() { return standIns().push.get(); }
standin::LocalServer* launchPushHost() { return standIns().pushHost.get(); }
std::shared_ptr<HomeViewController> applicationHome() { return standIns().home; }
standin::PocketServer* applicationPocket() { return standIns().pocket.get(); }
std::string homeJournalSince(std::size_t from) { return lastJournal(from); }

void showShellLogin() {
  auto& s = standIns();
  if (!s.home) return say("login: the application did not start");
  s.home->presentLogin();
  pause(0.2);
  auto login = s.home->loginScreen();
  if (!login) return say("login: the login screen did not appear");
  login->userField()->setText("A1001");
  login->passwordField()->setText("wrong");
  login->loginAction();
  platform::RunLoop::main().runUntil([&] { return !login->signingIn(); }, 10);
  const std::string refused = login->messageLabel()->text();
  const std::string refusedPng = ui::render::writeScreen("login-refused");
  login->passwordField()->setText("agent-pass");
  login->loginAction();
  platform::RunLoop::main().runUntil([&] { return !login->signingIn(); }, 10);
  settleSdk(5);
  platform::RunLoop::main().runUntil([&] { return s.home->getZxNum() > 0; }, 5);
  const auto info = VelmoraLib::share()->getPersisitLoginInfo();
  say("login: a wrong password shows \"" + refused + "\"; agent A1001 signed in as " + s.home->userName() +
      " (SDK member " + info.value("vorbId", "") + ", ticket " + (info.value("ssoTicket", "").empty() ? "missing" : "kept") +
      "), hot news " + std::to_string(s.home->getZxNum()) + "; screens " + refusedPng + ", " +
      ui::render::writeScreen("home-logged-in"));
}

void showHomePlugin() {
  auto& s = standIns();
  if (!s.home) return;
  restoreHomeSdk();
  const std::size_t mark = s.home->journal().size();
  s.home->routeTo("tools/scan");
  auto container = VmrGlobalVar::sharedVmrGlobalVar()->webViewController();
  platform::RunLoop::main().runUntil(
      [&] {
        auto webView = container ? container->hybidWebView() : nullptr;
        return webView && !webView->loading();
      },
      15);
  pause(0.3);
  say("the home page's route \"tools/scan\": " + lastJournal(mark) + " (in the catalogue: " +
      (VmrPluginCenterSeam::shared()->getPluginListItemPluginId("PLG_HOST_SCAN") ? "yes" : "no") + "), the web container " +
      (container ? "shows it" : "did NOT open") + "; screen " + ui::render::writeScreen("home-plugin"));
  if (container) container->navigateCloseAction();
  showHomeAgain();
}

void showHomeMenu() {
  auto& s = standIns();
  if (!s.home) return;
  restoreHomeSdk();
  auto page = s.home->openGroup(500);
  pause(0.3);
  say("the home page's group 500 \"" + page->titleLabel()->text() + "\": " + std::to_string(page->iconArray().size()) +
      " icons, panel hidden " + (s.home->panelView() && s.home->panelView()->isHidden() ? "yes" : "no") +
      "; screen " + ui::render::writeScreen("home-group"));
  const std::size_t mark = s.home->journal().size();
  for (const auto& v : page->scrollView()->subviews())
    if (auto icon = std::dynamic_pointer_cast<UIImageView_Extend>(v); icon && icon->captionLabel()->text() == "扫一扫") {
      page->handleClick(*icon);
      break;
    }
  pause(0.5);
  say("icon \"扫一扫\" tapped: " + lastJournal(mark) + "; screen " + ui::render::writeScreen("home-group-routed"));
  if (auto container = VmrGlobalVar::sharedVmrGlobalVar()->webViewController()) container->navigateCloseAction();
  showHomeAgain();
}

void showHomeSigning() {
  auto& s = standIns();
  if (!s.home) return;
  auto& loop = platform::RunLoop::main();
  std::size_t mark = s.home->journal().size();
  s.home->routeTo("insure/electronic");
  loop.runUntil([&] { return lastJournal(mark).find("failed") != std::string::npos; }, 5);
  say("the home page's route \"insure/electronic\" without a client: " + lastJournal(mark));
  showHomeAgain();
  // The signing of a client's application, started by the home page.
  mark = s.home->journal().size();
  s.home->startSigning(Json{{"serialNumber", "WO-20260115-0002"},
                            {"clientIdno", "110101199001011234"},
                            {"clientName", "王丽"},
                            {"pdfKey", "投保人签名"},
                            {"signTitle", "请投保人王丽在下方签名确认"}});
  auto signing = s.home->signing();
  auto signature = signing ? signing->signature() : nullptr;
  std::shared_ptr<SignViewController> pad;
  loop.runUntil(
      [&] {
        pad = signature ? std::dynamic_pointer_cast<SignViewController>(signature->presentedViewController()) : nullptr;
        return pad && signature->facade()->dialog() && signature->facade()->dialog()->paintview();
      },
      5);
  std::string padPng = "(no pad)";
  if (pad) {
    standin::StrokeWriter(signature->facade()->dialog()->paintview())
        .write(standin::StrokeWriter::name({{40, 80}, {290, 180}}), 0.15);
    loop.runUntilIdle();
    padPng = ui::render::writeScreen("home-signing");
    pad->confirmSign();
  }
  loop.runUntil([&] { return !s.home->signingEnvelope().empty() || lastJournal(mark).find("failed") != std::string::npos; }, 10);
  std::string verdict = "no package";
  if (!s.home->signingEnvelope().empty()) {
    auto r = platform::net::URLRequest::requestWithURL(s.server->url(standin::SignatureServer::kPackagePath), 10);
    r.setBody(platform::dataFromString(s.home->signingEnvelope()), "text/plain");
    auto answer = platform::net::URLConnection::sendSynchronousRequest(r);
    verdict = "the receiver answered " + std::to_string(answer.statusCode()) + " " + answer.text();
  }
  say("the home page's signing for 王丽: " + lastJournal(mark) + "; " + verdict + "; screen " + padPng);
  showHomeAgain();
}

void showHomeFaceCheck() {
  auto& s = standIns();
  if (!s.home) return;
  const std::size_t mark = s.home->journal().size();
  s.home->routeTo(HomeViewController::settings().faceCheckRoute);
  pause(1.0);
  say("the home page's face-check entry: " + lastJournal(mark) + " (the shell's web page with its plug-ins); screen " +
      ui::render::writeScreen("home-face-check"));
  showHomeAgain();
}

void showHomeMore() {
  auto& s = standIns();
  if (!s.home) return;
  const std::size_t mark = s.home->journal().size();
  s.home->openRecommendation();
  pause(0.3);
  say("the home page's More entry: " + lastJournal(mark) + "; screen " + ui::render::writeScreen("home-more"));
  showHomeAgain();
}

void showShellLogout() {
  auto& s = standIns();
  if (!s.home) return;
  s.home->logout();
  pause(0.2);
  const auto info = VelmoraLib::share()->getPersisitLoginInfo();
  say(std::string("logout: the home page shows \"") + s.home->agentLabel()->text() + "\", SDK ticket " +
      (info.value("ssoTicket", "").empty() ? "forgotten" : "STILL KEPT") + "; screen " +
      ui::render::writeScreen("home-logged-out"));
}

}  // namespace app
