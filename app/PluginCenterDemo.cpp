#include <memory>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "platform/foundation/FileManager.h"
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
#include "plugin-sdk/plugin-center/apps/VmrAppListManager.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/plugin-center/content/VmrPluginListItemDescManager.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginTools.h"
#include "testing/server/PluginCenterServer.h"
#include "testing/server/SdkServer.h"
#include "testing/server/ZipPackage.h"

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
  void onBackToLogin() override { ++loginRequests; }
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

void showPluginCenter(platform::testing::LocalServer& server) {
  platform::testing::SdkServer sdk(server);
  platform::testing::PluginCenterServer center(sdk);
  platform::FileManager::createDirectoryAtPath(VmrEnvTools::requestConfigFolder());
  platform::FileManager::writeAtomically(VmrEnvTools::requestConfigPath(), sdk.configurationXml());
  VmrEnvTools::sharedVmrEnvTools()->setInterface_Xml(nullptr);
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
                           {"hasMessage", "Y"},
                           {"messageUrl", center.contentUrl("PLG_POLICY")},
                           {"shape", "RoundedCorner"}}),
                   plugin("PLG_CUSTOMER", "客户管理", {{"url", pages + "/customer/index.html"}, {"needLogin", "Y"}}),
                   plugin("PLG_TOOLS", "展业工具",
                          {{"pluginSet", Json::array({plugin("PLG_TOOLS_CALC", "保费试算", {{"alias", "试算"}}),
                                                       plugin("PLG_TOOLS_CARD", "电子名片", {{"alias", "名片"}})})}}),
                   plugin("PLG_HOST_SCAN", "扫一扫", {{"displayScenarios", "F"}}),
                   plugin("PLG_ME", "我的账户", {{"displayScenarios", "P"}, {"isHide", "N"}})}),
      "2026.01.15");
  center.setOperationWindow("2026-01-15 00:00:00", "2026-02-15 00:00:00");
  center.setOperationPackage(
      "operation-20260115.zip",
      platform::testing::ZipPackage()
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

  // Offline, a plug-in that needs a login shows the failure notice on the key window.
  auto window = platform::ui::Window::create();
  auto root = std::make_shared<platform::ui::ViewController>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  VmrGlobalVar::sharedVmrGlobalVar()->setSuperController(root);
  lib->loginInfo()->ssoTicket.clear();
  auto profile = platform::DeviceProfile::current();
  const auto reachability = profile.reachability;
  profile.reachability = platform::DeviceProfile::Reachability::None;
  platform::DeviceProfile::setCurrent(profile);
  VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(VmrPluginListManager::getPluginListItemPluginId("PLG_CUSTOMER"), true);
  say("offline, PLG_CUSTOMER (needs a login) opens nothing; its notice: " +
      platform::ui::render::writeScreen("plugin-center-offline-notice"));
  profile.reachability = reachability;
  platform::DeviceProfile::setCurrent(profile);
  platform::RunLoop::main().runUntil([&] { return window->subviews().empty(); }, 3);
  (void)drawObserver;
  (void)operationObserver;
}

}  // namespace app
