#pragma once
// The fixture every test of the project derives from: a fresh sandbox root,
// the run loop's manual clock, a fixed wall clock and time zone, and every
// process-wide piece of state put back to its start.
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceProfile.h"

namespace platform::testing {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Switches the device profile (the default is the 375x667 phone); its time
  // zone becomes the device time zone.
  void useDevice(DeviceProfile::Preset preset) { DeviceProfile::setCurrent(DeviceProfile::preset(preset)); }
  void useDevice(const DeviceProfile& profile) { DeviceProfile::setCurrent(profile); }
  // The current device with another main screen size (portrait, in points).
  void useScreen(double width, double height) {
    auto profile = DeviceProfile::current();
    profile.screenWidth = width;
    profile.screenHeight = height;
    DeviceProfile::setCurrent(profile);
  }

  // The temporary home folder of this test.
  const std::string& sandboxRoot() const { return root_; }

  // 2026-01-15 10:30:00 +08:00, the wall time each test starts at.
  static constexpr double kStartWallTime = 1768444200.0;

 private:
  std::string root_;
};

// Makes a fresh empty temporary folder (removed by the fixture's TearDown when under its root).
std::string makeTempFolder(const std::string& prefix);

}  // namespace platform::testing
