#include "platform/foundation/Charset.h"

#include <gtest/gtest.h>

namespace platform::charset {
namespace {

std::string bytes(const std::optional<Data>& d) { return d ? stringFromData(*d) : std::string("<none>"); }

TEST(CharsetTest, GbkRoundTrips) {
  const char* texts[] = {"", "abc", "中文", "汉字测试：，。！", "混合 mixed 123", "（全角）【】"};
  for (const char* t : texts) {
    auto encoded = encode(t, Encoding::Gbk);
    ASSERT_TRUE(encoded.has_value()) << t;
    EXPECT_EQ(decode(*encoded, Encoding::Gbk), std::string(t));
  }
  EXPECT_EQ(bytes(encode("中a", Encoding::Gbk)), "\xD6\xD0" "a");
  EXPECT_EQ(gbkToUtf8("\xD6\xD0\xCE\xC4"), "中文");
  EXPECT_EQ(utf8ToGbk("文"), "\xCE\xC4");
}

TEST(CharsetTest, GbkRefusesWhatItCannotHold) {
  // An emoji and a Thai letter have no GBK form; invalid UTF-8 is no text at all.
  const char* texts[] = {"a😀", "ก", "中\xff"};
  for (const char* t : texts) EXPECT_FALSE(encode(t, Encoding::Gbk).has_value()) << t;
  // GB 18030 holds every character.
  for (const char* t : {"a😀", "ก"}) {
    auto encoded = encode(t, Encoding::Gb18030);
    ASSERT_TRUE(encoded.has_value()) << t;
    EXPECT_EQ(decode(*encoded, Encoding::Gb18030), std::string(t));
  }
  EXPECT_EQ(encode("😀", Encoding::Gb18030)->size(), 4u);
}

TEST(CharsetTest, UndecodableBytesFail) {
  const std::pair<std::string, Encoding> cases[] = {
      {"\xD6", Encoding::Gbk},                       // truncated double byte
      {"ab\x81\x20", Encoding::Gbk},                 // lead byte with an invalid trail
      {"\xFF\xFF", Encoding::Gbk},
      {"\x81\x30", Encoding::Gb18030},               // truncated four-byte form
      {"\xC3", Encoding::Utf8},
      {"a", Encoding::Utf16LE},                      // odd length
      {std::string("\x3D\xD8", 2), Encoding::Utf16LE},  // lone high surrogate
      {std::string("\xDE\x00", 2), Encoding::Utf16BE},
  };
  for (const auto& [b, e] : cases) EXPECT_FALSE(decode(b, e).has_value()) << b;
}

TEST(CharsetTest, Utf16) {
  EXPECT_EQ(bytes(encode("a😀", Encoding::Utf16LE)), std::string("a\0\x3D\xD8\x00\xDE", 6));
  EXPECT_EQ(bytes(encode("a中", Encoding::Utf16BE)), std::string("\0a\x4E\x2D", 4));
  EXPECT_EQ(decode(std::string("\xFF\xFE" "a\0", 4), Encoding::Utf16LE), "a");  // byte-order mark skipped
  EXPECT_EQ(decode(std::string("a\0\x3D\xD8\x00\xDE", 6), Encoding::Utf16LE), "a😀");
  EXPECT_FALSE(encode("\xff", Encoding::Utf16LE).has_value());
}

TEST(CharsetTest, EncodingNames) {
  const std::pair<const char*, std::optional<Encoding>> cases[] = {
      {"UTF-8", Encoding::Utf8},     {"utf8", Encoding::Utf8},        {"UTF-16le", Encoding::Utf16LE},
      {"utf_16_be", Encoding::Utf16BE}, {"GBK", Encoding::Gbk},       {"gb2312", Encoding::Gbk},
      {"GB18030", Encoding::Gb18030}, {"Shift_JIS", std::nullopt},    {"", std::nullopt},
  };
  for (const auto& [name, e] : cases) EXPECT_EQ(encodingNamed(name), e) << name;
}

}  // namespace
}  // namespace platform::charset
