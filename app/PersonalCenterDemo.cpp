// The personal-centre header after a login: four personal-centre plug-ins
// from the catalogue, the login prompt, the encrypted user-info request
// (action 7) answered by the stand-in with the development keys, and the
// header with the user's portrait and name, written as PNG screens.
#include <cstdio>
#include <string>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/graphics/ImageCodec.h"
#include "platform/ui/graphics/ImageData.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterInformationView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterLoginView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterPluginView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterUserInfoView.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterGetRUQUserInfo.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"
#include "standin/servers/PanelUserInfoServer.h"
#include "standin/servers/SdkServer.h"

namespace app {
namespace {

using platform::Json;
using platform::ui::Rect;

// A square picture: a disc of `disc` on `ground`.
std::string discPng(int side, platform::ui::Pixel ground, platform::ui::Pixel disc) {
  auto data = platform::ui::ImageData::create(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double dx = x + 0.5 - side / 2.0, dy = y + 0.5 - side / 2.0;
      data->setPixel(x, y, dx * dx + dy * dy < side * side / 9.0 ? disc : ground);
    }
  const platform::Data bytes = platform::ui::ImageCodec::encodePng(*data);
  return std::string(bytes.begin(), bytes.end());
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string rectText(const Rect& r) {
  return "(" + number(r.origin.x) + ", " + number(r.origin.y) + ", " + number(r.width()) + ", " + number(r.height()) +
         ")";
}

}  // namespace

void showPersonalCenter(standin::LocalServer& server) {
  standin::SdkServer sdk(server);
  keepRequestConfiguration(sdk);
  auto env = VmrEnvTools::sharedVmrEnvTools();
  env->setVelmoraEnv(0);
  standin::PanelUserInfoServer userInfo(
      sdk, standin::PanelUserInfoServer::developmentKeys(VMR_SDK_SERVER_KEYS_DIR, "prd"),
      VmrSettings::current().aesIV);

  server.route("/personal/portrait.png",
               standin::Reply::bytes(discPng(96, {250, 214, 165, 255}, {120, 72, 40, 255}), "image/png"));
  const platform::ui::Pixel icons[] = {{255, 196, 0, 255}, {0, 200, 160, 255}, {255, 110, 110, 255}};
  Json items = Json::array();
  const char* titles[] = {"个人信息", "我的资产", "我的积分", "消息中心"};
  for (int i = 0; i < 4; ++i) {
    const std::string id = "PC_" + std::to_string(i + 1);
    Json item = {{"pluginUid", id},         {"title", titles[i]}, {"url", sdk.environmentBase("prd") + "/pc/" + id},
                 {"displayScenarios", "P"}, {"isHide", "N"},      {"needLogin", i == 0 ? "Y" : "N"}};
    if (i > 0) {
      const std::string path = "/personal/icon" + std::to_string(i) + ".png";
      server.route(path, standin::Reply::bytes(discPng(48, {0, 0, 0, 0}, icons[i - 1]), "image/png"));
      item["iconImg"] = server.url(path);
    }
    items.push_back(item);
  }
  auto store = VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer();
  store->createTable();
  store->replaceWithItems(items);

  // A sample agent logs in; the values are never printed.
  VmrGlobalVar::sharedVmrGlobalVar()->setIsRUQUser(false);
  auto lib = VelmoraLib::share();
  lib->loginInfo()->ssoTicket = "TGT-demo-personal";
  lib->loginInfo()->sessionSecret = "demo-personal-secret";
  userInfo.addAgent({"TGT-demo-personal",
                     "demo-personal-secret",
                     {{"name", "张三丰"},
                      {"headurl", server.url("/personal/portrait.png")},
                      {"accessTicket", "AT-demo"},
                      {"isRUQUser", "Y"}}});

  auto strip = platform::ui::View::initWithFrame(Rect(0, 0, 330, 88));
  strip->setBackgroundColor(platform::ui::Color::rgb255(27, 121, 218));
  auto header = VmrMsgCenterInformationView::initWithFrame(strip->bounds());
  strip->addSubview(header);
  auto& loop = platform::RunLoop::main();
  loop.runUntil(
      [&] { return header->fourthView()->headerView()->image() && header->loginView()->headerView()->image(); }, 15);
  loop.runUntil([] { return false; }, 0.5);  // the icons' downloads
  const std::string folder = platform::ui::render::screensFolder();
  platform::ui::render::writePNG(strip, folder + "/personal-header-login.png", 2);

  VmrPersonalCenterGetRUQUserInfo::registerRequester();
  VmrPanelSeam::shared()->requestUserInfo();
  loop.runUntil([&] { return header->userInfoView()->superview() != nullptr; }, 15);
  loop.runUntil(
      [&] {
        auto image = header->userInfoView()->headerView()->image();
        return image && image->size().width == 96;
      },
      15);
  platform::ui::render::writePNG(strip, folder + "/personal-header-user.png", 2);

  const auto& frames = header->frames();
  say("personal centre: " + std::to_string(header->personalCenterConfigArr().size()) + " items in the header");
  detail("personal centre: layout of four: login " + rectText(frames.loginViewThreeEntryFrame) + ", user info " +
      rectText(header->userInfoView()->frame()) + ", entries " + rectText(header->secondView()->frame()) + " " +
      rectText(header->thirdView()->frame()) + " " + rectText(header->fourthView()->frame()) + ", badge at (" +
      number(header->msgRedPoint().x) + ", " + number(header->msgRedPoint().y) + ")");
  say(std::string("personal centre: server outcomes ") +
      (userInfo.outcomes().empty() ? "none" : userInfo.outcomes()[0]) + ", isRUQUser " +
      (VmrGlobalVar::sharedVmrGlobalVar()->isRUQUser() ? "YES" : "NO") + ", the name shows \"" +
      header->userInfoView()->nameLabel()->text() + "\"; screens " + folder + "/personal-header-login.png, " + folder +
      "/personal-header-user.png");
  VmrPanelSeam::setUserInfoRequester(nullptr);
}

}  // namespace app
