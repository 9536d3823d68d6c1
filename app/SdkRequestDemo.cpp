#include <memory>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/config/VmrCommonConfigManager.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/env/VmrOnlineConfigURLManager.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/principal/VmrUserPrincipalBySignManager.h"
#include "plugin-sdk/core/request/VmrHttpRequest.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/switch/VmrMistakeSwitchManager.h"
#include "plugin-sdk/core/switch/VmrSwitchManager.h"
#include "standin/servers/SdkPrincipalServer.h"
#include "standin/servers/SdkServer.h"

namespace app {
namespace {


// The plug-in center as this step sees it: it only remembers what it was asked to open.
class RememberingPluginCenter : public VmrPluginCenterSeam {
 public:
  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool) override {
    opened.push_back(item->url);
  }
  std::vector<std::string> opened;
};

class LoginState : public VmrUserPrincipalBySignDelegate {
 public:
  void getUserLoginStateSuccessInfo(const std::string& info) override { answer = info; }
  void getUserLoginStateFialInfo() override { answer = "failed"; }
  std::string answer;
};

}  // namespace

void showSdkRequests(standin::LocalServer& server) {
  standin::SdkServer sdk(server);
  VmrSettings settings = VmrSettings::current();
  settings.configProductionHost = sdk.productionConfigHost();
  settings.configTestHost = sdk.testConfigHost();
  VmrSettings::setCurrent(settings);
  standin::SdkPrincipalServer principal(sdk, VMR_SDK_SERVER_KEYS_DIR, settings.aesIV);

  // This run's server has a new port: forget the request dates, as a new SDK version does.
  auto defaults = platform::UserDefaults::standard();
  for (const char* key : {"VelmoraRequestOnlineConfigURLDate", "VelmoraRequestConfigDate",
                          "MistakeSwitchConfigRequestDate", "VelmoraSdkVersionData"})
    defaults->removeObjectForKey(key);

  auto env = VmrEnvTools::sharedVmrEnvTools();
  env->setVelmoraEnv(0);
  auto config = std::make_shared<VmrOnlineConfigURLManager>();
  config->loadLocalXmlOnlineConfigData();
  config->loadFileData();
  settleSdk();
  auto pluginList = env->getRequestUrlWithAction(VmrEnvTools::kGetPluginList);
  say("request configuration downloaded: " + std::string(defaults->dateForKey("VelmoraRequestOnlineConfigURLDate") ? "yes" : "no") +
      "; action 4 (getPluginList) in " + env->envDesc() + " is " + pluginList.value_or("unresolved"));

  std::make_shared<VmrMistakeSwitchManager>()->loadData();
  settleSdk();
  sdk.setGenericConfig({{"messageTimeLimit", "300"}, {"messageCount", "50"}, {"msgCenterSwitch", "Y"}});
  std::make_shared<VmrCommonConfigManager>()->loadData();
  settleSdk();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  say(std::string("switch: SDK ") + (VmrSwitchManager::isVelmoraOpen() ? "on" : "off") +
      "; common configuration: message pulls at least " + platform::value::numberText(state->requestTimeLimit()) +
      " s apart, request count " + std::to_string(state->requestCount()));

  // A sample agent logs in; the values are never printed.
  auto lib = VelmoraLib::share();
  lib->appInfo()->appId = "JQ01100000000_02";
  lib->appInfo()->vorbAppId = "VORB01";
  lib->appInfo()->sha1Key = "demo-host-sha1-key";
  principal.setLoginPageKey(lib->appInfo()->sha1Key);
  principal.addAgent({"TGT-demo-agent", "demo-session-secret", {{"isLogin", "Y"}, {"userType", "agent"}}});
  lib->loginInfo()->ssoTicket = "TGT-demo-agent";
  lib->loginInfo()->sessionSecret = "demo-session-secret";
  lib->loginInfo()->vorbId = "V10000001";
  lib->appLoginType(0);
  auto listener = std::make_shared<LoginState>();
  auto manager = std::make_shared<VmrUserPrincipalBySignManager>();
  manager->setDelegate(listener);
  manager->loadData();
  settleSdk();
  auto principalAnswer = platform::value::parseJsonObject(listener->answer);
  say("agent logged in; the user principal says login state \"" +
      (principalAnswer ? platform::value::getString(*principalAnswer, "isLogin") : listener->answer) + "\"");

  // A plug-in that needs a login, opened while the host reports no login.
  auto pluginCenter = std::make_shared<RememberingPluginCenter>();
  VmrPluginCenterSeam::install(pluginCenter);
  auto item = std::make_shared<VmrPluginListItem>();
  item->url = sdk.environmentBase("prd") + "/plugin/index.html";
  state->setPluginListItem(item);
  lib->appLoginType(1);
  bool answered = false, failed = true;
  if (!pluginCenter->opened.empty()) {
    VmrHttpRequest::sharedVmrHttpRequest()->getRequestWithURL(pluginCenter->opened[0], 10,
                                                             [&](const platform::Json&, bool isError) {
                                                               answered = true;
                                                               failed = isError;
                                                             });
    platform::RunLoop::main().runUntil([&] { return answered; }, 15);
  }
  say("login page " + (pluginCenter->opened.empty() ? std::string("not opened") : platform::loggableUrl(pluginCenter->opened[0])) +
      " accepted by the account service: " + (answered && !failed ? "yes" : "no"));
  VmrPluginCenterSeam::install(nullptr);

  lib->appLogout();
  const platform::Json stored = lib->getPersisitLoginInfo();
  const bool empty = stored["ssoTicket"] == "" && stored["sessionSecret"] == "" && stored["vorbId"] == "";
  say(std::string("logged out: stored login values empty: ") + (empty ? "yes" : "no"));
}

}  // namespace app
