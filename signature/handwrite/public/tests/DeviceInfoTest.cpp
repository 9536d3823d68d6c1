/*
 * Checks the device facts that the signature screens lay themselves out by: model, system version
 * and screen rectangles. Each case installs a simulated device profile and status bar orientation,
 * then asks a DeviceInfo about it. The rectangle rules change at versions 8 and 9, so the numeric
 * version comparison is tested as well.
 */
#include "signature/handwrite/public/DeviceInfo.h"

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "testing/support/PlatformTest.h"

namespace {

namespace ui = platform::ui;
using platform::DeviceProfile;

class DeviceInfoTest : public platform::testing::PlatformTest {
 protected:
  // The width and height are those of the portrait screen, whatever orientation is given. Fields
  // not set here keep the current profile's values.
  void use(const std::string& version, double w, double h, DeviceProfile::Idiom idiom,
           ui::InterfaceOrientation o = ui::InterfaceOrientation::Portrait) {
    DeviceProfile p = DeviceProfile::current();
    p.systemVersion = version;
    p.screenWidth = w;
    p.screenHeight = h;
    p.idiom = idiom;
    useDevice(p);
    ui::Application::shared().setStatusBarOrientation(o);
  }
};

// The origin must be zero as well; the comparisons are exact.
void expectRect(const ui::Rect& got, double w, double h) {
  EXPECT_EQ(got.x(), 0);
  EXPECT_EQ(got.y(), 0);
  EXPECT_EQ(got.width(), w);
  EXPECT_EQ(got.height(), h);
}

// The name is the machine text up to its comma. The type is 1 for texts beginning with "iPhone"
// and 0 for the others, and the generation is the first digit after that word, or 0 without one.
TEST_F(DeviceInfoTest, ModelNameKindAndGeneration) {
  struct Case {
    std::string machine;
    const char* name;
    int type;
    int generation;
  };
  const std::vector<Case> cases = {
      {"iPhone7,2", "iPhone7", 1, 7}, {"iPad4,1", "iPad4", 0, 0},     {"x86_64", "x86_64", 0, 0},
      {"iPod5,1", "iPod5", 0, 0},     {"iPhone10,1", "iPhone10", 1, 1}, {"iPhone", "iPhone", 1, 0},
      {"iPa", "iPa", 0, 0},           {"", "", 0, 0},
      {std::string(300, 'x') + ",1", nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.machine.substr(0, 20));
    DeviceProfile p = DeviceProfile::current();
    p.machine = c.machine;
    useDevice(p);
    DeviceInfo info;
    if (c.name) EXPECT_EQ(info.getDeviceName(), c.name);
    else EXPECT_EQ(info.getDeviceName().size(), 255u);  // cut at the kernel's buffer before any comma
    EXPECT_EQ(info.getDeviceType(), c.type);
    EXPECT_EQ(info.getDeviceVersion(), c.generation);
  }
}

// Each row states the plain rectangle and the one used during a rotation, and the shorthand calls
// must agree with the longer ones.
TEST_F(DeviceInfoTest, ScreenRectanglesByVersionOrientationAndIdiom) {
  using O = ui::InterfaceOrientation;
  using I = DeviceProfile::Idiom;
  struct Case {
    const char* version;
    double w, h;  // the device's portrait screen
    I idiom;
    O orientation;
    double width, height;    // getXssScreenOri
    double width2, height2;  // getXssScreenOri2
  };
  // The version "10.2" is here because it sorts before "9" as text, and "9" because the limit
  // itself is included.
  const std::vector<Case> cases = {
      // Below 8 the bounds stay portrait and the rectangle follows the status bar.
      {"7.1", 320, 568, I::Phone, O::LandscapeRight, 568, 320, 568, 320},
      {"7.1", 320, 568, I::Phone, O::PortraitUpsideDown, 320, 568, 320, 568},
      // From 8 the bounds turn themselves and are used as they are.
      {"8.4", 320, 568, I::Phone, O::LandscapeLeft, 568, 320, 568, 320},
      {"8.4", 768, 1024, I::Pad, O::Portrait, 768, 1024, 768, 1024},
      // From 9 on a tablet the rectangle during a rotation is exchanged.
      {"9.0", 768, 1024, I::Pad, O::Portrait, 768, 1024, 1024, 768},
      {"9", 768, 1024, I::Pad, O::LandscapeLeft, 1024, 768, 768, 1024},
      {"10.2", 768, 1024, I::Pad, O::Portrait, 768, 1024, 1024, 768},
      {"9.3", 375, 667, I::Phone, O::Portrait, 375, 667, 375, 667},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + std::to_string(static_cast<int>(c.orientation)));
    use(c.version, c.w, c.h, c.idiom, c.orientation);
    DeviceInfo info;
    expectRect(info.getXssScreenOri(0, 0), c.width, c.height);
    expectRect(info.getXssScreen(0), c.width, c.height);
    expectRect(info.getXssScreenOri2(0, 0), c.width2, c.height2);
    expectRect(info.getXssScreen2(0), c.width2, c.height2);
  }
}

// Codes 1 and 2 ask for portrait, with the shorter side as the width.
TEST_F(DeviceInfoTest, RectangleTurnedToAGivenOrientation) {
  DeviceInfo info;
  use("9.3", 320, 568, DeviceProfile::Idiom::Phone);
  expectRect(info.getXssScreenChange(3), 568, 320);
  expectRect(info.getXssScreenChange(0), 568, 320);  // anything but 1 and 2 is landscape
  expectRect(info.getXssScreenChange(2), 320, 568);
  // With the bounds already landscape, asking for 1 must exchange the sides and asking for 4 must
  // leave them, so the result depends on the code and not on the current orientation.
  use("9.3", 320, 568, DeviceProfile::Idiom::Phone, ui::InterfaceOrientation::LandscapeLeft);  // bounds 568 x 320
  expectRect(info.getXssScreenChange(1), 320, 568);
  expectRect(info.getXssScreenChange(4), 568, 320);
}

// Components compare as integers, so 10 is above 9 and "09" equals "9". When one text is a prefix
// of the other the longer is greater, which puts "9.0" above "9".
TEST_F(DeviceInfoTest, VersionTextsCompareAsNumbers) {
  EXPECT_LT(DeviceInfo::compareNumerically("8.4", "9"), 0);
  EXPECT_EQ(DeviceInfo::compareNumerically("9", "9"), 0);
  EXPECT_GT(DeviceInfo::compareNumerically("9.0", "9"), 0);
  EXPECT_GT(DeviceInfo::compareNumerically("10.2", "9"), 0);
  EXPECT_EQ(DeviceInfo::compareNumerically("09", "9"), 0);
  // No device is installed in this test, so the version comes from the profile already in force.
  EXPECT_EQ(DeviceInfo().getIosVersion(), "9.3");
}

}  // namespace
