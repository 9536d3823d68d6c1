#include <gtest/gtest.h>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Sandbox.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/params/VmrAESUtil.h"
#include "plugin-sdk/core/params/VmrEncode.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/params/VmrSignTicket.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;

class VmrParamsTest : public platform::testing::PlatformTest {
 protected:
  // A host bundle with this information dictionary.
  void useHostBundle(const Json& info) {
    const std::string path = platform::sandbox::tmp() + "/Host.app";
    platform::FileManager::createDirectoryAtPath(path);
    ASSERT_TRUE(platform::plist::writeFile(path + "/Info.plist", info).ok);
    platform::Bundle::setMainBundlePath(path);
  }
};

TEST_F(VmrParamsTest, DeviceTypeByMachineIdentifier) {
  struct Case {
    const char* machine;
    const char* deviceType;
  } cases[] = {
      {"iPhone7,1", "ios_iPhone 6+"}, {"iPhone7,2", "ios_iPhone 6"}, {"IPHONE8,1", "ios_iPhone 6S"},
      {"iPad4,8", "ios_iPad mini 3"}, {"iPod5,1", "ios_iPod touch 5"}, {"x86_64", "ios_unknow"},
      {"iPhone9,1", "ios_unknow"},
  };
  for (const auto& c : cases) {
    platform::DeviceProfile profile = platform::DeviceProfile::current();
    profile.machine = c.machine;
    useDevice(profile);
    EXPECT_EQ(VmrParamTools::getDeviceName(), c.deviceType) << c.machine;
  }
}

TEST_F(VmrParamsTest, CommonParametersAndBundleValues) {
  useHostBundle({{"CFBundleVersion", "77"}, {"CFBundleShortVersionString", ""}, {"KDropAppID", "KD01"}});
  EXPECT_EQ(VmrParamTools::getAppVersion(), "77");  // an empty short version falls back
  EXPECT_EQ(VmrParamTools::getMessageCenterAppId(), "KD01");
  EXPECT_FALSE(VmrParamTools::getAppName());

  VelmoraLib::share()->appInfo()->appId = "JQ01";
  VmrGlobalVar::sharedVmrGlobalVar()->setVelMoraSdkVersion("2.3.1");
  const Json params = VmrParamTools::getCommonParam();
  std::vector<std::string> keys;
  for (const auto& [key, value] : params.items()) {
    keys.push_back(key);
    EXPECT_TRUE(value.is_string()) << key;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"deviceId", "deviceType", "osVersion", "appVersion", "sdkVersion", "appId"}));
  EXPECT_EQ(params["deviceType"], "ios_iPhone 6S");
  EXPECT_EQ(params["osVersion"], "9.3");
  EXPECT_EQ(params["appVersion"], "77");
  EXPECT_EQ(params["sdkVersion"], "2.3.1");
  EXPECT_EQ(params["appId"], "JQ01");

  useHostBundle({{"CFBundleVersion", "77"}, {"CFBundleShortVersionString", "1.4"}});
  EXPECT_EQ(VmrParamTools::getAppVersion(), "1.4");
  EXPECT_FALSE(VmrParamTools::getMessageCenterAppId());
}

TEST_F(VmrParamsTest, SignaturesKnownAnswersAndOneTimeStampPerObject) {
  auto first = VmrSignTicket::create();
  auto second = VmrSignTicket::create();
  EXPECT_EQ(first->timestamp(), "1768444200000");
  EXPECT_EQ(first->timestamp(), second->timestamp());  // the same millisecond
  EXPECT_EQ(first->getSignTicket(), "");                // no login yet
  EXPECT_EQ(first->getMcSign(), "");

  auto login = VelmoraLib::share()->loginInfo();
  login->ssoTicket = "TGT-1";
  EXPECT_EQ(first->getSignTicket(), "");  // no secret
  login->sessionSecret = "s3cret";
  EXPECT_EQ(first->getSignTicket(), "pY824I/QutLxNrzt7e3Om1ba/qE=");

  useHostBundle({{"KDropAppID", "KD01"}});
  VmrGlobalVar::sharedVmrGlobalVar()->setMcSecret("mc-s");
  EXPECT_EQ(first->getMcSign(), "niMPDF5Odk+Bolmu4eMUiT4JzHo=");
}

TEST_F(VmrParamsTest, AesFillsWithSpacesAndDecryptsOnlyStrictBase64) {
  const std::string key = "1234567890123456";
  EXPECT_EQ(VmrAESUtil::AES128Encrypt("abc", key), "c+r+p5aO3oVZ2WvlV7ylow==");
  EXPECT_EQ(VmrAESUtil::AES128Encrypt("", key), "rUC5Xn6NaRvePBxcWFYPFQ==");  // one block of spaces

  const std::string sixteen = "0123456789abcdef";
  auto cipher = VmrAESUtil::AES128Encrypt(sixteen, key);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(KVInterface_Crypt::Decode_base64_NSStringToNSData(*cipher)->size(), 32u);
  EXPECT_EQ(VmrAESUtil::AES128Decrypt(*cipher, key), sixteen + std::string(16, ' '));

  std::string broken = *cipher;
  broken.insert(20, "\n");
  EXPECT_EQ(VmrAESUtil::AES128Decrypt(broken, key), "");  // no tolerance for line breaks
  EXPECT_EQ(VmrAESUtil::AES128Decrypt("not base64!", key), "");
  EXPECT_FALSE(VmrAESUtil::AES128Decrypt("AAAA", key).value_or("").size());  // not a whole block
}

TEST_F(VmrParamsTest, EncodeUrlEscapesEverythingButLettersDigitsHyphenDotUnderscore) {
  const std::string escaped = ":/?#[]@!$ &'()*+,;=\"<>%{}|\\^~`";
  ASSERT_EQ(escaped.size(), 30u);
  for (char c : escaped) {
    char expected[4];
    std::snprintf(expected, sizeof expected, "%%%02X", static_cast<unsigned char>(c));
    EXPECT_EQ(VmrEncode::encodeURL(std::string(1, c)), expected) << c;
  }
  EXPECT_EQ(VmrEncode::encodeURL("aZ09-._"), "aZ09-._");
  EXPECT_EQ(VmrEncode::encodeURL("中"), "%E4%B8%AD");
  EXPECT_EQ(VmrEncode::encodeURL("a\xff&#"), "a%FF%26%23");  // invalid UTF-8 escaped byte by byte
}

}  // namespace
