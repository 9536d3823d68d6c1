// Digests, HMAC-SHA1, Base64 and the random helpers.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "testing/support/PlatformTest.h"

using namespace std::string_literals;
using platform::Data;
using platform::dataFromString;

namespace {

class KVCryptDigestTest : public platform::testing::PlatformTest {};

struct TextCase {
  std::string input;
  std::string expected;
};

TEST_F(KVCryptDigestTest, Md5OfTextIsUpperCaseHexOfItsCString) {
  const TextCase cases[] = {
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      // Hashed up to the embedded zero: the same digest as "abc".
      {"abc\0def"s, "900150983CD24FB0D6963F7D28E17F72"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(KVInterface_Crypt::Encode_md5(c.input), c.expected);
  }
}

TEST_F(KVCryptDigestTest, Md5OfBytesHashesEveryByteAndRefusesEmptyBytes) {
  EXPECT_EQ(KVInterface_Crypt::Encode_md5_NSData(dataFromString("abc\0def"s)), "A5E4D5963AE44C1F4BFB37B1A3D55A3C");
  EXPECT_EQ(KVInterface_Crypt::Encode_md5_NSData(Data{}), std::nullopt);
}

TEST_F(KVCryptDigestTest, Sha1GivesTheTwentyByteDigest) {
  auto digest = KVInterface_Crypt::getSHA1HashBytes(dataFromString("abc"));
  ASSERT_TRUE(digest);
  const Data expected = {0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e,
                         0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c, 0x9c, 0xd0, 0xd8, 0x9d};
  EXPECT_EQ(*digest, expected);
}

TEST_F(KVCryptDigestTest, HmacSha1ReadsKeyAndTextAsCStrings) {
  struct Case {
    std::string key, text, expected;
  };
  const Case cases[] = {
      {"Jefe", "what do ya want for nothing?", "7/zfauXrL6LSdBbV8YTfnCWafHk="},
      {"Jefe\0ignored"s, "what do ya want for nothing?\0ignored"s, "7/zfauXrL6LSdBbV8YTfnCWafHk="},
      {"", "", "+9sdGxiqbAgyS31ktx+3Y3BpDh0="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(KVInterface_Crypt::Encrypt_HmacSha1(c.key, c.text), c.expected);
  }
}

TEST_F(KVCryptDigestTest, Base64EncodingPadsToFourCharacters) {
  const TextCase cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"中", "5Lit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(KVInterface_Crypt::Encode_base64_NSDataToNSString(dataFromString(c.input)), c.expected);
    EXPECT_EQ(KVInterface_Crypt::Encode_base64_NSStringToNSString(c.input), c.expected);
  }
}

TEST_F(KVCryptDigestTest, Base64DecodingSkipsWhiteSpaceAndPadding) {
  const TextCase cases[] = {
      {"", ""},
      {"YWJj", "abc"},
      {"YQ", "a"},    // last group of two symbols
      {"YWI", "ab"},  // last group of three
      {"YQ==", "a"},
      {" Y W\tJ\nj\r\v\f", "abc"},
      {"Y=W==Jj=", "abc"},  // "=" skipped wherever it stands
      {"YWJjZGVm\r\nZ2g=", "abcdefgh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(KVInterface_Crypt::Decode_base64_NSStringToNSData(c.input), dataFromString(c.expected));
  }
}

TEST_F(KVCryptDigestTest, Base64DecodingRefusesStraySymbolsAndForeignCharacters) {
  const std::string cases[] = {
      "Y",          // a single symbol cannot make a byte
      "YWJjY",      // nor can a single leftover after full groups
      "YWJj====Y",  // "=" does not close the group
      "YW-J",       // URL-safe alphabet is not this one
      "YW_J",
      "YW.J",
      "YW\0Jj"s,  // a zero character is outside the alphabet
      "YWJj中",   // non-ASCII
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c);
    EXPECT_EQ(KVInterface_Crypt::Decode_base64_NSStringToNSData(c), std::nullopt);
    EXPECT_EQ(KVInterface_Crypt::Decode_base64_NSStringToNSString(c), std::nullopt);
  }
}

TEST_F(KVCryptDigestTest, Base64ToTextReadsUtf8) {
  EXPECT_EQ(KVInterface_Crypt::Decode_base64_NSStringToNSString(""), "");
  EXPECT_EQ(KVInterface_Crypt::Decode_base64_NSStringToNSString("5Lit"), "中");
  // 0xFF and a lone continuation byte are not UTF-8.
  EXPECT_EQ(KVInterface_Crypt::Decode_base64_NSStringToNSString("/w=="), std::nullopt);
  EXPECT_EQ(KVInterface_Crypt::Decode_base64_NSStringToNSString("gA=="), std::nullopt);
}

TEST_F(KVCryptDigestTest, RandomBytesHaveTheAskedLengthAndVary) {
  EXPECT_EQ(KVInterface_Crypt::randomBytes(0), Data{});
  auto a = KVInterface_Crypt::randomBytes(32);
  auto b = KVInterface_Crypt::randomBytes(32);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 32u);
  EXPECT_NE(*a, *b);
}

TEST_F(KVCryptDigestTest, RandomDigitsAreDecimalAndSpreadEvenly) {
  EXPECT_EQ(KVInterface_Crypt::randomDigits(0), "");
  auto digits = KVInterface_Crypt::randomDigits(20000);
  ASSERT_TRUE(digits);
  ASSERT_EQ(digits->size(), 20000u);
  int counts[10] = {};
  for (char c : *digits) {
    ASSERT_TRUE(c >= '0' && c <= '9') << int(c);
    ++counts[c - '0'];
  }
  // Expected 2000 each, standard deviation about 42.
  for (int d = 0; d < 10; ++d) EXPECT_NEAR(counts[d], 2000, 300) << d;
}

}  // namespace
