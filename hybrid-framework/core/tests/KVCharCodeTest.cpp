/*
 * Pins down the conversions between GBK, UTF-8 and UTF-16 with fixed texts, refused input and
 * random input. A successful call answers the length without the terminating zero, yet the output
 * needs room for that zero as well. Failure is -1 from the conversions to bytes and 0x7FFFFFFF
 * from those to UTF-16. Without an output buffer or capacity a call just measures, and its answer
 * is an estimate from the input's size.
 */
#include "hybrid-framework/core/base/KVCharCode.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace _jq_kv {
namespace {

TEST(KVCharCodeTest, ConvertsBetweenTheThreeCharacterSets) {
  const char16_t* text = u"中文ab";
  char gbk[16];
  // A Chinese character takes two bytes in GBK and three in UTF-8, so the four units give 2 * 2 +
  // 2 = 6 bytes here and 2 * 3 + 2 = 8 below.
  ASSERT_EQ(KVCharCode::UnicodeToGBK(text, 4, gbk, sizeof gbk), 6);
  // The literal is split because a hex escape takes in all hex digits that follow it, and a and b
  // are hex digits.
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
  // The result is signed, but 0x7FFFFFFF still fits, so both kinds of failure share one table.
  struct Case {
    const char* name;
    KVInt32 result;
    KVInt32 expected;
  };
  // The calls run while the table is built and write over the same buffers, so the cases compare
  // return values and not the text produced.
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

// The UTF-8 and UTF-16 conversions are written by hand; iconv (through
// CharsetConvert) is their reference on every input: the same texts, the same
// refusals.
TEST(KVCharCodeTest, Utf8AndUtf16AgreeWithIconv) {
  // The fixed seed draws the same texts on each run, so a failure can be repeated.
  std::mt19937 random(5);
  const std::vector<std::string> pieces = {"a", "中", "€", "\xf0\x9f\x98\x80", "\xc2\x80", "\xdf\xbf", "\xef\xbf\xbf",
                                           "\xf4\x8f\xbf\xbf", std::string(1, '\0'),
                                           // refused: overlong, surrogates, above U+10FFFF, stray and cut bytes
                                           "\xc0\xaf", "\xe0\x9f\xbf", "\xed\xa0\x80", "\xed\xbf\xbf", "\xf0\x8f\xbf\xbf",
                                           "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\x80", "\xbf", "\xe4\xb8", "\xff"};
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 6);
    // The first nine pieces are valid. Odd rounds draw from those alone and must convert; even
    // rounds may mix in refused ones. A text has at least one byte, which matters because empty
    // input is an error.
    for (int i = 0; i < count; ++i) text += pieces[random() % (round % 2 ? 9 : pieces.size())];
    const auto bytes = static_cast<KVInt32>(text.size());
    // UTF-8 never gives more UTF-16 units than it has bytes (four bytes give two units), so size +
    // 1 units hold the text and its zero.
    std::vector<char16_t> mine(text.size() + 1), theirs(text.size() + 1);
    const KVUInt32 units = KVCharCode::Utf8ToUnicode(text.data(), bytes, mine.data(), bytes + 1);
    const KVInt32 reference = KVCharCode::CharsetConvert("UTF8", "UTF-16LE", text.data(), bytes,
                                                         reinterpret_cast<char*>(theirs.data()), (bytes + 1) * 2);
    if (reference < 0) {
      EXPECT_EQ(units, 0x7FFFFFFFu) << testing::PrintToString(text);
      continue;
    }
    ASSERT_EQ(units, static_cast<KVUInt32>(reference / 2)) << testing::PrintToString(text);
    EXPECT_EQ(std::u16string(mine.data(), units), std::u16string(theirs.data(), units));
    EXPECT_EQ(mine[units], 0);

    // Back, also with one unit of the result made a lone surrogate.
    std::u16string wide(mine.data(), units);
    if (round % 3 == 0) {
      // The range 0xD800 to 0xDFFF covers both halves of a pair. By chance the new unit may form a
      // valid pair with its neighbour; both converters must then accept it.
      wide[random() % wide.size()] = static_cast<char16_t>(0xD800 + random() % 0x800);
    }
    const auto n = static_cast<KVInt32>(wide.size());
    // A unit needs at most three bytes, and a pair takes four for its two units, so n * 3 + 1 is
    // enough. The 'x' filling exposes a zero byte that just one side wrote.
    std::string narrow(wide.size() * 3 + 1, 'x'), reference8(wide.size() * 3 + 1, 'x');
    const KVInt32 written = KVCharCode::UnicodeToUtf8(wide.data(), n, narrow.data(), n * 3 + 1);
    const KVInt32 expected = KVCharCode::CharsetConvert("UTF-16LE", "UTF8", reinterpret_cast<const char*>(wide.data()),
                                                        n * 2, reference8.data(), n * 3 + 1);
    ASSERT_EQ(written, expected) << testing::PrintToString(wide);
    if (written >= 0) {
      EXPECT_EQ(narrow.substr(0, written + 1), reference8.substr(0, written + 1));
    }
  }
}

TEST(KVCharCodeTest, Utf8ConversionsNeedRoomForTheZero) {
  char16_t units[4];
  EXPECT_EQ(KVCharCode::Utf8ToUnicode("中文", 6, units, 2), 0x7FFFFFFFu);
  EXPECT_EQ(KVCharCode::Utf8ToUnicode("中文", 6, units, 3), 2u);
  EXPECT_EQ(KVCharCode::Utf8ToUnicode("中文", 6, nullptr, 0), 3u);  // measuring: half the input's bytes
  char out[8];
  EXPECT_EQ(KVCharCode::UnicodeToUtf8(u"中文", 2, out, 6), -1);
  EXPECT_EQ(KVCharCode::UnicodeToUtf8(u"中文", 2, out, 7), 6);
  EXPECT_EQ(std::string(out), "中文");
}

}  // namespace
}  // namespace _jq_kv
