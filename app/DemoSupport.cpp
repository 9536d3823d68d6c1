#include "app/DemoSupport.h"

#include <optional>

#include "app/Demo.h"
#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/PluginCenterServer.h"
#include "standin/servers/SdkServer.h"
#include "standin/plugin-page/VmrContainerHarness.h"

namespace app {

void useStandInHosts(const standin::SdkServer& sdk) {
  VmrSettings settings = VmrSettings::current();
  settings.configProductionHost = sdk.productionConfigHost();
  settings.configTestHost = sdk.testConfigHost();
  VmrSettings::setCurrent(settings);
}

void keepRequestConfiguration(const standin::SdkServer& sdk) {
  platform::FileManager::createDirectoryAtPath(VmrEnvTools::requestConfigFolder());
  platform::FileManager::writeAtomically(VmrEnvTools::requestConfigPath(), sdk.configurationXml());
  VmrEnvTools::sharedVmrEnvTools()->setInterface_Xml(nullptr);
}

void loadTileCatalogue(standin::PluginCenterServer& center, const platform::Json& list,
                       const std::string& version) {
  center.setPluginList(list, version);
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("VelmoraRequestPluginListDate");
  defaults->setString("0", VmrPluginListView::kCoverStyleKey);
  std::make_shared<VmrPluginListManager>()->loadData();
  settleSdk();
}

void serveHostScanPlugin(standin::LocalServer& server, standin::PluginCenterServer& center,
                         const std::string& pageUrl, const std::string& caption, const std::string& version) {
  center.setPluginList(platform::Json::array({{{"pluginUid", "PLG_HOST_SCAN"},
                                               {"title", "扫一扫"},
                                               {"displayScenarios", "F"},
                                               {"h5Cacheable", "N"},
                                               {"h5BaseUrl", server.url("/host-plugins")},
                                               {"url", pageUrl}}}),
                       version);
  auto page = standin::Reply::text(standin::VmrContainerHarness::pageHtml(
      "<h1>扫一扫</h1><p>" + caption +
      "</p><script>harness.callnative('getExtraParamFromHostApp', ['ok', 'fail']);</script>"));
  page.contentType = "text/html; charset=utf-8";
  server.route(kHostScanPagePath, page);
}

bool startMessageCenter() {
  _jq_kv::KVMessageObservable::Init();
  VmrMessageCenterManager::install();
  return VmrMessageCenterManager::Init();
}

std::shared_ptr<LoginInfo> signInSampleAgent(const std::string& ssoTicket, const std::string& vorbId) {
  auto login = VelmoraLib::share()->loginInfo();
  login->ssoTicket = ssoTicket;
  login->vorbId = vorbId;
  VmrUserDefaultsConfig::setStrData(std::to_string(platform::clock::wallNowMillis()), "VelmoraLoginTimeStampKey");
  VmrMessageCenterManager::clearPullMsgTime(vorbId);
  return login;
}

std::shared_ptr<platform::ui::Window> demoWindow() {
  auto window = platform::ui::Window::create();
  window->makeKeyAndVisible();
  window->setBackgroundColor(platform::ui::Color::rgb255(40, 44, 52));
  return window;
}

std::string messagePullPath(const standin::LocalServer& server) {
  const std::string url = VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kPullMsg).value_or("");
  const std::string base = server.baseUrl();
  return url.rfind(base, 0) == 0 ? url.substr(base.size()) : standin::SdkServer::actionPath("prd", "pullMsg");
}

std::optional<PulledPage> pullFirstPageNow() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  const double limit = state->requestTimeLimit();
  state->setRequestTimeLimit(0);
  std::optional<PulledPage> page;
  VmrMessageCenterManager::requestMessageList(true, [&](const std::optional<platform::Json>& list, int model, bool ok) {
    page = PulledPage{list, model, ok};
  });
  platform::RunLoop::main().runUntil([&] { return page.has_value(); }, 20);
  state->setRequestTimeLimit(limit);
  return page;
}

bool pullMessagesNow() {
  const auto page = pullFirstPageNow();
  return page && page->success;
}

}  // namespace app
