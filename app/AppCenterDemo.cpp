// The app download center on the main road: seven partner apps refreshed
// from the plug-in center's stand-in (pictures from the tile-picture
// stand-in), two of them installed on the device, laid out as cards on the
// left screen; a tap pops up a download button, and new messages put the
// centre under its cover. The installed split is printed and the screens
// are written as PNG files.
#include <string>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterView.h"
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterViewManager.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListDatabaseServer.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListManager.h"
#include "standin/servers/PluginCenterServer.h"
#include "standin/servers/SdkServer.h"
#include "standin/servers/tiles/TileImageServer.h"

namespace app {
namespace {

using platform::Json;
using namespace platform::ui;

void pump(double seconds) { platform::RunLoop::main().runUntil([] { return false; }, seconds); }


std::string names(const VmrDownloadCenterViewManager::ItemList& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + item->appName;
  return text.empty() ? "none" : text;
}

}  // namespace

void showAppCenter(standin::LocalServer& server) {
  standin::SdkServer sdk(server);
  standin::PluginCenterServer center(sdk);
  standin::TileImageServer pictures(server);
  struct App {
    const char* id;
    const char* name;
    const char* description;
    const char* colour;
  } apps[] = {{"A_LIFE", "寿险助手", "保单查询、续期提醒与客户服务，一站完成。", "52,120,246"},
              {"A_CAR", "车险通", "报价、投保与理赔进度随时查看。", "230,92,70"},
              {"A_HEALTH", "健康管家", "体检预约与健康档案。", "40,167,120"},
              {"A_TRAIN", "培训课堂", "新人课程、产品知识与考试，随时随地学习成长。", "245,166,35"},
              {"A_NEWS", "资讯", "行业动态。", "142,68,173"},
              {"A_PLAN", "计划书", "为客户快速制作保障计划书并分享。", "26,188,156"},
              {"A_TEAM", "团队管理", "团队业绩、活动量与增员进度。", "90,100,120"}};
  Json list = Json::array();
  for (const auto& a : apps) {
    const std::string id = a.id;
    list.push_back({{"appId", id},
                    {"appName", a.name},
                    {"description", a.description},
                    {"bgColor", a.colour},
                    {"appSize", "18.6M"},
                    {"iosPkg", "agent" + platform::text::toLowerAscii(id.substr(2))},
                    {"iosUrl", "https://store.example/app/" + id},
                    {"picSrc", pictures.tileUrl("logo-" + id, "png")},
                    {"bgImgs", Json::array({{{"imgId", "1"}, {"imgUrl", pictures.tileUrl("card-" + id, "png")}}})}});
  }
  center.setAppList(list, "apps-1");
  platform::UserDefaults::standard()->removeObjectForKey(VmrAppListDatabaseServer::kRequestDateKey);
  std::make_shared<VmrAppListManager>()->loadData();
  settleSdk();

  // Two of the apps are on the device.
  auto& application = Application::shared();
  application.addInstalledURLScheme("agentlife");
  application.addInstalledURLScheme("agenttrain");
  const bool renewed = VmrDownloadCenterViewManager().isAppListRenew();
  say("app center: installed " + names(VmrDownloadCenterViewManager::installedAppList()) + "; not installed " +
      names(VmrDownloadCenterViewManager::unInstalledAppList()) + (renewed ? " (the split changed)" : ""));

  // The panel's own left screen: its app centre under the personal-centre header.
  auto info = std::make_shared<VmrViewInfo>();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setViewInfo(info);
  auto window = demoWindow();
  auto main = VmrMainScrollView::initWithFrame(window->bounds());
  window->addSubview(main);
  auto left = main->leftView();
  auto centreView = left->downloadCenterView();
  main->setContentOffset(Point{0, 0});
  state->setMsgCount(0);
  left->leftViewEnterAnimation();  // no new message: the centre laid out at its resting place
  platform::NotificationCenter::defaultCenter().post(VmrAppListManager::kGetAppListNotification);
  platform::NotificationCenter::defaultCenter().post(VmrAppView::kDownloadImageSourceNotification);
  pump(1.5);
  int flipped = 0;
  for (const auto& card : centreView->appViewArray()) flipped += card->hadFlipped() ? 1 : 0;
  say("app center: " + std::to_string(centreView->appViewArray().size()) + " cards, " + std::to_string(flipped) +
      " on their installed face");
  detail("app center: layout height " + std::to_string(static_cast<int>(centreView->downloadCenterHeight())));
  std::string screens = render::writeScreen("app-center");

  centreView->appViewArray()[1]->clickAppView();
  pump(0.5);
  screens += ", " + render::writeScreen("app-center-download-button");

  // A new message while the left screen shows: the centre slides under its cover.
  centreView->onRecvNewMsg(true);
  pump(1);
  screens += ", " + render::writeScreen("app-center-under-cover");
  say("app center: under the cover " + std::string(centreView->isUnderCover() ? "yes" : "no") + "; screens " +
      screens);
  window->setHidden(true);
}

}  // namespace app
