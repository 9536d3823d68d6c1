/*
 * Checks the scale factors and metrics of VmrScreenAdaptation against simulated devices. The first
 * two tests go through adaptationFor, which rebuilds the process state for a machine name and
 * screen size and then asks for the shared object. The last test needs only a screen size, because
 * panelWidth is static and reads the screen at each call.
 */
#include <gtest/gtest.h>

#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "testing/support/PlatformTest.h"

namespace {

class VmrScreenAdaptationTest : public platform::testing::PlatformTest {
 protected:
  // The device must be set before the shared object is requested, since its metrics are computed
  // on first use and do not follow later changes.
  std::shared_ptr<VmrScreenAdaptation> adaptationFor(const std::string& machine, double width, double height) {
    TearDown();  // computed once per process: start a fresh one
    SetUp();
    auto profile = platform::DeviceProfile::current();
    profile.machine = machine;
    profile.screenWidth = width;
    profile.screenHeight = height;
    useDevice(profile);
    return VmrScreenAdaptation::sharedVmrScreenAdaptation();
  }
};

TEST_F(VmrScreenAdaptationTest, FactorsByModelAndScreen) {
  struct Case {
    const char* machine;
    double width, height;
    float adaptRatio, appViewAdapte, gap;
    int perLine;
    // In each row this is adaptRatio times the design size 80, for example 0.896 * 80 = 71.68.
    float pluginLength;
  } cases[] = {
      {"iPhone8,2", 414, 736, 1.0f, 1.0f, 1.0f, 4, 80.0f},                    // a Plus at standard zoom
      {"iPhone7,1", 375, 667, 0.975f, 1.0f, 0.9f, 3, 78.0f},                  // the same zoomed
      {"iPhone7,1", 320, 568, 320.0f / 414, 320.0f / 414, 0.7f, 3, 80 * 320.0f / 414},
      {"iPhone8,1", 375, 667, 1.05f, 1.0f, 0.9f, 3, 84.0f},
      {"iPhone8,1", 320, 568, 0.896f, 320.0f / 375, 0.7f, 3, 71.68f},         // an iPhone 6 zoomed
      {"iPad4,1", 768, 1024, 1.05f, 1.0f, 0.6f, 3, 84.0f},                    // another model
      {"iPhone4,1", 320, 480, 1.05f, 1.0f, 0.6f, 3, 84.0f},
  };
  for (const auto& c : cases) {
    auto a = adaptationFor(c.machine, c.width, c.height);
    // The width is part of the trace because iPhone7,1 and iPhone8,1 each appear with two screens.
    SCOPED_TRACE(std::string(c.machine) + " " + std::to_string(c.width));
    EXPECT_FLOAT_EQ(a->adaptRatio(), c.adaptRatio);
    EXPECT_FLOAT_EQ(a->appViewAdapte(), c.appViewAdapte);
    EXPECT_FLOAT_EQ(a->userCenterGapAdapte(), c.gap);
    EXPECT_EQ(a->downloadCenterNumPerLine(), c.perLine);
    EXPECT_FLOAT_EQ(a->pluginLength(), c.pluginLength);
  }
}

TEST_F(VmrScreenAdaptationTest, MetricsAreFactorTimesDesignSize) {
  auto a = adaptationFor("iPhone8,1", 375, 667);  // 1.05, 1.0, 0.9, 25/22
  EXPECT_FLOAT_EQ(a->pluginGap(), static_cast<float>(1.05 * 4 / 3));
  EXPECT_FLOAT_EQ(a->downloadCenterWidth(), static_cast<float>(25.0 / 22 * 80));
  EXPECT_FLOAT_EQ(a->downloadCenterUserCenterGap(), static_cast<float>(1.05 * 10));
  EXPECT_FLOAT_EQ(a->messageListLockedBarLeftGap(), static_cast<float>(0.9 * 266 / 3));
  // The gap factor 0.9 times a design size of 50.
  EXPECT_FLOAT_EQ(a->userCenterEntryGap(), 45.0f);
  EXPECT_FLOAT_EQ(a->userCenterPluginHeight(), static_cast<float>(122.0 / 3));
  // A 667-point-high screen scales with its width, 375 * 380 / 414 or about 344.2, while the
  // 1024-point-high one below takes the fixed 380.
  EXPECT_FLOAT_EQ(a->userCenterWidth(), static_cast<float>(375 * 380.0 / 414));
  EXPECT_FLOAT_EQ(adaptationFor("iPad4,1", 768, 1024)->userCenterWidth(), 380.0f);
}

// The panel width follows the screen's width: 414 only when the screen is
// wider than 735 points, whatever its height.
TEST_F(VmrScreenAdaptationTest, PanelWidthByTheScreensWidth) {
  // 375 x 812 keeps 375 although it is tall, and 736 x 414 gives 414 because its width passes 735.
  struct Case {
    double width, height, expected;
  } cases[] = {{375, 667, 375}, {375, 812, 375}, {414, 736, 414}, {736, 414, 414}, {768, 1024, 414}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    useScreen(c.width, c.height);
    EXPECT_EQ(VmrScreenAdaptation::panelWidth(), c.expected);
  }
}

}  // namespace
