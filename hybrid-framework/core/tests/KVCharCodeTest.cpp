#include "hybrid-framework/core/base/KVCharCode.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace _jq_kv {
namespace {

TEST(KVCharCodeTest, ConvertsBetweenTheThreeCharacterSets) {
  const char16_t* text = u"中文ab";
  char gbk[16];
  ASSERT_EQ(KVCharCode::UnicodeToGBK(text, 4, gbk, sizeof gbk), 6);
  EXPECT_EQ(std::string(gbk), "\xd6\xd0\xce\xc4" "ab");
  char utf8[16];
  ASSERT_EQ(KVCharCode::UnicodeToUtf8(text, 4, utf8, sizeof utf8), 8);
  EXPECT_EQ(std::string(utf8), "中文ab");
  char16_t back[8];
  ASSERT_EQ(KVCharCode::GBKToUnicode(gbk, 6, back, 8), 4u);
  EXPECT_EQ(std::u16string(back), text);
  EXPECT_EQ(back[4], 0);  // terminated
  char same[16];
  EXPECT_EQ(KVCharCode::CharsetConvert("UTF8", "GBK", utf8, 8, same, sizeof same), 6);
  EXPECT_EQ(std::string(same), std::string(gbk));
}

TEST(KVCharCodeTest, FailuresAreClear) {
  struct Case {
    const char* name;
    KVInt32 result;
    KVInt32 expected;
  };
  char out[8];
  char16_t units[8];
  const char16_t emoji[] = {0xD83D, 0xDE00};
  const char16_t lone[] = {u'a', 0xDC00};
  const std::vector<Case> cases = {
      {"character GBK cannot hold", KVCharCode::UnicodeToGBK(emoji, 2, out, sizeof out), -1},
      {"lone surrogate to UTF-8", KVCharCode::UnicodeToUtf8(lone, 2, out, sizeof out), -1},
      {"no room for the zero byte", KVCharCode::UnicodeToUtf8(u"abcd", 4, out, 4), -1},
      {"just enough room", KVCharCode::UnicodeToUtf8(u"abcd", 4, out, 5), 4},
      {"no room for the zero byte (iconv)", KVCharCode::UnicodeToGBK(u"中文", 2, out, 4), -1},
      {"unknown character set", KVCharCode::CharsetConvert("NO-SUCH-SET", "UTF8", "a", 1, out, sizeof out), -1},
      {"null input", KVCharCode::CharsetConvert("GBK", "UTF8", nullptr, 1, out, sizeof out), -1},
      {"empty input", KVCharCode::CharsetConvert("GBK", "UTF8", "a", 0, out, sizeof out), -1},
      {"measuring gives the input size", KVCharCode::UnicodeToGBK(u"中文", 2, nullptr, 0), 4},
      {"measuring with no room", KVCharCode::UnicodeToUtf8(u"abc", 3, out, 0), 6},
      {"invalid GBK", static_cast<KVInt32>(KVCharCode::GBKToUnicode("\xff\xff", 2, units, 8)), 0x7FFFFFFF},
      {"truncated GBK", static_cast<KVInt32>(KVCharCode::GBKToUnicode("a\xd6", 2, units, 8)), 0x7FFFFFFF},
      {"GBK output too small", static_cast<KVInt32>(KVCharCode::GBKToUnicode("abc", 3, units, 3)), 0x7FFFFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

}  // namespace
}  // namespace _jq_kv
