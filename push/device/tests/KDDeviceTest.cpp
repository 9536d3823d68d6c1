#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "push/device/KDAppInfo.h"
#include "push/device/KDDevice.h"
#include "push/device/KDDeviceFunctions.h"
#include "push/device/MOCheckProvision.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Data;

// A profile as the signing tool writes it: binary envelope bytes, the XML
// property list, more envelope bytes.
Data envelope(const std::string& plistBody, bool withEnd = true) {
  std::string bytes("\x30\x82\x1f\xa5\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x07\x02\xa0", 16);
  bytes += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           plistBody + "</dict>";
  if (withEnd) bytes += "</plist>";
  bytes += std::string("\n\xa0\x82\x0d\x3c\x30\x82\x05\xff\xe9", 11);
  return Data(bytes.begin(), bytes.end());
}

const char* kDevices = "<key>ProvisionedDevices</key><array><string>00008030-001A</string></array>";

class ProvisionTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    bundle_ = sandboxRoot() + "/Agent.app";
    platform::FileManager::createDirectoryAtPath(bundle_);
    platform::Bundle::setMainBundlePath(bundle_);
  }
  void installProfile(const Data& bytes) {
    ASSERT_TRUE(platform::FileManager::writeAtomically(bundle_ + "/embedded.mobileprovision", bytes));
  }
  std::string bundle_;
};

TEST_F(ProvisionTest, ReleaseModeAndProdFollowTheProfile) {
  struct Case {
    const char* name;
    std::optional<Data> profile;  // none: no resource at all
    KDReleaseMode mode;
    const char* prod;
  };
  const Case cases[] = {
      {"store build without a profile", std::nullopt, KDReleaseMode::AppStore, "1"},
      {"development", envelope(std::string(kDevices) + "<key>Entitlements</key><dict><key>get-task-allow</key><true/></dict>"),
       KDReleaseMode::Development, "0"},
      {"ad hoc", envelope(std::string(kDevices) + "<key>Entitlements</key><dict><key>get-task-allow</key><false/></dict>"),
       KDReleaseMode::AdHoc, "1"},
      {"enterprise", envelope("<key>ProvisionsAllDevices</key><true/>"), KDReleaseMode::Enterprise, "1"},
      {"store profile", envelope("<key>Name</key><string>商店 &amp; more</string>"), KDReleaseMode::AppStore, "1"},
      {"no end of the plist", envelope(kDevices, false), KDReleaseMode::Unknown, "0"},
      {"no plist at all", platform::dataFromString("\x30\x82 signed nothing"), KDReleaseMode::Unknown, "0"},
      {"not a property list inside", envelope("<key>a</key><string>unclosed"), KDReleaseMode::Unknown, "0"},
  };
  for (const auto& c : cases) {
    MOCheckProvision::forgetProfile();
    platform::FileManager::removeItemAtPath(bundle_ + "/embedded.mobileprovision");
    if (c.profile) installProfile(*c.profile);
    platform::log::Capture log;
    EXPECT_EQ(MOCheckProvision::releaseMode(), c.mode) << c.name;
    EXPECT_EQ(MOCheckProvision::getProdParam(), c.prod) << c.name;
    if (c.mode == KDReleaseMode::Unknown) {
      EXPECT_FALSE(log.lines().empty()) << c.name;
    }
  }
}

TEST_F(ProvisionTest, TheMissingEndIsLoggedInTheProfileReadersWords) {
  installProfile(envelope(kDevices, false));
  platform::log::Capture log;
  EXPECT_FALSE(MOCheckProvision::getMobileProvision().has_value());
  EXPECT_TRUE(log.contains("unable to find end of plist"));
}

TEST_F(ProvisionTest, AFoundProfileIsKeptForTheProcess) {
  installProfile(envelope("<key>ProvisionsAllDevices</key><true/><key>TeamName</key><string>代理</string>"));
  auto profile = MOCheckProvision::getMobileProvision();
  ASSERT_TRUE(profile);
  EXPECT_EQ((*profile)["TeamName"], "代理");
  platform::FileManager::removeItemAtPath(bundle_ + "/embedded.mobileprovision");
  EXPECT_EQ(MOCheckProvision::releaseMode(), KDReleaseMode::Enterprise);
  MOCheckProvision::forgetProfile();
  EXPECT_EQ(MOCheckProvision::releaseMode(), KDReleaseMode::AppStore);
}

TEST_F(ProvisionTest, AppInfoComesFromTheInformationDictionary) {
  EXPECT_FALSE(KDAppInfo::appPushAppId().has_value());
  EXPECT_EQ(KDAppInfo::appVersion(), "");
  ASSERT_TRUE(platform::FileManager::writeAtomically(
      bundle_ + "/Info.plist",
      std::string("<plist version=\"1.0\"><dict><key>KDropAppID</key><string>app-7</string>"
                  "<key>CFBundleShortVersionString</key><string>2.1.0</string></dict></plist>")));
  platform::Bundle::setMainBundlePath(bundle_);
  EXPECT_EQ(KDAppInfo::appPushAppId(), "app-7");
  EXPECT_EQ(KDAppInfo::appVersion(), "2.1.0");
}

class KDDeviceTest : public platform::testing::PlatformTest {};

TEST_F(KDDeviceTest, ModelNamesAndWhetherToRegister) {
  const std::pair<const char*, const char*> cases[] = {
      {"iPhone7,2", "iPhone 6"}, {"iPhone7,1", "iPhone 6 Plus"}, {"iPhone8,1", ""},
      {"iPad5,3", "iPad"},       {"iPad4,5", "iPad mini 2(Cellular)"}, {"iPod5,1", "iPod Touch 5G"},
      {"x86_64", "iPhone Simulator"}, {"i386", "iPhone Simulator"},   {"", ""},
  };
  for (const auto& [machine, name] : cases) {
    auto profile = platform::DeviceProfile::current();
    profile.machine = machine;
    useDevice(profile);
    EXPECT_EQ(KDDevice::made(), name) << machine;
    platform::log::Capture log;
    bool simulator = std::string(name) == "iPhone Simulator";
    EXPECT_EQ(ShouldRegisterKDrop(), !simulator) << machine;
    EXPECT_EQ(log.contains("模拟器无法实现Push推送"), simulator) << machine;
  }
}

TEST_F(KDDeviceTest, TheDeviceAsTheOneTimeReportDescribesIt) {
  useDevice(platform::DeviceProfile::Preset::Phone320x568);
  auto profile = platform::DeviceProfile::current();
  profile.locale = "en_GB";
  profile.timeZone = "Europe/London";
  useDevice(profile);
  EXPECT_EQ(KDDevice::os(), "iOS");
  EXPECT_EQ(KDDevice::osVersion(), profile.systemVersion);
  EXPECT_EQ(KDDevice::brand(), "Apple");
  EXPECT_EQ(KDDevice::resolution(), "320 * 568");
  EXPECT_EQ(KDDevice::language(), "en");
  EXPECT_EQ(KDDevice::country(), "GB");
  EXPECT_EQ(KDDevice::timeZone(), "Europe/London");
  EXPECT_EQ(KDDevice::carrierCode(), "46000");
  EXPECT_FALSE(KDDevice::uuid().empty());
  EXPECT_EQ(KDDevice::uuid(), KDDevice::uuid());

  profile.mobileNetworkCode = "";
  profile.screenWidth = 0.5;
  useDevice(profile);
  EXPECT_EQ(KDDevice::carrierCode(), "");
  EXPECT_EQ(KDDevice::screenWidth(), -1);
}

TEST(KDDeviceFunctionsTest, TokensBecomeLowerCaseHex) {
  EXPECT_EQ(ConvertToHexToken(Data{0xAB, 0x01}), "ab01");
  EXPECT_EQ(ConvertToHexToken(Data{}), "");
  EXPECT_FALSE(ConvertToHexToken(std::nullopt).has_value());
}

TEST(KDDeviceFunctionsTest, RandomKeysUseTheWholeAlphabetWithoutBias) {
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXZY0123456789";
  std::uint32_t next = 0;
  SetRandomSource([&] { return next++; });
  EXPECT_EQ(GetRandomStringOfLength(62), alphabet);

  // 4294967292 = 62 * 69273666 is the first draw past the last whole
  // multiple of 62: it and the ones after it are drawn again.
  std::vector<std::uint32_t> draws = {4294967292u, 4294967295u, 61, 4294967291u};
  std::size_t at = 0;
  SetRandomSource([&] { return draws[at++]; });
  EXPECT_EQ(GetRandomStringOfLength(2), "9" + std::string(1, alphabet[4294967291u % 62]));
  EXPECT_EQ(at, 4u);

  SetRandomSource(nullptr);
  std::string key = GetRandomStringOfLength(6);
  EXPECT_EQ(key.size(), 6u);
  EXPECT_EQ(key.find_first_not_of(alphabet), std::string::npos);
  EXPECT_NE(GetRandomStringOfLength(16), GetRandomStringOfLength(16));
}

}  // namespace
