// The plug-in center's tiles on the main road: the catalogue refreshed with
// sixteen plug-ins (circular, rounded and double tiles, pictures from the
// tile-picture stand-in, a red point, an icon), shown as the cover flow and as
// the cover wall, the sub-plug-in menu, a fold, the message-centre fold and a
// layout switch, written as PNG screens.
#include <string>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverFlowView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallView.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuView.h"
#include "standin/servers/PluginCenterServer.h"
#include "standin/servers/SdkServer.h"
#include "standin/servers/tiles/TileImageServer.h"

namespace app {
namespace {

using platform::Json;

void pump(double seconds) { platform::RunLoop::main().runUntil([] { return false; }, seconds); }


Json tile(const std::string& id, const std::string& title, const std::string& colour, Json fields = Json::object()) {
  Json object = {{"pluginUid", id}, {"title", title}, {"iconColor", colour}, {"titleColor", "255,255,255"}};
  for (auto it = fields.begin(); it != fields.end(); ++it) object[it.key()] = it.value();
  return object;
}

std::string names(const VmrPluginListView::Tiles& tiles) {
  std::string text;
  for (const auto& view : tiles) text += (text.empty() ? "" : " ") + view->pluginListItem()->title;
  return text;
}

}  // namespace

void showPluginTiles(standin::LocalServer& server) {
  standin::SdkServer sdk(server);
  standin::PluginCenterServer center(sdk);
  standin::TileImageServer pictures(server);
  const std::string colours[] = {"52,120,246", "230,92,70", "40,167,120", "245,166,35", "142,68,173", "26,188,156"};
  Json list = Json::array({
      tile("T_POLICY", "保单服务", colours[0], {{"colSpan", "2"}, {"shape", "RoundedCorner"},
                                              {"bgImgs", Json::array({pictures.tileUrl("policy", "png")})}}),
      tile("T_CLAIM", "理赔", colours[1], {{"shape", "Circular"}, {"hasMessage", "Y"}}),
      tile("T_TOOLS", "展业工具", colours[2],
           {{"pluginSet", Json::array({tile("T_TOOLS_1", "保费试算", colours[2], {{"alias", "保费试算"}}),
                                       tile("T_TOOLS_2", "电子名片", colours[2], {{"alias", "电子名片"}}),
                                       tile("T_TOOLS_3", "产品对比工具", colours[2], {{"alias", "产品对比工具箱"}})})}}),
      tile("T_CUSTOMER", "客户", colours[3], {{"iconImg", pictures.tileUrl("icon", "png")},
                                             {"bgImgs", Json::array({pictures.tileUrl("customer", "png")})}}),
  });
  const char* more[] = {"培训", "活动", "计划书", "续保", "报表", "公告", "签名", "车险", "健康", "养老", "团险", "财富"};
  for (int i = 0; i < 12; ++i)
    list.push_back(tile("T_" + std::to_string(i), more[i], colours[i % 6], {{"shape", i % 3 == 0 ? "Circular" : ""}}));
  loadTileCatalogue(center, list, "tiles-1");
  auto defaults = platform::UserDefaults::standard();
  VmrGlobalVar::sharedVmrGlobalVar()->setPluginBizDataDic(
      {{"T_CLAIM", {{"resultCode", "0"}, {"pluginUid", "T_CLAIM"}, {"bizData", {{"disTitle", "理赔"}, {"disMsgCount", "3"}}}}}});

  auto info = std::make_shared<VmrViewInfo>();
  VmrGlobalVar::sharedVmrGlobalVar()->setViewInfo(info);
  auto window = demoWindow();
  auto root = platform::ui::View::initWithFrame(window->bounds());
  window->addSubview(root);
  auto main = VmrMainScrollView::initWithFrame(window->bounds());
  root->addSubview(main);
  auto tiles = main->pluginListView();
  tiles->updatePluginViews();
  platform::NotificationCenter::defaultCenter().post(VmrPluginView::kDownloadImageSourceNotification);
  pump(1.5);
  say("tiles: " + std::to_string(tiles->allCoverViewsArray().size()) + " tiles; the first screen: " +
      names(tiles->middleCoverViewsArray()) + "; the right page: " + names(tiles->rightCoverViewsArray()));
  std::string screens = platform::ui::render::writeScreen("tiles-cover-flow");

  auto holder = tiles->coverFlowView()->coverBgViewsArray()[2];
  std::static_pointer_cast<VmrPluginView>(holder->subviews()[0])->clickPluginView();
  pump(0.7);
  screens += ", " + platform::ui::render::writeScreen("tiles-menu");
  VmrSubMenuView::menuViewExitAndDestory(false);

  // A fling folds the strip; the screen is taken while the tiles turn.
  auto flow = tiles->coverFlowView();
  flow->mainScrollView()->setContentOffset(platform::ui::Point{300, 0});
  flow->mainScrollView()->setContentOffset(platform::ui::Point{320, 0});
  platform::ui::Point target{700, 0};
  flow->scrollViewWillEndDragging(platform::ui::Point{3, 0}, target);
  pump(0.12);
  screens += ", " + platform::ui::render::writeScreen("tiles-fold");
  pump(1.5);
  flow->mainScrollView()->setContentOffset(platform::ui::Point{0, 0});

  // The left screen half in: the message-centre fold at half the page width.
  const double page = VmrScreenAdaptation::panelWidth();
  flow->startFoldAnimationForMsgCenter();
  main->setContentOffset(platform::ui::Point{page / 2, 0});
  screens += ", " + platform::ui::render::writeScreen("tiles-message-fold");
  main->setContentOffset(platform::ui::Point{page, 0});

  // The switch to the wall, mid-turn, then both of its pages.
  tiles->doExchageStyle();
  pump(0.1);
  screens += ", " + platform::ui::render::writeScreen("tiles-switch");
  pump(1);
  screens += ", " + platform::ui::render::writeScreen("tiles-cover-wall-right");
  tiles->coverWallView()->mainScrollView()->setContentOffset(platform::ui::Point{0, 0});
  screens += ", " + platform::ui::render::writeScreen("tiles-cover-wall-left");
  say("tiles: stored style " + defaults->stringForKey(VmrPluginListView::kCoverStyleKey).value_or("none") +
      "; screens " + screens);
  window->setHidden(true);
}

}  // namespace app
