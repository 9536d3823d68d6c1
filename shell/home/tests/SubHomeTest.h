#pragma once
// The fixture of the second-level menu's tests: a 320 x 568 screen, the
// graphics layer, a main bundle with the shell's pictures and a menu of the
// test's own (or the shipped one), the recording home page registered and
// shown in the key window, and a page opened on it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "shell/home/SubHomeMenuConstants.h"
#include "shell/home/SubHomeViewController.h"
#include "shell/home/testing/RecordingHomePage.h"
#include "shell/home/testing/ShellResources.h"
#include "testing/support/PlatformTest.h"

namespace shelltest {

class SubHomeTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::RunLoop::main().setManualClock(true);
    useScreen(320, 568);
    platform::ui::render::installGraphics();
    bundle_ = sandboxRoot() + "/Agent.app";
    ASSERT_TRUE(installShellResources(bundle_));
    home = RecordingHomePage::create();
    window = platform::ui::Window::create();
    window->setRootViewController(home->navigation);
    window->makeKeyAndVisible();
    platform::RunLoop::main().runUntilIdle();
  }

  // Replaces the bundle's menu with `root` (a dictionary of groups).
  void writeMenu(const platform::Json& root) {
    ASSERT_TRUE(platform::plist::writeFile(menuPath(), root));
  }
  std::string menuPath() const { return bundle_ + "/" + subhome::kMenuFileName + "." + subhome::kMenuFileType; }

  // An item of the menu's form.
  static platform::Json item(const std::string& code, const std::string& hint, const std::string& router = "",
                             const std::string& show = "1") {
    return platform::Json{{subhome::kShowKey, show},         {subhome::kMenuCodeKey, code},
                          {subhome::kMenuHintKey, hint},     {subhome::kRouterKey, router},
                          {subhome::kTestRouterKey, ""},     {subhome::kMenuImageKey, "sub_icon_clients"},
                          {subhome::kMenuSelImageKey, "sub_icon_clients_sel"}};
  }

  // A page of the group, its view loaded inside the home page's view (as the home page shows it).
  std::shared_ptr<SubHomeViewController> open(std::int32_t group) {
    auto page = SubHomeViewController::create();
    page->setCurrentSelectIcon(group);
    page->setDelegateController(home);
    home->controller->view()->addSubview(page->view());
    return page;
  }

  // The icon tagged so in the page's grid.
  static std::shared_ptr<UIImageView_Extend> icon(SubHomeViewController& page, long tag) {
    return std::dynamic_pointer_cast<UIImageView_Extend>(page.scrollView()->viewWithTag(tag));
  }
  static std::vector<std::shared_ptr<UIImageView_Extend>> icons(SubHomeViewController& page) {
    std::vector<std::shared_ptr<UIImageView_Extend>> out;
    for (const auto& v : page.scrollView()->subviews())
      if (auto i = std::dynamic_pointer_cast<UIImageView_Extend>(v)) out.push_back(i);
    return out;
  }

  static std::shared_ptr<platform::ui::ShownAlert> topAlert() {
    return platform::ui::AlertRegistry::shared().topAlert();
  }


 public:
  std::shared_ptr<RecordingHomePage> home;
  std::shared_ptr<platform::ui::Window> window;

 private:
  std::string bundle_;
};

}  // namespace shelltest
