// The panel's root on the main road: twenty plug-ins from the plug-in
// center's stand-in and ten unread messages from the message center's, the
// tile page with the left tail, the red point after its bounce, a drag
// halfway to the left screen and the bar of the collapsed panel, written as
// PNG screens; the panel width, the offsets, the pass-through answers for
// sample points, the tiles' exposure reports and the unread count printed.
#include <optional>
#include <string>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/message-center/views/VmrMessageRedPointView.h"
#include "plugin-sdk/panel/breathe/VmrBreatheView.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/panel/main/VmrAnimationManager.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterInformationView.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "standin/servers/MessageCenterServer.h"
#include "standin/servers/PluginCenterServer.h"
#include "standin/servers/SdkServer.h"

namespace app {
namespace {

using platform::Json;
namespace ui = platform::ui;
using M = VmrMessageCenterManager;

void pump(double seconds) { platform::RunLoop::main().runUntil([] { return false; }, seconds); }


std::string number(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The answers for sample points: "keeps" or "passes".
std::string passThrough(VmrMainScrollView& main, std::initializer_list<ui::Point> points) {
  std::string text;
  for (const auto& p : points)
    text += (text.empty() ? "" : ", ") + std::string("(") + number(p.x) + ", " + number(p.y) + ") " +
            (main.shouldLoseClickAtPointInside(p) ? "keeps" : "passes");
  return text;
}

int events(const std::string& label) {
  int n = 0;
  for (const auto& event : platform::AnalyticsClient::shared().events()) n += event.label && *event.label == label;
  return n;
}

}  // namespace

void showPanelRoot(standin::LocalServer& server) {
  standin::SdkServer sdk(server);
  keepRequestConfiguration(sdk);
  standin::PluginCenterServer center(sdk);
  const char* titles[] = {"保单服务", "理赔", "展业工具", "客户", "培训", "活动", "计划书", "续保", "报表", "公告",
                          "签名",     "车险", "健康",     "养老", "团险", "财富", "回访",   "学习", "考勤", "设置"};
  Json list = Json::array();
  for (int i = 0; i < 20; ++i)
    list.push_back({{"pluginUid", "P_" + std::to_string(i)}, {"title", titles[i]},
                    {"iconColor", i % 2 ? "230,92,70" : "52,120,246"}, {"titleColor", "255,255,255"},
                    {"shape", i % 3 == 1 ? "Circular" : ""}});
  // The personal centre's entry at the left screen's foot, which the red point flies to.
  list.push_back({{"pluginUid", "PC_PANEL"}, {"title", "个人信息"}, {"displayScenarios", "P"}, {"isHide", "N"},
                  {"needLogin", "Y"}});
  loadTileCatalogue(center, list, "panel-1");

  standin::MessageCenterServer messages(server, messagePullPath(server));
  messages.setPageSizes(50, 50);
  messages.addUser("panel-ticket", {.clientNo = "C20260117"});
  for (int i = 0; i < 10; ++i)
    messages.addPrivate("panel-ticket", {{"pullMessageId", "panel-" + std::to_string(i + 1)},
                                         {"msgTime", "202601151" + std::to_string(i) + "0000"},
                                         {"appId", "agent-app-mc"}, {"msgContent", "保单提醒 " + std::to_string(i + 1)}});
  startMessageCenter();
  signInSampleAgent("panel-ticket", "VORB-PANEL-1");
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setIsOpenMsgCenter("Y");
  for (const char* key : {VmrGuideAnimationServer::kRightKey, VmrGuideAnimationServer::kTipsNewMessageKey,
                          VmrGuideAnimationServer::kLeftKey})
    VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(true, key);

  // The panel as the SDK's root view holds it, at the bottom of the host page.
  state->setViewInfo(std::make_shared<VmrViewInfo>());
  auto window = demoWindow();
  auto main = VmrMainScrollView::initWithFrame(window->bounds());
  window->addSubview(main);
  main->pluginListView()->updatePluginViews();
  pump(1.0);
  const double w = VmrScreenAdaptation::panelWidth();
  const double h = main->frame().height();
  auto manager = VmrAnimationManager::sharedVmrAnimationManager();
  say("panel root: the tile page with " + std::to_string(main->pluginListView()->allCoverViewsArray().size()) +
      " tiles, the left screen's tail " + (manager->leftViewTail() ? "out" : "missing") + "; " +
      ui::render::writeScreen("panel-tiles-tail"));
  detail("panel root: W " + number(w) + ", offset " + number(main->contentOffset().x) + "; touches " +
         passThrough(*main, {{w + 20, 100}, {w + 20, h - 20}}));

  // Ten unread messages: the red point with its bounce.
  pullMessagesNow();
  platform::NotificationCenter::defaultCenter().post(VmrAnimationManager::kRenewMessageListNotification);
  pump(1.0);
  say("panel root: " + std::to_string(M::getAllLeftViewUnreadAndUndisplayMessageListsCount()) +
      " unread, red point \"" + (manager->redPointView() ? manager->redPointView()->numLabel()->text() : "none") +
      "\" on the tail; " + ui::render::writeScreen("panel-red-point"));
  detail("panel root: tiles moved to x " + number(main->pluginListView()->frame().x()));

  // Halfway to the left screen: the fold, and the red point, which has flown
  // to the personal-centre header's badge point (it gets there one tile
  // length into the drag).
  main->setContentOffset(ui::Point{w / 2, 0});
  pump(0.2);
  std::string flight = "no red point";
  std::string arrived = "no red point";
  if (auto header = main->leftView()->msgCenterInfoView(); header && manager->redPointView()) {
    const ui::Point badge = header->convertPointToView(header->msgRedPoint(), main.get());
    const ui::Point at = manager->redPointView()->center();
    flight = "red point at (" + number(at.x) + ", " + number(at.y) + "), the header's badge at (" + number(badge.x) +
             ", " + number(badge.y) + ")";
    arrived = std::string("the red point ") + (at == badge ? "on" : "NOT on") + " the header's badge";
  }
  say("panel root: dragged halfway to the left screen, left screen shown " + std::string(main->isShowLeftView() ? "yes" : "no") +
      ", " + arrived + "; " + ui::render::writeScreen("panel-drag-half"));
  detail("panel root: dragged to offset " + number(main->contentOffset().x) + ", " + flight);
  main->setContentOffset(ui::Point{w, 0});
  pump(0.2);

  // Collapsed to the breathe bar.
  main->animationUp();
  pump(1.0);
  say(std::string("panel root: collapsed to the breathe bar ") + (main->isAnimationUp() ? "yes" : "no") + "; " +
      ui::render::writeScreen("panel-collapsed"));
  detail("panel root: bar at y " + number(main->breathView()->frame().y()) + ", touches " +
         passThrough(*main, {{w + 20, h - 15}, {w + 20, 100}}));
  main->animationDown();
  pump(1.0);
  say("panel root: expanded again; exposure reports " + std::to_string(events("插件曝光")) + ", unread-count events " +
      std::to_string(events("消息提醒")));
  detail("panel root: tiles back at y " + number(main->pluginListView()->frame().y()));
  window->setHidden(true);
}

}  // namespace app
