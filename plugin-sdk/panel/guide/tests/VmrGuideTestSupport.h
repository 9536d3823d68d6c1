#pragma once
// A fixture of the guide tests: the panel's layout fixture (414-point phone,
// the plug-in center's stand-in) with a logged-in agent (client C-1) whose
// unread messages come from the message center's stand-in, and helpers for
// the user defaults' relaunch and the guides' statuses.
#include <optional>
#include <string>
#include <vector>

#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/plugin-center/layouts/tests/VmrLayoutTestSupport.h"
#include "plugin-sdk/panel/testing/VmrUnreadMessages.h"

class VmrGuideTest : public VmrLayoutTest {
 protected:
  using G = VmrGuideAnimationServer;

  void SetUp() override {
    VmrLayoutTest::SetUp();
    platform::ui::render::installGraphics();  // the bundle's pictures decode
    ASSERT_TRUE(vmr::testing::logInMessageAgent());
  }
  // Pulls `count` unread messages from the stand-in.
  void pull(int count) {
    ASSERT_TRUE(vmr::testing::pullUnreadMessages(*server, vmr::testing::plainUnreadMessages(count)).has_value());
  }
  // What a new start of the application reads: the stored defaults only.
  static void relaunchDefaults() {
    auto defaults = platform::UserDefaults::standard();
    defaults->synchronize();
    defaults->reloadFromDisk();
  }
  static std::vector<int> due() { return G::getCenterPageyGuideAnimationTypes().value_or(std::vector<int>{}); }
  static bool shown(const char* key) { return G::queryGuideAnimationBroadcastStatusForKey(key); }
  static void run(double seconds) { platform::RunLoop::main().advance(seconds); }
  static void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }
  static platform::ui::Application& app() { return platform::ui::Application::shared(); }
};
