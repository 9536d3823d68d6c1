#include "platform/foundation/Text.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

const char* const kReplacement = "\xEF\xBF\xBD";

TEST(TextTest, Utf16LengthCountsUnits) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"", 0}, {"abc", 3}, {"é", 1}, {"中文", 2}, {"😀", 2}, {"a😀b", 4}, {"𠀀中", 3}, {"\xff", 1}, {"a\xe4\xb8", 3},
  };
  for (const auto& [s, n] : cases) EXPECT_EQ(utf16Length(s), n) << s;
}

TEST(TextTest, Utf8AndUtf16Conversions) {
  EXPECT_EQ(utf8ToUtf16("a😀中").value(), std::u16string(u"a\xD83D\xDE00\x4E2D"));
  EXPECT_EQ(utf16ToUtf8(u"a\xD83D\xDE00\x4E2D"), "a😀中");
  const char* invalid[] = {"\xff", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe4\xb8", "a\x80"};
  for (const char* s : invalid) {
    EXPECT_FALSE(utf8ToUtf16(s).has_value()) << s;
    EXPECT_FALSE(isValidUtf8(s)) << s;
  }
  EXPECT_EQ(utf8ToUtf16Lossy("a\xffz"), std::u16string(u"a\xFFFDz"));
  EXPECT_EQ(sanitizeUtf8("a\xffz"), std::string("a") + kReplacement + "z");
  std::string written;
  for (char32_t cp : {U'a', U'\0', U'\u00e9', U'\u4e2d', U'\U0001F600', char32_t(0xD800), char32_t(0x110000)})
    appendUtf8(written, cp);
  EXPECT_EQ(written, std::string("a") + '\0' + "é中😀" + kReplacement + kReplacement);
  // Lone surrogates.
  const std::u16string lone[] = {u"\xD83D", u"x\xDE00", u"\xDE00\xD83D"};
  for (const auto& s : lone) {
    EXPECT_FALSE(utf16ToUtf8Strict(s).has_value());
    EXPECT_NE(utf16ToUtf8(s).find(kReplacement), std::string::npos);
  }
}

TEST(TextTest, SubstringsInUtf16Units) {
  struct Case {
    const char* text;
    std::size_t start;
    std::size_t length;
    std::string expected;
  };
  const Case cases[] = {
      {"中文abc", 1, 3, "文ab"},
      {"a😀b", 1, 2, "😀"},
      {"a😀b", 0, 2, std::string("a") + kReplacement},  // the cut keeps half a pair
      {"a😀b", 2, 5, std::string(kReplacement) + "b"},
      {"abc", 5, 2, ""},
      {"abc", 1, 100, "bc"},
      {"", 0, 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf16Substring(c.text, c.start, c.length), c.expected) << c.text;
  EXPECT_EQ(utf16SubstringFrom("中文abc", 2), "abc");
  EXPECT_EQ(utf16SubstringTo("😀x", 2), "😀");
  EXPECT_EQ(utf16Find("a😀b中", "中"), 4u);
  EXPECT_EQ(utf16Find("abc", "z"), std::nullopt);
  EXPECT_EQ(utf16Find("abc", ""), std::nullopt);
}

TEST(TextTest, CaseInsensitiveComparisons) {
  EXPECT_TRUE(equalsIgnoreCase("Content-Type", "content-TYPE"));
  EXPECT_FALSE(equalsIgnoreCase("abc", "abcd"));
  EXPECT_TRUE(hasPrefixIgnoreCase("HTTPS://x", "https://"));
  EXPECT_FALSE(hasPrefixIgnoreCase("ht", "https://"));
  EXPECT_TRUE(hasSuffixIgnoreCase("image.PNG", ".png"));
  EXPECT_TRUE(hasPrefix("callnative://x", "callnative://"));
  EXPECT_FALSE(hasPrefix("Callnative://x", "callnative://"));
  EXPECT_TRUE(hasSuffix("a.json", ".json"));
  EXPECT_FALSE(hasSuffix("n", ".json"));
  EXPECT_TRUE(containsIgnoreCase("xxYeSxx", "yes"));
  EXPECT_FALSE(contains("abc", ""));
  EXPECT_EQ(toLowerAscii("AbC中"), "abc中");
  EXPECT_EQ(toUpperAscii("AbC中"), "ABC中");
}

TEST(TextTest, TrimSplitJoinReplace) {
  EXPECT_EQ(trim("  \t a b \n\r"), "a b");
  EXPECT_EQ(trim("\xE3\x80\x80中\xC2\xA0"), "中");  // ideographic space, no-break space
  EXPECT_EQ(trim("\n \n"), "");
  EXPECT_EQ(trimWhitespace(" \na\n "), "\na\n");

  const std::pair<std::pair<const char*, const char*>, std::vector<std::string>> splits[] = {
      {{"a,,b", ","}, {"a", "", "b"}},
      {{"", ","}, {""}},
      {{"a::b::", "::"}, {"a", "b", ""}},
      {{"abc", ""}, {"abc"}},
  };
  for (const auto& [in, out] : splits) {
    EXPECT_EQ(split(in.first, in.second), out) << in.first;
    EXPECT_EQ(join(out, in.second[0] ? in.second : ""), in.first);
  }
  EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(replaceAll("a'b'", "'", "\\'"), "a\\'b\\'");
  EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
}

TEST(TextTest, PrintfFormat) {
  EXPECT_EQ(format("%s-%05.2f-%d-%lu", "x", 3.14159, 7, 42UL), "x-03.14-7-42");
  const std::string longer(1000, 'z');
  EXPECT_EQ(format("[%s]", longer.c_str()), "[" + longer + "]");
}

TEST(TextTest, ObjCFormat) {
  const Json dict = Json::object({{"a", 1}});
  const std::string id = "cb_1";
  struct Case {
    std::string got;
    std::string expected;
  };
  const Case cases[] = {
      {formatObjC("javascript:adapter.callback('%@',%d, '%@')", id, 1, "{\"a\":1}"),
       "javascript:adapter.callback('cb_1',1, '{\"a\":1}')"},
      {formatObjC("%@('%@', %d, null)", "javascript:Tessarin._callback", id, -1),
       "javascript:Tessarin._callback('cb_1', -1, null)"},
      {formatObjC("%@|%@|%@|%@|%@", 1.5, true, nullptr, 7, 1.1f), "1.5|1|(null)|7|1.1"},
      {formatObjC("%ld %lld %u %lu", 5L, 6LL, -1, 3UL), "5 6 4294967295 3"},
      {formatObjC("%.2f %f %g", 3.14159, 2, 0.5), "3.14 2.000000 0.5"},
      {formatObjC("%d/%d", "12", 2.9), "12/2"},
      {formatObjC("100%% %s", std::string("done")), "100% done"},
      {formatObjC("%2$@ %1$@", "a", "b"), "b a"},
      {formatObjC("%@ %@ %d.", "a"), "a (null) ."},
      {formatObjC("%x %X %05d %-4@|%4@", 255, 255, 42, "ab", "中"), "ff FF 00042 ab  |   中"},
      {formatObjC("%@", dict), "{\n    a = 1;\n}"},
      {formatObjC("%k %", 1), "%k %"},
      {formatObjC("%.3s|%c", "abcdef", 'Z'), "abc|Z"},
      {formatObjC("no args"), "no args"},
      {formatObjC("%@-%@-%lu", std::string_view("p1"), "PluginViewUITitle", std::size_t{0}), "p1-PluginViewUITitle-0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
  const std::optional<std::string> none;
  EXPECT_EQ(formatObjC("%@", none), "(null)");
}

}  // namespace
}  // namespace platform::text
