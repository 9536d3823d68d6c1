#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/testing/VmrRefusingKeychain.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;
using platform::Keychain;
using platform::UserDefaults;
using Config = VmrUserDefaultsConfig;

const std::string kKey = "0582379461";  // first unit '0'
const char* kLoginKeys[] = {"VelmoraKeySSOTicketKey", "VelmoraSessionSecretKey", "VelmoraVORBIdKey"};

class VmrUserDefaultsConfigTest : public platform::testing::PlatformTest {
 protected:
  std::string fileText() {
    return platform::FileManager::stringWithContentsOfFile(UserDefaults::standard()->filePath()).value_or("");
  }
  static std::string scrambled(const std::string& value) {
    return platform::text::utf16ToUtf8(Config::scramble(platform::text::utf8ToUtf16Lossy(value), u'0'));
  }
};

TEST_F(VmrUserDefaultsConfigTest, ScrambleRoundTripsEveryUnit) {
  std::u16string all;
  for (unsigned u = 0; u < 65536; ++u) all.push_back(static_cast<char16_t>(u));
  for (char16_t key : {u'0', u'\0', u'\xffff', u'\x7'}) {
    const std::u16string stored = Config::scramble(all, key);
    ASSERT_EQ(stored.size(), all.size());
    EXPECT_EQ(Config::unscramble(stored, key), all) << static_cast<int>(key);
  }
}

TEST_F(VmrUserDefaultsConfigTest, ScrambledTextKeepsItsLengthAndTheApostropheSurvives) {
  // '7' XOR '0' is 7, so it is stored as the apostrophe.
  Config::setStringValueForKey("vmrNote", "a7中b", kKey);
  const std::string stored = UserDefaults::standard()->stringForKey("vmrNote").value_or("");
  EXPECT_NE(stored.find('\''), std::string::npos);
  EXPECT_EQ(platform::text::utf16Length(stored), 4u);
  EXPECT_EQ(Config::getDecryptedStringValueForKey("vmrNote", kKey), "a7中b");
  EXPECT_NE(Config::getDecryptedStringValueForKey("vmrNote", "x"), "a7中b");  // another key garbles

  Config::setStringValueForKey("vmrNote", "", kKey);  // an empty value changes nothing
  EXPECT_EQ(Config::getDecryptedStringValueForKey("vmrNote", kKey), "a7中b");
  Config::setStringValueForKey("vmrNote", "z", "");
  EXPECT_EQ(Config::getDecryptedStringValueForKey("vmrNote", kKey), "a7中b");
  EXPECT_FALSE(Config::getDecryptedStringValueForKey("vmrNote", ""));

  Config::setStrData("", "vmrNote");  // a plain empty text reads back as nothing
  EXPECT_FALSE(Config::getDecryptedStringValueForKey("vmrNote", kKey));
}

TEST_F(VmrUserDefaultsConfigTest, TypedReadsOfNothingAndWrites) {
  EXPECT_FALSE(Config::getBoolData("never"));
  EXPECT_EQ(Config::getIntData("never"), 0);
  EXPECT_EQ(Config::getFloatData("never"), 0);
  EXPECT_FALSE(Config::getStrData("never"));
  EXPECT_FALSE(Config::getDictionaryData("never"));

  Config::setIntData(12, "n");
  EXPECT_EQ(Config::getStrData("n"), "12");  // a number reads as its text
  Config::setDictionaryData({{"a", 1}}, "d");
  EXPECT_EQ(Config::getDictionaryData("d"), (Json{{"a", 1}}));
  Config::setDateData(1768444200, "t");
  EXPECT_EQ(Config::getDateData("t")->dateValue(), 1768444200);
  UserDefaults::standard()->reloadFromDisk();  // every write is on disk
  EXPECT_EQ(Config::getIntData("n"), 12);
}

TEST_F(VmrUserDefaultsConfigTest, LoginValuesLiveInTheKeychainNotInUserDefaults) {
  const std::string values[] = {"TGT-secret-ticket", "session-secret-99", "VORB12345"};
  for (int i = 0; i < 3; ++i) Config::setStringValueForKey(kLoginKeys[i], values[i], kKey);
  Config::setStrData("1768444200000", "VelmoraLoginTimeStampKey");
  const std::string file = fileText();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Config::getDecryptedStringValueForKey(kLoginKeys[i], kKey), values[i]);
    EXPECT_EQ(file.find(values[i]), std::string::npos);
    EXPECT_EQ(file.find(scrambled(values[i])), std::string::npos);
    EXPECT_FALSE(UserDefaults::standard()->objectForKey(kLoginKeys[i]));
  }
  EXPECT_NE(file.find("VelmoraLoginTimeStampKey"), std::string::npos);

  for (const char* key : kLoginKeys) Config::setStrData("", key);  // logout clears the items
  for (const char* key : kLoginKeys) {
    EXPECT_FALSE(Config::getDecryptedStringValueForKey(key, kKey));
    EXPECT_EQ(Keychain::getString(Config::kKeychainService, key), std::nullopt);
  }
}

TEST_F(VmrUserDefaultsConfigTest, OlderScrambledValuesMigrateOnce) {
  auto defaults = UserDefaults::standard();
  defaults->setString(scrambled("TGT-old"), kLoginKeys[0]);
  defaults->setString(scrambled("old-secret"), kLoginKeys[1]);
  defaults->setString("", kLoginKeys[2]);  // an empty one is just deleted

  EXPECT_FALSE(Config::getBoolData("anything"));  // the first use migrates
  for (const char* key : kLoginKeys) EXPECT_FALSE(defaults->objectForKey(key)) << key;
  EXPECT_EQ(Keychain::getString(Config::kKeychainService, kLoginKeys[0]), "TGT-old");
  EXPECT_EQ(Config::getDecryptedStringValueForKey(kLoginKeys[1], kKey), "old-secret");
  EXPECT_FALSE(Config::getDecryptedStringValueForKey(kLoginKeys[2], kKey));
  EXPECT_EQ(fileText().find("TGT-old"), std::string::npos);
}

TEST_F(VmrUserDefaultsConfigTest, WithAnUnwritableKeychainTheOldValuesStayAndRead) {
  auto defaults = UserDefaults::standard();
  defaults->setString(scrambled("TGT-old"), kLoginKeys[0]);
  // A keychain whose items cannot be decrypted refuses every write.
  Keychain::setString("other", "x", "y");
  platform::FileManager::writeAtomically(Keychain::itemsFilePath(), std::string("damaged"), 0600);
  ASSERT_NE(Keychain::setString(Config::kKeychainService, "probe", "v"), Keychain::Status::Success);

  EXPECT_EQ(Config::getDecryptedStringValueForKey(kLoginKeys[0], kKey), "TGT-old");
  EXPECT_TRUE(defaults->objectForKey(kLoginKeys[0]));
}

TEST_F(VmrUserDefaultsConfigTest, ARefusingKeychainNeverLeavesAnOlderLoginValueToRead) {
  struct Case {
    const char* what;
    bool olderCopyInUserDefaults;  // an older version's scrambled copy, not yet migrated
    std::string newValue;          // written while the keychain refuses; "" is a logout
  } cases[] = {
      {"logout", false, ""},
      {"login", false, "TGT-new"},
      {"login over an older version's copy", true, "TGT-new"},
  };
  for (const Case& c : cases) {
    platform::testing::PlatformTest::TearDown();
    platform::testing::PlatformTest::SetUp();
    if (c.olderCopyInUserDefaults)
      UserDefaults::standard()->setString(scrambled("TGT-older"), kLoginKeys[0]);
    else
      ASSERT_TRUE(Config::setStringValueForKey(kLoginKeys[0], "TGT-older", kKey)) << c.what;

    vmr::testing::VmrRefusingKeychain keychain;
    const bool stored = c.newValue.empty() ? Config::setStrData("", kLoginKeys[0])
                                           : Config::setStringValueForKey(kLoginKeys[0], c.newValue, kKey);
    EXPECT_FALSE(stored) << c.what;
    EXPECT_FALSE(Config::getDecryptedStringValueForKey(kLoginKeys[0], kKey)) << c.what;
    EXPECT_FALSE(Config::getStrData(kLoginKeys[0])) << c.what;

    keychain.comeBack();
    EXPECT_FALSE(Config::getDecryptedStringValueForKey(kLoginKeys[0], kKey)) << c.what << ", keychain back";
    EXPECT_EQ(Keychain::getString(Config::kKeychainService, kLoginKeys[0]), std::nullopt) << c.what;
    EXPECT_EQ(fileText().find(scrambled("TGT-older")), std::string::npos) << c.what;

    // Once the keychain takes writes again, a login is kept as ever.
    EXPECT_TRUE(Config::setStringValueForKey(kLoginKeys[0], "TGT-later", kKey)) << c.what;
    EXPECT_EQ(Config::getDecryptedStringValueForKey(kLoginKeys[0], kKey), "TGT-later") << c.what;
  }
}

}  // namespace
