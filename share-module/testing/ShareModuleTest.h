#pragma once
// The fixture of the share module's tests: the platform fixture, the
// graphics layer, a main bundle with the module's resources, and a key window.
#include <gtest/gtest.h>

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
};

}  // namespace sharetest
