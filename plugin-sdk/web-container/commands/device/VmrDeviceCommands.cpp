#include "plugin-sdk/web-container/commands/device/VmrDeviceCommands.h"

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/commands/device/KVInterface_GPS.h"
#include "plugin-sdk/web-container/commands/device/KVInterface_GetDeviceId.h"

namespace {

// Whether action 0 has remembered a brightness since the start (a float of
// 0 in VmrGlobalVar cannot tell "nothing" from "dark").
bool& remembered() {
  static bool* flag = [] {
    auto* made = new bool(false);
    platform::ProcessServices::add([made] { *made = false; });
    return made;
  }();
  return *flag;
}

void setScreenBrightness(const VmrPageCall& call) {
  if (!call.checkLength(2) || !call.objectParameters()) return;
  const platform::Json* action = call.parameter("action");
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  auto& screen = platform::ui::Screen::mainScreen();
  if ((action ? platform::value::intValue(*action) : 0) == 0) {
    state->setScreenBrightValue(static_cast<float>(screen.brightness()));
    remembered() = true;
    screen.setBrightness(1.0);
  } else if (remembered()) {
    screen.setBrightness(state->screenBrightValue());
  }
  call.succeed(VmrDeviceCommands::kBrightnessSuccess);
}

}  // namespace

void VmrDeviceCommands::addCommands() {
  VmrPageCommand::addCommand("getCurrentPosition", [](const VmrPageCall& call) {
    KVInterface_GPS::sharedKVInterface_GPS()->getCurrentPosition(call);
  });
  VmrPageCommand::addCommand("getDeviceId", [](const VmrPageCall& call) {
    KVInterface_GetDeviceId::sharedKVInterface_GetDeviceId()->getDeviceId(call);
  });
  VmrPageCommand::addCommand("setScreenBrightness", setScreenBrightness);
}

bool VmrDeviceCommands::hasRememberedBrightness() { return remembered(); }
