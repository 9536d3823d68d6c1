#include <memory>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListManager.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/plugin-center/content/VmrPluginListItemDescManager.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginTools.h"
#include "plugin-sdk/panel/notice/VmrProgressHUDView.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "platform/foundation/Url.h"
#include "standin/servers/PluginCenterServer.h"
#include "standin/servers/SdkServer.h"
#include "standin/servers/ZipPackage.h"

namespace app {
namespace {

using platform::Json;

void settle() {
  auto& loop = platform::RunLoop::main();
  for (int round = 0; round < 4; ++round) {
    loop.runUntil([] { return VmrModelManager::managersInFlight() == 0; }, 15);
    platform::waitForWorkerQueues();
    loop.runUntilIdle();
  }
}

// The host as the SDK sees it: it hears of new plug-in models and logs the
// agent in when the SDK asks.
class Host : public OnVelmoraBusinessDelegate {
 public:
  void onUpdatePluginModels() override { ++modelUpdates; }
  // The host shows its login, the agent logs in, and the host reports it.
  void onBackToLogin() override {
    ++loginRequests;
    platform::onMain([] {
      auto lib = VelmoraLib::share();
      lib->loginInfo()->ssoTicket = "TGT-demo-agent";
      lib->loginInfo()->sessionSecret = "demo-session-secret";
      lib->appLoginType(0);
    });
  }
  bool respondsToOnBackToLogin() const override { return true; }
  int modelUpdates = 0;
  int loginRequests = 0;
};

Json plugin(const std::string& id, const std::string& title, Json fields = Json::object()) {
  Json object = {{"pluginUid", id}, {"title", title}, {"iconColor", "64,128,200"}};
  for (auto it = fields.begin(); it != fields.end(); ++it) object[it.key()] = it.value();
  return object;
}

std::string scenarioCounts() {
  std::size_t members = 0;
  for (const auto& item : VmrPluginListManager::getPluginList())
    if (!item->parentPluginUid.empty()) ++members;
  return std::to_string(VmrPluginListManager::getParentPluginList().size()) + " on the tile wall, " +
         std::to_string(members) + " group members, " + std::to_string(VmrPluginListManager::getFPluginList().size()) +
         " host-only, " + std::to_string(VmrPluginListManager::getPersonalCenterPluginList().size()) +
         " in the personal centre";
}

// Waits until the plug-in page now open has finished loading; its address.
std::string waitForPage() {
  auto& loop = platform::RunLoop::main();
  std::shared_ptr<VmrWebViewController> page;
  loop.runUntil(
      [&] {
        page = VmrGlobalVar::sharedVmrGlobalVar()->webViewController();
        return page && !page->isInTransition() && page->hybidWebView() && !page->willLoadingUrlString().empty() &&
               !page->hybidWebView()->loading();
      },
      15);
  return page && page->hybidWebView() && !page->hybidWebView()->loading() ? platform::loggableUrl(page->willLoadingUrlString())
                                                                           : std::string("not loaded");
}

// Closes the page now open and waits for it to go.
void closePage(const std::shared_ptr<platform::ui::ViewController>& host) {
  if (auto page = VmrGlobalVar::sharedVmrGlobalVar()->webViewController()) page->navigateCloseAction();
  platform::RunLoop::main().runUntil([&] { return !host->presentedViewController() && !host->isInTransition(); }, 5);
}

// Forgets what an earlier run stored: this run's server has a new port.
void forgetEarlierRuns() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key : {"VelmoraIsLoadLocalJsonPluginListData", "VelmoraPluginListDataVersion",
                          "VelmoraRequestPluginListDate", "VelmoraRequestAppListStatus", "VelmoraAppListDataVersion",
                          "VelmoraRequestAppListDate", "VelmoraIsLoadLocalJsonAppListData",
                          "VelmoraOperationPluginStartTime", "VelmoraOperationPluginEndTime"})
    defaults->removeObjectForKey(key);
  VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer()->clearAllItems();
  VmrDatabaseServer::create<VmrAppListDatabaseServer>()->clearAllItems();
  VmrOperationPluginTools::deleteHtmlResourceFiles();
}

}  // namespace

void showPluginCenter(standin::LocalServer& server) {
  standin::SdkServer sdk(server);
  standin::PluginCenterServer center(sdk);
  keepRequestConfiguration(sdk);
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(0);

  auto lib = VelmoraLib::share();
  lib->appInfo()->appId = "JQ01100000000_02";
  lib->loginInfo()->ssoTicket.clear();
  lib->loginInfo()->sessionSecret.clear();
  auto host = std::make_shared<Host>();
  lib->setDelegate(host);
  VmrPluginCenter::install();
  forgetEarlierRuns();

  // The seed of the SDK's bundle.
  auto& notifications = platform::NotificationCenter::defaultCenter();
  int draws = 0, operationChecks = 0;
  auto drawObserver = notifications.addObserverForName(VmrPluginListManager::kDrawMainViewNotification, nullptr,
                                                [&](const platform::Notification&) { ++draws; });
  auto operationObserver = notifications.addObserverForName(VmrOperationPluginTools::kCheckOperationPluginStatusNotification,
                                                     nullptr, [&](const platform::Notification&) { ++operationChecks; });
  std::make_shared<VmrPluginListManager>()->loadLocalJsonPluginListDataToDatabase();
  std::make_shared<VmrAppListManager>()->loadLocalJsonAppListDataToDatabase();
  settle();
  say("plug-in center: seeded " + std::to_string(VmrPluginListManager::getPluginList().size()) +
      " plug-ins from the bundle (" + scenarioCounts() + ") and " +
      std::to_string(std::make_shared<VmrAppListManager>()->queryAllAppItems().size()) + " apps");

  // The server's catalogue, its operation package and a tile's content.
  const std::string pages = server.url("/plugins");
  center.setPluginList(
      Json::array({plugin("PLG_OPERATION", "新春活动", {{"isOperationMagnet", "Y"}, {"colSpan", "2"}}),
                   plugin("PLG_POLICY", "保单服务",
                          {{"url", pages + "/policy/index.html"},
                           {"h5Cacheable", "N"},
                           {"h5BaseUrl", server.baseUrl()},
                           {"hasMessage", "Y"},
                           {"messageUrl", center.contentUrl("PLG_POLICY")},
                           {"shape", "RoundedCorner"}}),
                   plugin("PLG_CUSTOMER", "客户管理",
                          {{"url", pages + "/customer/index.html"}, {"needLogin", "Y"}, {"h5Cacheable", "N"},
                           {"h5BaseUrl", server.baseUrl()}}),
                   plugin("PLG_TOOLS", "展业工具",
                          {{"pluginSet", Json::array({plugin("PLG_TOOLS_CALC", "保费试算", {{"alias", "试算"}}),
                                                       plugin("PLG_TOOLS_CARD", "电子名片", {{"alias", "名片"}})})}}),
                   plugin("PLG_HOST_SCAN", "扫一扫", {{"displayScenarios", "F"}}),
                   plugin("PLG_ME", "我的账户", {{"displayScenarios", "P"}, {"isHide", "N"}})}),
      "2026.01.15");
  center.setOperationWindow("2026-01-15 00:00:00", "2026-02-15 00:00:00");
  center.setOperationPackage(
      "operation-20260115.zip",
      standin::ZipPackage()
          .addFile("index.html", "<html><body style=\"background:#c33\"><h1>新春活动</h1></body></html>")
          .addFile("img/banner.txt", "banner")
          .bytes());
  draws = 0;
  const int updatesBefore = host->modelUpdates;
  std::make_shared<VmrPluginListManager>()->loadData();
  settle();
  say("plug-in list refreshed: data version " +
      VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer()->dataVersion().value_or("none") + ", " +
      scenarioCounts() + "; tile redraws " + std::to_string(draws) + ", host told of new models " +
      std::to_string(host->modelUpdates - updatesBefore) + " time(s)");
  say("operation package installed: version " + VmrOperationPluginTools::installedVersion() + ", files " +
      std::to_string(VmrOperationPluginTools::getAllFilesFromDirPath(VmrOperationPluginTools::htmlResourcePath()).size()) +
      " in htmlResource, status notifications " + std::to_string(operationChecks));

  center.setContent("PLG_POLICY", {{"resultCode", "0"},
                                   {"pluginUid", "PLG_POLICY"},
                                   {"bizData", {{"disTitle", "3份保单待续保"}, {"disSubTitle", "本月到期"}, {"disMsgCount", "3"}}}});
  lib->loginInfo()->ssoTicket = "TGT-demo-agent";
  lib->loginInfo()->sessionSecret = "demo-session-secret";
  lib->loginSuccess();
  settle();
  const Json content = VmrGlobalVar::sharedVmrGlobalVar()->pluginBizDataDic().value("PLG_POLICY", Json::object());
  say("after the login the tile PLG_POLICY shows \"" +
      content.value("bizData", Json::object()).value("disTitle", std::string("nothing")) + "\" (" +
      std::to_string(center.contentRequests("PLG_POLICY").size()) + " content request)");

  // Plug-ins opened in the web container over the host's controller.
  for (const char* page : {"/plugins/policy/index.html", "/plugins/customer/index.html"}) {
    auto reply = standin::Reply::text("<html><head><title>插件</title></head><body><h1>插件页面</h1></body></html>");
    reply.contentType = "text/html; charset=utf-8";
    server.route(page, reply);
  }
  VmrPanelServices::install();
  VmrWebContainer::installDefaults();
  VmrPluginCenter::install();
  auto window = platform::ui::Window::create();
  auto root = std::make_shared<platform::ui::ViewController>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  root->view()->setBackgroundColor(platform::ui::Color::white());
  VmrGlobalVar::sharedVmrGlobalVar()->setSuperController(root);
  VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(VmrPluginListManager::getPluginListItemPluginId("PLG_POLICY"), true);
  say("PLG_POLICY opened in the web container over the host's controller; the page finished loading " + waitForPage());
  closePage(root);

  lib->loginInfo()->ssoTicket.clear();
  lib->loginInfo()->sessionSecret.clear();
  const int loginsBefore = host->loginRequests;
  VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(VmrPluginListManager::getPluginListItemPluginId("PLG_CUSTOMER"), true);
  const bool openedAtOnce = root->presentedViewController() != nullptr;
  const std::string loaded = waitForPage();
  say(std::string("PLG_CUSTOMER (needs a login) opened logged out: ") + (openedAtOnce ? "opened at once" : "nothing opened") +
      ", the host was asked to log in " + std::to_string(host->loginRequests - loginsBefore) +
      " time(s), and after the login the page finished loading " + loaded);
  closePage(root);

  // Offline, a plug-in that needs a login shows the failure notice on the key window.
  lib->loginInfo()->ssoTicket.clear();
  lib->loginInfo()->sessionSecret.clear();
  auto profile = platform::DeviceProfile::current();
  const auto reachability = profile.reachability;
  profile.reachability = platform::DeviceProfile::Reachability::None;
  platform::DeviceProfile::setCurrent(profile);
  VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(VmrPluginListManager::getPluginListItemPluginId("PLG_CUSTOMER"), true);
  say("offline, PLG_CUSTOMER (needs a login) opens nothing; its notice: " +
      platform::ui::render::writeScreen("plugin-center-offline-notice"));
  profile.reachability = reachability;
  platform::DeviceProfile::setCurrent(profile);
  platform::RunLoop::main().runUntil(
      [&] {
        for (const auto& view : window->subviews())
          if (std::dynamic_pointer_cast<VmrProgressHUDView>(view)) return false;
        return true;
      },
      3);
  (void)drawObserver;
  (void)operationObserver;
}

}  // namespace app
