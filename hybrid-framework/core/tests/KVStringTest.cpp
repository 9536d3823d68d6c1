/*
 * Tests KVString and the helpers kv_wcscmp and kv_wcsstr, mostly through tables of inputs and
 * expected results. Text is held as 16-bit units, while narrow literals are read as GBK and UTF-8
 * has its own conversions, so many cases sit at the borders between these encodings. Input that
 * cannot be converted is expected to give an empty string, not a partial one. The Format tests
 * cover two separate formatting paths and the size limits on the format and its output.
 */
#include "hybrid-framework/core/base/KVString.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace _jq_kv {
namespace {
using namespace std::literals;

// Passes the length explicitly, so zero units inside the text survive: the view of "ab\0c" gives
// four units, where a bare pointer would stop after two.
KVString units(std::u16string_view text) { return KVString(text.data(), static_cast<KVInt32>(text.size())); }

// Copies by length for the same reason, and does not touch the buffer of an empty string.
std::u16string text(const KVString& s) {
  return s.IsEmpty() ? std::u16string() : std::u16string(s.GetBuffer(), static_cast<std::size_t>(s.GetLength()));
}

TEST(KVWideStringTest, WcscmpOrdersUnitsAsSignedValues) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    KVInt32 expected;
  };
  // 0x8000 is -32768 as a signed 16-bit value, so it sorts before "a", which is 97. An unsigned
  // comparison would reverse both rows that use it.
  const char16_t high[] = {0x8000, 0};
  const std::vector<Case> cases = {
      {nullptr, nullptr, 0}, {u"a", nullptr, 1},  {nullptr, u"a", -1}, {u"abc", u"abc", 0},
      {u"abd", u"abc", 1},   {u"abc", u"abd", -1}, {u"abc", u"ab", 1}, {u"ab", u"abc", -1},
      {high, u"a", -1},      {u"a", high, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(kv_wcscmp(c.a, c.b), c.expected);
}

TEST(KVWideStringTest, WcsstrFindsTheFirstOccurrence) {
  const char16_t* hay = u"banana";
  // "ana" occurs at offsets 1 and 3 of "banana"; the earlier one must be returned.
  EXPECT_EQ(kv_wcsstr(hay, u"ana"), hay + 1);
  EXPECT_EQ(kv_wcsstr(hay, u"nab"), nullptr);
  EXPECT_EQ(kv_wcsstr(hay, u""), hay);
  EXPECT_EQ(kv_wcsstr(u"", u"a"), nullptr);
  EXPECT_EQ(kv_wcsstr(nullptr, u"a"), nullptr);
  EXPECT_EQ(kv_wcsstr(hay, u"bananas"), nullptr);
}

TEST(KVStringTest, CompareAndEquality) {
  struct Case {
    KVString a;
    KVString b;
    KVInt32 expected;
  };
  const std::vector<Case> cases = {
      {KVString(), KVString(), 0},
      {KVString(u"a"), KVString(), 1},
      {KVString(), KVString(u"a"), -1},
      {KVString(u"abc"), KVString("abc"), 0},
      {KVString(u"abc"), KVString(u"abd"), -1},
      {KVString(u"abcd"), KVString(u"abc"), 1},
      {KVString(u"\x9000"), KVString(u"a"), -1},  // 0x9000 is negative as a signed unit
      {units(u"ab\0c"sv), units(u"ab\0d"sv), -1},     // the whole text counts, zero units included
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.Compare(c.b), c.expected) << std::string(c.a.ToUtf8()) << " vs " << c.b.ToUtf8();
    // Equality has to agree with Compare in every row, including the one whose strings differ only
    // after a zero unit.
    EXPECT_EQ(c.a == c.b, c.expected == 0);
  }
}

TEST(KVStringTest, LengthsIndexAndZeroUnits) {
  KVString s = units(u"ab\0c"sv);
  EXPECT_EQ(s.GetLength(), 4);
  // Size counts bytes and GetLength counts units, two bytes to the unit.
  EXPECT_EQ(s.Size(), 8u);
  EXPECT_EQ(s[2], 0);
  EXPECT_EQ(s[3], 'c');
  EXPECT_EQ(s[-1], -1);
  // The index equal to the length is already out of range and gives -1, not a terminating zero.
  EXPECT_EQ(s[4], -1);
  EXPECT_EQ(KVString()[0], -1);

  KVString copy(s);  // copies keep every unit
  EXPECT_EQ(text(copy), text(s));
  KVString assigned;
  assigned = s.GetBuffer();  // assignment from units stops at the first zero unit
  EXPECT_EQ(text(assigned), u"ab");

  // Source and destination are the same memory here, so freeing or overwriting the old text before
  // reading it would lose the content.
  assigned = assigned.GetBuffer();  // own buffer: no effect
  EXPECT_EQ(text(assigned), u"ab");
  EXPECT_EQ(KVString(u"x", 0).IsEmpty(), true);
  EXPECT_EQ(KVString(nullptr, 3).IsEmpty(), true);
}

TEST(KVStringTest, FromGbkText) {
  EXPECT_EQ(KVString("abc").GetLength(), 3);
  // Four bytes become two units, since each of these characters takes two bytes in GBK.
  EXPECT_EQ(text(KVString("\xd6\xd0\xce\xc4")), u"中文");  // GBK for 中文
  EXPECT_TRUE(KVString("\xff\xfe").IsEmpty());         // not GBK
  EXPECT_TRUE(KVString("\xd6").IsEmpty());             // a lead byte alone
  EXPECT_TRUE(KVString(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_TRUE(KVString("").IsEmpty());
}

TEST(KVStringTest, Utf8RoundTrip) {
  KVString s = KVString::FromUtf8("保单 policy 😀");
  // 2 + 1 + 6 + 1 + 2: two Chinese characters, a space, "policy", a space and the surrogate pair.
  EXPECT_EQ(s.GetLength(), 12);  // the emoji is two units
  EXPECT_EQ(s.ToUtf8(), "保单 policy 😀");
  // 0xC3 opens a two-byte sequence whose second byte is absent.
  EXPECT_TRUE(KVString::FromUtf8("\xc3").IsEmpty());
  const char16_t lone[] = {u'a', 0xD800, 0};
  // The valid "a" before the lone surrogate is not kept either; the conversion succeeds as a whole
  // or yields nothing.
  EXPECT_EQ(KVString(lone).ToUtf8(), "");  // no UTF-8 form
}

TEST(KVStringTest, AppendAndConcatenate) {
  KVString s;
  s += "";
  EXPECT_TRUE(s.IsEmpty());
  s += "ab";
  s += KVString(u"中");
  s += KVString();
  EXPECT_EQ(text(s), u"ab中");
  // Appending a string to itself must read the old text even if the buffer has to grow for the
  // result.
  s += s;
  EXPECT_EQ(text(s), u"ab中ab中");
  EXPECT_EQ(text("x" + KVString(u"y") + "z"), u"xyz");
  EXPECT_EQ(text(KVString(u"p") + KVString(u"q")), u"pq");
}

TEST(KVStringTest, Replace) {
  struct Case {
    const char16_t* start;
    const char16_t* from;
    const char16_t* to;
    KVInt32 count;
    const char16_t* result;
  };
  // The scan resumes after the replaced text, never inside it. In "aaa" the match at 0 moves the
  // scan to 2, where a single "a" remains, giving "ba". Doubling the quotes depends on this too,
  // because the replacement contains the text being searched for.
  const std::vector<Case> cases = {
      {u"banana", u"a", u"xy", 3, u"bxynxynxy"},
      {u"banana", u"a", u"", 0, u"banana"},  // replacing by nothing is refused
      {u"aaa", u"aa", u"b", 1, u"ba"},       // matches do not overlap
      {u"banana", u"q", u"z", 0, u"banana"},
      {u"banana", u"", u"z", 0, u"banana"},
      {u"", u"a", u"b", 0, u""},
      {u"a'b'c", u"'", u"''", 2, u"a''b''c"},
      {u"中文中", u"中", u"英", 2, u"英文英"},
  };
  for (const auto& c : cases) {
    KVString s(c.start);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count) << KVString(c.start).ToUtf8();
    EXPECT_EQ(text(s), c.result);
  }
  KVString s(u"abc");
  EXPECT_EQ(s.Replace(nullptr, u"x"), 0);
  EXPECT_EQ(s.Replace(u"b", nullptr), 0);
}

TEST(KVStringTest, FormatOnBothPaths) {
  struct Case {
    std::function<void(KVString&)> format;
    std::u16string expected;
  };
  const char16_t* name = u"张三";
  // The expected texts show the difference between the paths. In "%s:%5d" the own path reads "%5"
  // as an unknown conversion and drops it, so the "d" is left as ordinary text and the 7 is never
  // printed. Without "%s", "%5d" pads to five places as in C.
  const std::vector<Case> cases = {
      {[](KVString& s) { s.Format("%d", -5); }, u"-5"},
      {[](KVString& s) { s.Format("%5d", 7); }, u"    7"},                    // C formatting
      {[](KVString& s) { s.Format("%.2f|%x|%u", 1.5, 255u, 4000000000u); }, u"1.50|ff|4000000000"},
      {[](KVString& s) { s.Format(u"共%d条", 3); }, u"共3条"},
      {[=](KVString& s) { s.Format("%s:%5d", name, 7); }, u"张三:d"},         // own path: no widths
      {[=](KVString& s) { s.Format("%s %d%% %i %u %x", name, -1, 2, 3u, 0xabu); }, u"张三 -1% 2 3 ab"},
      {[=](KVString& s) { s.Format("%s|%f|%g|%e", name, 0.5, 0.25, 1.0); }, u"张三|0.500000|0.25|1.000000e+00"},
      {[](KVString& s) { s.Format("%s", u""); }, u""},
      {[](KVString& s) { s.Format("[%s]", static_cast<const char16_t*>(nullptr)); }, u"[]"},
      {[](KVString& s) { s.Format("%s%q!", u"a"); }, u"a!"},                   // unknown conversion: nothing
      {[](KVString& s) { s.Format("%s%", u"a"); }, u"a"},                      // a trailing "%": nothing
      {[](KVString& s) { s.Format(KVString(), 1); }, u""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Starting from other text shows that Format replaces the content, even when the result is
    // empty.
    KVString s(u"previous");
    cases[i].format(s);
    EXPECT_EQ(text(s), cases[i].expected) << "case " << i;
  }
}

TEST(KVStringTest, FormatLimits) {
  struct Case {
    std::u16string format;
    bool formatted;
  };
  const std::vector<Case> cases = {
      {std::u16string(255, u'a'), true},
      {std::u16string(256, u'a'), false},
      {std::u16string(254, u'中') + u"%d", false},  // 256 units, although its GBK form fits
      {std::u16string(253, u'中') + u"%d", true},   // 255 units: 506 GBK bytes + "7"
      {u"%s😀", false},                                // the format has no GBK form
  };
  for (const auto& c : cases) {
    KVString s(u"previous");
    // The 7 is passed to every format; those without "%d" simply leave it unused.
    s.Format(KVString(c.format.c_str()), 7);
    EXPECT_EQ(!s.IsEmpty(), c.formatted) << c.format.size();
  }
  // A 255-unit format is kept whole.
  KVString s;
  s.Format(KVString(std::u16string(255, u'b').c_str()));
  EXPECT_EQ(s.GetLength(), 255);

  // Expansions beyond 511 GBK bytes give no output rather than a cut text.
  std::u16string big(200, u'x');
  // Three times 200 is 600 bytes, over the limit, while the 400 bytes of the two-part format below
  // still fit.
  s.Format("%s%s%s", big.c_str(), big.c_str(), big.c_str());
  EXPECT_TRUE(s.IsEmpty());
  s.Format("%s%s", big.c_str(), big.c_str());
  EXPECT_EQ(s.GetLength(), 400);
  // The same limit applies to C formatting: two fields padded to 300 need 600 bytes.
  s.Format("%300d%300d", 1, 2);
  EXPECT_TRUE(s.IsEmpty());
  const char16_t emoji[] = {0xD83D, 0xDE00, 0};
  s.Format("%s", emoji);  // no GBK form for the argument
  EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
}  // namespace _jq_kv
