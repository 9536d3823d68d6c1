// The device, page-control and picture commands on the main road: a plug-in
// page in the web container asks for the device information, the device
// identifier (from the stand-in service, then from the keychain), its
// position, moves the close button and asks for a picture from the library.
#include <string>

#include "app/Demo.h"
#include "app/DemoPage.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaHardware.h"
#include "platform/ui/Alert.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/web-container/commands/device/SSJQManager.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/picture/VmrPictureFlow.h"
#include "standin/servers/DeviceIdServer.h"
#include "standin/plugin-page/VmrContainerHarness.h"

namespace app {
namespace {

using platform::Json;
using standin::VmrContainerHarness;

std::string masked(const std::string& text) { return platform::log::maskIdentifier(text); }

// One line per recorded call: the function and the answer, with every
// identifier of an object answer masked and long texts cut.
void sayAnswer(const std::string& command, const Json& call) {
  std::string value = call[2].is_string() ? call[2].get<std::string>() : call[2].dump();
  Json object = Json::parse(value, nullptr, false);
  if (object.is_object()) {
    for (auto& [key, field] : object.items()) {
      if (!field.is_string()) continue;
      const std::string text = field.get<std::string>();
      if (key.find("Id") != std::string::npos || key.find("id") != std::string::npos || key == "IMEI")
        field = masked(text);
      else if (text.size() > 48)
        field = text.substr(0, 32) + "... (" + std::to_string(text.size()) + " characters)";
    }
    value = object.dump();
  }
  say("  " + command + " -> " + call[0].get<std::string>() + ": " + value);
}

}  // namespace

void showDevicePageCommands(standin::LocalServer& server) {
  standin::DeviceIdServer ids(server, "/aimei");
  SSJQManager::setEndpoints({ids.endpoint(), ids.endpoint()});
  platform::Keychain::deleteItem(SSJQManager::kKeychainIdentifier, SSJQManager::kKeychainIdentifier);
  platform::device::Location fix;
  fix.coordinate = {31.230416, 121.473701};
  fix.horizontalAccuracy = 8;
  platform::device::LocationManager::setFix(fix, 0.2);

  VmrContainerHarness page(server);
  page.item()->pluginUid = "demo-device";
  page.setBody("<h1>移动展业</h1><p>设备与拍照</p>");
  const bool shown = page.open();
  say(std::string("page commands on a plug-in page: page ") + (shown ? "shown" : "NOT shown"));
  if (!shown) return;

  struct Step {
    const char* command;
    Json arguments;
  } steps[] = {
      {"sendMessage", Json::array({"ok", "fail", Json::array({"getDeviceInfo"})})},
      {"getDeviceId", Json::array({"ok", "fail"})},
      {"getDeviceId", Json::array({"ok", "fail"})},
      {"getCurrentPosition", Json::array({"ok", "fail"})},
      {"setWebCloseButton", Json::array({"ok", "fail", {{"canMove", "Y"}, {"direction", "left"}, {"position", "20"}}})},
  };
  for (const auto& step : steps) {
    page.clearRecorded();
    page.callnative(step.command, step.arguments);
    const Json calls = recordedAfter(page, 1);
    if (calls.empty()) say(std::string("  ") + step.command + " -> no answer");
    for (const auto& call : calls) sayAnswer(step.command, call);
  }
  say("  device-id service requests: " + std::to_string(ids.requestCount()) + " (the second answer came from the keychain)");
  pumpPage(0.5);
  const std::string buttonScreen = platform::ui::render::writeScreen("page-close-button-moved");

  // A picture from the library, handed back whole.
  page.clearRecorded();
  page.callnative("takeAndCropPicure", Json::array({"ok", "fail", {{"action", "2"}, {"utype", "1"}, {"width", "200"},
                                                                    {"height", "200"}, {"quality", "80"}}}));
  pumpPage(0.3);
  const std::string sheetScreen = platform::ui::render::writeScreen("page-picture-action-sheet");
  answerSheet(std::string(VmrPictureFlow::kLibraryTitle));
  pumpPage(0.5);
  auto flow = page.controller()->pictureFlow();
  if (flow && flow->imagePicker()) {
    flow->imagePicker()->choose(
        platform::ui::render::imageFor(*platform::media::MediaHardware::plainFrame(320, 240, 0.4)));
  }
  const Json picture = recordedAfter(page, 1);
  for (const auto& call : picture) sayAnswer("takeAndCropPicure", call);
  if (picture.empty()) say("  takeAndCropPicure -> no answer");
  say("page command screens written: " + buttonScreen + ", " + sheetScreen);

  if (page.controller()) page.controller()->navigateCloseAction();
  pumpPage(0.5);
}

}  // namespace app
