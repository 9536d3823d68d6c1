#pragma once
// The fixture of the signature component's screen tests: the platform
// fixture, the graphics layer, an application bundle with "SignBundle.bundle"
// in the sandbox as the main bundle, a key window of the phone's size, and
// alerts left on screen answered at the end, as a user would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/testing/SignBundleFiles.h"
#include "testing/support/PlatformTest.h"

namespace signature::testing {

class ScreenTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::ui::render::installGraphics();
    app_ = sandboxRoot() + "/Agent.app";
    ASSERT_TRUE(installSignBundle(app_));
    platform::Bundle::setMainBundlePath(app_);
    window = platform::ui::Window::initWithFrame(platform::ui::Rect(0, 0, 375, 667));
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    for (auto& alert : platform::ui::AlertRegistry::shared().visibleAlerts()) alert->answer(0);
    PlatformTest::TearDown();
  }
  // The application bundle's folder.
  const std::string& appFolder() const { return app_; }

  std::shared_ptr<platform::ui::Window> window;

 private:
  std::string app_;
};

}  // namespace signature::testing
