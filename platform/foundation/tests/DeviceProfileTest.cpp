#include "platform/foundation/DeviceProfile.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

using Profile = DeviceProfile;

class DeviceProfileTest : public testing::PlatformTest {
 protected:
  // What a relaunch keeps: the files. Everything held in memory goes.
  void relaunch() {
    ProcessServices::startOver();
    sandbox::setRoot(sandboxRoot() + "/home");
  }
};

TEST_F(DeviceProfileTest, DefaultIsAFourPointSevenInchPhoneOnWiFi) {
  Profile p = Profile::current();
  EXPECT_EQ(p.machine, "iPhone8,1");
  EXPECT_EQ(p.model, "iPhone");
  EXPECT_EQ(p.systemName, "iOS");
  EXPECT_EQ(p.systemVersion, "9.3");
  EXPECT_DOUBLE_EQ(p.systemVersionNumber(), 9.3);
  EXPECT_EQ(p.idiom, Profile::Idiom::Phone);
  EXPECT_EQ(p.screenWidth, 375);
  EXPECT_EQ(p.screenHeight, 667);
  EXPECT_EQ(p.screenScale, 2);
  EXPECT_EQ(p.statusBarHeight, 20);
  EXPECT_EQ(p.locale, "zh_CN");
  EXPECT_EQ(p.languageCode(), "zh");
  EXPECT_EQ(p.countryCode(), "CN");
  EXPECT_EQ(p.reachability, Profile::Reachability::WiFi);
  EXPECT_EQ(p.radioAccessTechnology, "CTRadioAccessTechnologyLTE");
  EXPECT_EQ(p.carrierCode(), "46000");
}

TEST_F(DeviceProfileTest, Presets) {
  struct Case {
    Profile::Preset preset;
    const char* machine;
    double width, height, scale;
    Profile::Idiom idiom;
    const char* model;
  };
  const Case cases[] = {
      {Profile::Preset::Phone320x480, "iPhone4,1", 320, 480, 2, Profile::Idiom::Phone, "iPhone"},
      {Profile::Preset::Phone320x568, "iPhone6,1", 320, 568, 2, Profile::Idiom::Phone, "iPhone"},
      {Profile::Preset::Phone375x667, "iPhone8,1", 375, 667, 2, Profile::Idiom::Phone, "iPhone"},
      {Profile::Preset::Phone414x736, "iPhone8,2", 414, 736, 3, Profile::Idiom::Phone, "iPhone"},
      {Profile::Preset::Pad768x1024, "iPad4,1", 768, 1024, 2, Profile::Idiom::Pad, "iPad"},
  };
  for (const auto& c : cases) {
    Profile::setCurrent(Profile::preset(c.preset));
    Profile p = Profile::current();
    EXPECT_EQ(p.machine, c.machine);
    EXPECT_EQ(p.screenWidth, c.width) << c.machine;
    EXPECT_EQ(p.screenHeight, c.height) << c.machine;
    EXPECT_EQ(p.screenScale, c.scale) << c.machine;
    EXPECT_EQ(p.idiom, c.idiom) << c.machine;
    EXPECT_EQ(p.model, c.model) << c.machine;
    EXPECT_EQ(p.systemVersion, "9.3") << c.machine;
  }
}

TEST_F(DeviceProfileTest, SettingTheProfileSetsTheClocksTimeZone) {
  Profile p = Profile::preset(Profile::Preset::Phone320x568);
  p.timeZone = "America/New_York";
  p.reachability = Profile::Reachability::Cellular;
  p.radioAccessTechnology = radio::kEdge;
  p.mobileNetworkCode = "";
  Profile::setCurrent(p);
  EXPECT_EQ(clock::deviceTimeZone(), "America/New_York");
  EXPECT_EQ(Profile::current().reachability, Profile::Reachability::Cellular);
  EXPECT_EQ(Profile::current().radioAccessTechnology, "CTRadioAccessTechnologyEdge");
  EXPECT_EQ(Profile::current().carrierCode(), "");

  // The clock's zone is the one truth: a change there shows in the profile.
  clock::setDeviceTimeZone("Europe/Berlin");
  EXPECT_EQ(Profile::current().timeZone, "Europe/Berlin");
}

TEST_F(DeviceProfileTest, IdentifiersAreStableAcrossRelaunches) {
  const std::string device = Profile::deviceIdentifier();
  const std::string vendor = Profile::identifierForVendor();
  for (const auto& id : {device, vendor}) {
    ASSERT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(id[14], '4') << id;  // random (version 4) UUIDs
  }
  EXPECT_NE(Profile::makeUuid(), Profile::makeUuid());
  EXPECT_NE(device, vendor);
  EXPECT_EQ(Profile::deviceIdentifier(), device);

  relaunch();
  EXPECT_EQ(Profile::deviceIdentifier(), device);
  EXPECT_EQ(Profile::identifierForVendor(), vendor);

  // Removing the application's data resets the vendor id, not the device id.
  ASSERT_TRUE(FileManager::removeItemAtPath(sandbox::home()));
  relaunch();
  EXPECT_EQ(Profile::deviceIdentifier(), device);
  EXPECT_NE(Profile::identifierForVendor(), vendor);

  Profile fixed;
  fixed.fixedDeviceIdentifier = "DEVICE-1";
  Profile::setCurrent(fixed);
  EXPECT_EQ(Profile::deviceIdentifier(), "DEVICE-1");
}

TEST_F(DeviceProfileTest, SystemVersionNumberReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double number;
  };
  for (const auto& c : {Case{"9.3", 9.3}, Case{"10.2.1", 10.2}, Case{"8", 8}, Case{"", 0}, Case{"beta", 0}}) {
    Profile p;
    p.systemVersion = c.text;
    EXPECT_DOUBLE_EQ(p.systemVersionNumber(), c.number) << c.text;
  }
}

}  // namespace
}  // namespace platform
