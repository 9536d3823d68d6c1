// The share panel and the picture crop on the main road: a plug-in page in
// the web container asks to share a web page (the panel with five targets,
// some disabled, then a copy of the link and the page's answer), then asks
// for a cropped picture from the library (the crop screen before and after
// a quarter turn, and the data URL the page receives).
#include <string>

#include "app/Demo.h"
#include "app/DemoPage.h"
#include "platform/device/ShareKits.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/panel/crop/VmrCropRectView.h"
#include "plugin-sdk/panel/crop/VmrCropView.h"
#include "plugin-sdk/panel/crop/VmrCropViewController.h"
#include "plugin-sdk/panel/share/VmrShareItemButton.h"
#include "plugin-sdk/panel/share/VmrSharePanelView.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/picture/VmrPictureFlow.h"
#include "standin/plugin-page/VmrContainerHarness.h"

namespace app {
namespace {

using platform::Json;
using standin::VmrContainerHarness;

// The chat app as installed on this demo phone (the other apps are not).
class DemoChatApp : public platform::kits::WXApi {
 public:
  bool isWXAppInstalled() override { return true; }
  bool sendReq(const platform::kits::WXSendMessageRequest&) override { return true; }
};

std::shared_ptr<VmrSharePanelView> shownPanel() {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window) return nullptr;
  for (const auto& view : window->subviews())
    if (auto panel = std::dynamic_pointer_cast<VmrSharePanelView>(view)) return panel;
  return nullptr;
}

// A photo of four coloured quarters with a darker band, so a turn shows.
std::shared_ptr<platform::ui::Image> demoPhoto(int width, int height) {
  platform::Data pixels(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2, bottom = y >= height / 2, band = y < height / 8;
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = band ? 40 : (right == bottom ? 220 : 40);
      p[1] = band ? 40 : (right ? 200 : 90);
      p[2] = band ? 40 : (bottom ? 230 : 60);
      p[3] = 255;
    }
  }
  return platform::ui::Image::create({static_cast<double>(width), static_cast<double>(height)}, 1,
                                     platform::ui::Image::Orientation::Up, std::move(pixels));
}

void showShare(VmrContainerHarness& page) {
  platform::kits::registerWXKit(std::make_shared<DemoChatApp>());
  auto info = VelmoraLib::share()->shareInfo();
  info->shareItem = {0, 1, 2, 4, 6};
  info->isHostHandleShare = false;
  page.clearRecorded();
  page.callnative("shareWebInformation",
                  Json::array({"ok", "fail",
                               {{"messageType", 4}, {"title", "家庭保障计划"}, {"url", "https://plugins.example.com/plan"},
                                {"content", "为家人配置的保障方案"}}}));
  pumpPage(0.4);
  auto panel = shownPanel();
  if (!panel) {
    say("share panel: NOT shown");
    return;
  }
  std::string states;
  for (int code : panel->shareItemArray()) {
    auto button = panel->shareButton(code);
    states += " " + VmrSharePanelView::getItemInfoWithItenEnum(code)[0] + (button->isEnabled() ? "" : "(disabled)");
  }
  say("share panel: " + std::to_string(panel->shareItemArray().size()) + " targets in two rows:" + states);
  const std::string screen = platform::ui::render::writeScreen("share-panel");
  panel->shareButton(VmrSharePanelView::kCopyLink)
      ->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  const Json answer = recordedAfter(page, 1);
  pumpPage(0.4);
  say("  copy link -> pasteboard: " + platform::ui::Pasteboard::generalPasteboard().string().value_or("(empty)"));
  say("  the page's answer: " + (answer.empty() ? std::string("none") : answer[0][2].dump()));
  say(std::string("  panel ") + (shownPanel() ? "still shown" : "slid away") + "; screen written: " + screen);
}

void showCrop(VmrContainerHarness& page) {
  page.clearRecorded();
  page.callnative("takeAndCropPicure",
                  Json::array({"ok", "fail",
                               {{"action", "1"}, {"utype", "1"}, {"ptype", "2"}, {"width", "400"}, {"height", "300"},
                                {"quality", "60"}, {"loadingText", "图片处理中"}}}));
  pumpPage(0.3);
  answerSheet(std::string(VmrPictureFlow::kLibraryTitle));
  pumpPage(0.6);
  auto flow = page.controller()->pictureFlow();
  if (!flow || !flow->imagePicker()) {
    say("crop screen: no picker");
    return;
  }
  flow->imagePicker()->choose(demoPhoto(1600, 1200));
  pumpPage(0.8);
  auto crop = std::dynamic_pointer_cast<VmrCropViewController>(flow->cropVC());
  if (!crop) {
    say("crop screen: NOT shown");
    return;
  }
  const auto frame = crop->cropView()->cropRectView()->frame();
  say("crop screen: the library's photo under the crop frame of a 400 x 300 request");
  detail("crop screen: a 400 x 300 request gives a " + platform::ui::toString(frame.size) + " frame");
  const std::string before = platform::ui::render::writeScreen("crop-screen");
  crop->rotate();
  pumpPage(0.3);
  const std::string after = platform::ui::render::writeScreen("crop-screen-turned");
  crop->confirmButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  const Json calls = recordedAfter(page, 1);
  if (calls.empty()) {
    say("  the page got no picture");
    return;
  }
  const Json answer = Json::parse(calls[0][2].get<std::string>(), nullptr, false);
  const std::string url = answer.is_object() ? answer.value("imgBase64", "") : "";
  say("  the page's picture: data URL " + url.substr(0, url.find(',') + 1) + "... " + std::to_string(url.size()) +
      " characters, imgUrl \"" + (answer.is_object() ? answer.value("imgUrl", "?") : "?") + "\"");
  say("  crop screens written: " + before + ", " + after);
}

}  // namespace

void showShareAndCrop(standin::LocalServer& server) {
  platform::ui::render::installGraphics();
  VmrContainerHarness page(server);
  page.item()->pluginUid = "demo-share-crop";
  page.setBody("<h1>移动展业</h1><p>分享与截图</p>");
  const bool shown = page.open();
  say(std::string("share and crop on a plug-in page: page ") + (shown ? "shown" : "NOT shown"));
  if (!shown) return;
  showShare(page);
  showCrop(page);
  if (page.controller()) page.controller()->navigateCloseAction();
  pumpPage(0.5);
}

}  // namespace app
