#pragma once
// The fixture of the share module's tests: the platform fixture, the
// graphics layer, a main bundle with the module's resources, and a key window.
#include <gtest/gtest.h>

#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "share-module/testing/ShareResources.h"
#include "testing/support/PlatformTest.h"

namespace sharetest {

class ShareModuleTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::ui::render::installGraphics();
    ASSERT_TRUE(installShareBundle(sandboxRoot() + "/Agent.app"));
  }

  // A key window over the screen with `root` (a plain screen when none).
  std::shared_ptr<platform::ui::Window> showKeyWindow(std::shared_ptr<platform::ui::ViewController> root = nullptr) {
    auto window = platform::ui::Window::create();
    window->setRootViewController(root ? std::move(root) : platform::ui::ViewController::create());
    window->makeKeyAndVisible();
    return window;
  }

  // A filter overlay shown as the module's root shows it: over the whole
  // screen, given the records and the delegate, in the key window.
  template <class Overlay, class Records, class Delegate>
  static std::shared_ptr<Overlay> showOverlay(std::shared_ptr<Overlay> overlay, const Records& records,
                                              std::shared_ptr<Delegate> delegate, platform::ui::Window& window) {
    overlay->setFrame(platform::ui::Screen::mainScreen().bounds());
    overlay->setDataArray(records);
    overlay->setDelegate(delegate);
    window.addSubview(overlay);
    return overlay;
  }
};

}  // namespace sharetest
