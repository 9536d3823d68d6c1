#pragma once
// A fixture for opening plug-in pages through the plug-in center's real
// opener: a shown window whose root controller is the host the pages open
// over, pages made as plain controllers (their plug-in ids recorded in
// `made`), and a business delegate that counts the logins asked for. A test
// that needs more of the sandbox before the opener is set up overrides
// prepare().
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"
#include "testing/support/PlatformTest.h"

namespace vmr::testing {

class VmrOpeningTest : public platform::testing::PlatformTest {
 protected:
  class LoginHost : public OnVelmoraBusinessDelegate {
   public:
    void onBackToLogin() override { ++logins; }
    bool respondsToOnBackToLogin() const override { return true; }
    int logins = 0;
  };

  void SetUp() override {
    PlatformTest::SetUp();
    prepare();
    VmrPluginCenter::install();
    window = platform::ui::Window::create();
    host = std::make_shared<platform::ui::ViewController>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    VmrGlobalVar::sharedVmrGlobalVar()->setSuperController(host);
    VmrOpenPluginViewTool::setPluginControllerMaker([this](const VmrOpenPluginViewTool::Item& item) {
      made.push_back(item->pluginUid);
      return std::make_shared<platform::ui::ViewController>();
    });
    login = std::make_shared<LoginHost>();
    VelmoraLib::share()->setDelegate(login);
  }
  void TearDown() override {
    VmrOpenPluginViewTool::setPluginControllerMaker(nullptr);
    PlatformTest::TearDown();
  }
  // Runs in the fresh sandbox before the opener is set up.
  virtual void prepare() {}

  std::shared_ptr<platform::ui::Window> window;
  std::shared_ptr<platform::ui::ViewController> host;
  std::shared_ptr<LoginHost> login;
  std::vector<std::string> made;
};

}  // namespace vmr::testing
