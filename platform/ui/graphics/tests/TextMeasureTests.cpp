/*
 * The first group of tests switches TextMeasure to fixed metrics, where widths follow from the
 * font size and the UTF-16 length, so wrapping, ranges and truncation can be checked to the exact
 * number. The second group uses the real metrics of pango, where glyph widths depend on the
 * installed fonts, and therefore checks relations between measurements instead. It also repeats
 * layouts in a different order to show that a stored answer is not given to the wrong question,
 * and looks for drawn pixels within the measured width.
 */
#include <gtest/gtest.h>

#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/graphics/TextMeasure.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class FixedMetricsTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, then the switch. The setting is static, not part of the fixture,
    // and the pango tests further down need it to be off.
    PlatformTest::SetUp();
    TextMeasure::setFixedMetrics(true);
  }
};

// The texts keep the spaces that hang at a line's end, so expected values such as "aaa " include
// them.
std::vector<std::string> lineTexts(const TextFrame& frame) {
  std::vector<std::string> out;
  for (const auto& line : frame.lines) out.push_back(line.text);
  return out;
}

TEST_F(FixedMetricsTest, WidthsAreExact) {
  const TextFont f = TextFont::system(10);
  // At size 10 an ASCII character is 5 wide and any other UTF-16 unit 10. "a中b" gives 5 + 10 + 5,
  // and an emoji counts twice because it is a surrogate pair.
  struct Case {
    std::string text;
    double width;
  } cases[] = {
      {"abc", 15},             // ASCII: 0.5 em each
      {"中文", 20},             // others: 1 em each
      {"a中b", 20},
      {"😀", 20},              // two UTF-16 units
      {"ab ", 15},             // a space at the end counts
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextMeasure::sizeWithFont(c.text, f).width, c.width) << c.text;
  // A line is 1.2 times the font size high: 12 at size 10 and 24 at size 20.
  EXPECT_DOUBLE_EQ(TextMeasure::sizeWithFont("abc", f).height, 12);
  // Empty text has no line at all, so its height is 0 rather than one line.
  EXPECT_EQ(TextMeasure::sizeWithFont("", f).height, 0);
  EXPECT_DOUBLE_EQ(TextMeasure::lineHeight(TextFont::system(20)), 24);
  // Line breaks make lines; the widest one counts.
  Size two = TextMeasure::sizeWithFont("abcd\n中", f);
  // The first line is 4 * 5 = 20 wide and the second 10; two lines of 12 give the height.
  EXPECT_DOUBLE_EQ(two.width, 20);
  EXPECT_DOUBLE_EQ(two.height, 24);
}

TEST_F(FixedMetricsTest, WrappingAndLineCounts) {
  const TextFont f = TextFont::system(10);  // 5 per ASCII character
  // "aaa bbb" is 35 wide without the space after it, so it fits in 40 and in 35 but not in 30.
  // That space may hang over the edge and does not push a word down.
  struct Case {
    std::string text;
    double width;
    TextWrap wrap;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaa bbb ccc", 40, TextWrap::Word, {"aaa bbb ", "ccc"}},  // spaces hang at the line end
      {"aaa bbb ccc", 35, TextWrap::Word, {"aaa bbb ", "ccc"}},
      {"aaa bbb ccc", 30, TextWrap::Word, {"aaa ", "bbb ", "ccc"}},
      {"aaaaaaaa", 20, TextWrap::Word, {"aaaa", "aaaa"}},  // a long word breaks anywhere
      {"aaa bbb", 20, TextWrap::Char, {"aaa ", "bbb"}},
      {"abcdefg", 20, TextWrap::Char, {"abcd", "efg"}},
      {"中文中文中", 20, TextWrap::Word, {"中文", "中文", "中"}},  // CJK breaks between characters
      {"a\n\nb", 100, TextWrap::Word, {"a", "", "b"}},
      {"x", 1, TextWrap::Word, {"x"}},  // at least one character per line
  };
  for (const auto& c : cases) {
    TextLayoutOptions o;
    o.maxWidth = c.width;
    o.wrap = c.wrap;
    TextFrame frame = TextMeasure::layout(c.text, f, o);
    EXPECT_EQ(lineTexts(frame), c.lines) << c.text << " in " << c.width;
    // lineCount must agree with layout for the same input, or a view sized by one would not fit
    // the other.
    EXPECT_EQ(TextMeasure::lineCount(c.text, f, c.width, c.wrap), static_cast<int>(c.lines.size()));
  }
  Rect r = TextMeasure::boundingRect("aaa bbb ccc", f, {30, 0});
  // The widest line counts as 15, not 20, because the space hanging after "aaa" is left out here,
  // unlike a space at the end of a single measured line. The constraint height of 0 does not limit
  // the three lines of 12.
  EXPECT_EQ(r, Rect(0, 0, 15, 36));
  EXPECT_EQ(TextMeasure::boundingRect("", f, {30, 30}), Rect());
}

TEST_F(FixedMetricsTest, LineRangesCountUtf16Units) {
  TextLayoutOptions o;
  // Each emoji is 20 wide, so exactly two fill a line.
  o.maxWidth = 40;
  TextFrame frame = TextMeasure::layout("😀😀ab\ncd", TextFont::system(10), o);
  ASSERT_EQ(frame.lines.size(), 3u);
  EXPECT_EQ(frame.lines[0].location, 0u);
  EXPECT_EQ(frame.lines[0].length, 4u);  // two surrogate pairs
  EXPECT_EQ(frame.lines[1].location, 4u);
  // The range covers the line break although the line's text leaves it out. The next line
  // therefore starts at 4 + 3 = 7 and the ranges join without gaps.
  EXPECT_EQ(frame.lines[1].length, 3u);  // "ab" and the line break
  EXPECT_EQ(frame.lines[2].location, 7u);
  EXPECT_EQ(frame.lines[2].length, 2u);
}

TEST_F(FixedMetricsTest, TruncationAndDroppedLines) {
  const TextFont f = TextFont::system(10);  // "…" is 10 wide
  EXPECT_EQ(TextMeasure::truncatedTail("abcdefgh", f, 40), "abcdefgh");
  // The text is 50 wide. The ellipsis takes 10 of the 40, which leaves room for six characters of
  // 5.
  EXPECT_EQ(TextMeasure::truncatedTail("abcdefghij", f, 40), "abcdef…");
  EXPECT_EQ(TextMeasure::truncatedTail("ab cdefgh", f, 30), "ab c…");  // cut at a character
  // Room for four characters would keep "abc ", and the space is then dropped.
  EXPECT_EQ(TextMeasure::truncatedTail("abc defgh", f, 30), "abc…");   // no space before the ellipsis
  // After the ellipsis 15 remains, enough for one character of 10 but not for two.
  EXPECT_EQ(TextMeasure::truncatedTail("中文中文", f, 25), "中…");

  TextLayoutOptions head;
  head.maxWidth = 30;
  head.wrap = TextWrap::TruncateHead;
  // Cutting the head leaves 20 for the end of the text, its last four characters. Cutting the
  // middle shares the same 20 between both ends.
  EXPECT_EQ(lineTexts(TextMeasure::layout("abcdefgh", f, head)), (std::vector<std::string>{"…efgh"}));
  head.wrap = TextWrap::TruncateMiddle;
  EXPECT_EQ(lineTexts(TextMeasure::layout("abcdefgh", f, head)), (std::vector<std::string>{"ab…gh"}));
  head.wrap = TextWrap::Clip;
  TextFrame clipped = TextMeasure::layout("abcdefgh", f, head);
  EXPECT_EQ(lineTexts(clipped), (std::vector<std::string>{"abcdefgh"}));
  // Clipping leaves the text whole, 40 wide, and only limits the reported width to 30.
  EXPECT_DOUBLE_EQ(clipped.size.width, 30);

  // Two lines allowed of three: the second ends with "…".
  TextLayoutOptions two;
  two.maxWidth = 30;
  two.maxLines = 2;
  two.truncateLastLine = true;
  TextFrame frame = TextMeasure::layout("aaa bbb ccc", f, two);
  // The last line takes all the remaining text, "bbb ccc", which is 35 wide. It is cut to 20 plus
  // the ellipsis and loses the space before it.
  EXPECT_EQ(lineTexts(frame), (std::vector<std::string>{"aaa ", "bbb…"}));
  EXPECT_TRUE(frame.truncated);
  // The bounding rectangle of the last visible line: the height stops at the constraint.
  Rect r = TextMeasure::boundingRect("aaa bbb ccc", f, {30, 25}, TextWrap::Word, true);
  // A height of 25 holds two lines of 12. The width is that of "bbb…", 15 + 10.
  EXPECT_EQ(r, Rect(0, 0, 25, 24));
  // Without the last argument the constraint height is not applied, and all three lines count.
  EXPECT_EQ(TextMeasure::boundingRect("aaa bbb ccc", f, {30, 25}).size.height, 36);
}

TEST_F(FixedMetricsTest, ScaleToFitWidth) {
  const TextFont f = TextFont::system(20);  // "abcd" is 40 wide
  // Text that already fits keeps scale 1; it is not enlarged to fill 50.
  EXPECT_DOUBLE_EQ(TextMeasure::scaleToFitWidth("abcd", f, 50, 0.5), 1);
  double s = TextMeasure::scaleToFitWidth("abcd", f, 30, 0.5);
  // The exact scale is 30 / 40. A small error is accepted, but the next check demands that the
  // scaled text still fits.
  EXPECT_NEAR(s, 0.75, 0.01);
  EXPECT_LE(TextMeasure::sizeWithFont("abcd", f.withSize(20 * s)).width, 30 + 1e-6);
  // A width of 10 would need 0.25, so the given minimum of 0.5 wins and the text stays too wide.
  EXPECT_DOUBLE_EQ(TextMeasure::scaleToFitWidth("abcd", f, 10, 0.5), 0.5);
}

TEST_F(FixedMetricsTest, AttributedRunsSetFontsPerRange) {
  StyledText text;
  text.text = "ab中文";
  // A run starts with its location and length in UTF-16 units: this one covers the two Chinese
  // characters.
  text.runs.push_back({2, 2, TextFont::boldSystem(20), Rgba{1, 0, 0, 1}});
  TextFrame frame = TextMeasure::layout(text, TextFont::system(10), {});
  ASSERT_EQ(frame.lines.size(), 1u);
  EXPECT_DOUBLE_EQ(frame.size.width, 5 + 5 + 20 + 20);
  EXPECT_DOUBLE_EQ(frame.size.height, 24);  // the tallest font of the line
  // The part without a run becomes a run of its own in the default font, so the styled one comes
  // second.
  ASSERT_EQ(frame.lines[0].runs.size(), 2u);
  EXPECT_EQ(frame.lines[0].runs[1].location, 2u);
  EXPECT_EQ(frame.lines[0].runs[1].font, TextFont::boldSystem(20));
  EXPECT_EQ(frame.lines[0].runs[1].color, (Rgba{1, 0, 0, 1}));
}

TEST(TextFontTest, NamesGiveBoldAndItalic) {
  // The part after the hyphen sets the flags and is removed from the family, also when it sets
  // none, as "Regular" does. A name without a hyphen is kept whole.
  EXPECT_EQ(TextFont::named("Helvetica-Bold", 12), (TextFont{"Helvetica", 12, true, false}));
  EXPECT_EQ(TextFont::named("Avenir-Regular", 12), (TextFont{"Avenir", 12, false, false}));
  EXPECT_EQ(TextFont::named("Arial-BoldItalicMT", 12), (TextFont{"Arial", 12, true, true}));
  EXPECT_EQ(TextFont::named("Georgia", 9), (TextFont{"Georgia", 9, false, false}));
}

// ---- real metrics with pango

class PangoTextTest : public platform::testing::PlatformTest {};

TEST_F(PangoTextTest, ChineseTextHasWidthThatGrowsWithLength) {
  const TextFont f = TextFont::system(17);
  double one = TextMeasure::sizeWithFont("保险", f).width;
  double two = TextMeasure::sizeWithFont("保险代理人", f).width;
  EXPECT_GT(one, 0);
  // Five characters against two would be 2.5 times the width. Asking for more than twice leaves
  // room for differences between fonts.
  EXPECT_GT(two, one * 2);
  // Twice the font size should about double the width; 1.8 allows for rounding in the metrics.
  EXPECT_GT(TextMeasure::sizeWithFont("保险", TextFont::system(34)).width, one * 1.8);
  EXPECT_GT(TextMeasure::sizeWithFont("保险", f).height, 17);
  // Wrapping in a narrow width gives more lines.
  EXPECT_GT(TextMeasure::lineCount("请正对摄像头请正对摄像头", f, 60), 2);
  std::string cut = TextMeasure::truncatedTail("请正对摄像头请正对摄像头", f, 60);
  EXPECT_NE(cut.find("…"), std::string::npos);
  EXPECT_LE(TextMeasure::sizeWithFont(cut, f).width, 60 + 0.5);
}

TEST_F(PangoTextTest, WrapsAtWordsWithinTheWidth) {
  const TextFont f = TextFont::system(15);
  double twoWords = TextMeasure::sizeWithFont("insurance agent", f).width;
  TextLayoutOptions o;
  // The limit comes from a measurement, so the test does not depend on the font: two words fit
  // with 1 to spare, and a third does not.
  o.maxWidth = twoWords + 1;
  TextFrame frame = TextMeasure::layout("insurance agent field insurance agent", f, o);
  ASSERT_EQ(frame.lines.size(), 3u);
  EXPECT_EQ(frame.lines[0].text, "insurance agent ");
  EXPECT_EQ(frame.lines[1].text, "field insurance ");
  EXPECT_EQ(frame.lines[2].text, "agent");
  for (const auto& line : frame.lines) {
    EXPECT_LE(line.width, o.maxWidth);
    EXPECT_GT(line.height, 15);
  }
  // The line's text ends in a space, yet its width equals that of the two words alone.
  EXPECT_NEAR(frame.lines[0].width, twoWords, 0.5);
}

// Layouts are kept and answered again: every input that changes a layout
// must give its own answer, whatever was asked before.
TEST_F(PangoTextTest, ALayoutAskedAgainAnswersForItsOwnInputs) {
  const std::string text = "insurance agent field 保险代理人";
  const TextFont f = TextFont::system(15);
  auto widthOf = [](const TextFrame& frame) { return frame.size.width; };
  TextLayoutOptions wide, narrow, clipped, oneLine;
  narrow.maxWidth = 80;
  clipped.maxWidth = 80;
  clipped.wrap = TextWrap::Clip;
  oneLine.maxWidth = 80;
  oneLine.maxLines = 1;
  oneLine.truncateLastLine = true;
  // The run covers the nine letters of "insurance", so this case differs from the first only in
  // its runs.
  StyledText bold{text, {TextRun{0, 9, TextFont::boldSystem(15), std::nullopt}}};
  // Each later case differs from another in the inputs that a stored layout must tell apart:
  // width, wrap mode, line limit, font size, weight and runs.
  struct Case {
    StyledText text;
    TextFont font;
    TextLayoutOptions options;
  } cases[] = {{{text, {}}, f, wide},          {{text, {}}, f, narrow},   {{text, {}}, f, clipped},
               {{text, {}}, f, oneLine},       {{text, {}}, TextFont::system(20), wide},
               {{text, {}}, TextFont::boldSystem(15), wide}, {bold, f, wide}};
  std::vector<TextFrame> first;
  for (const auto& c : cases) first.push_back(TextMeasure::layout(c.text, c.font, c.options));
  EXPECT_GT(first[1].lines.size(), 1u);
  EXPECT_EQ(first[2].lines.size(), 1u);  // clipping keeps one line
  EXPECT_TRUE(first[3].truncated);
  EXPECT_GT(widthOf(first[4]), widthOf(first[0]));
  EXPECT_GT(widthOf(first[5]), widthOf(first[0]));
  EXPECT_GT(widthOf(first[6]), widthOf(first[0]));
  // The questions are asked again in reverse, twice, so each answer follows other neighbours than
  // it did at first. Widths are compared exactly because a repeated layout should not differ at
  // all.
  for (size_t round = 0; round < 2; ++round)
    for (size_t i = std::size(cases); i-- > 0;) {
      TextFrame again = TextMeasure::layout(cases[i].text, cases[i].font, cases[i].options);
      ASSERT_EQ(again.lines.size(), first[i].lines.size()) << i;
      EXPECT_EQ(again.size.width, first[i].size.width) << i;
      EXPECT_EQ(again.truncated, first[i].truncated) << i;
      for (size_t k = 0; k < again.lines.size(); ++k) EXPECT_EQ(again.lines[k].text, first[i].lines[k].text) << i;
    }
}

TEST_F(PangoTextTest, DrawnTextLeavesInkInItsRectangleOnly) {
  auto context = GraphicsContext::createBitmap({120, 40}, 2);
  context->drawText("分享 Share", Rect(0, 0, 120, 40), TextFont::boldSystem(18), Rgba{0, 0, 0, 1},
                    TextAlign::Center);
  Size size = TextMeasure::sizeWithFont("分享 Share", TextFont::boldSystem(18));
  // Both start values lie outside the picture, so without any ink inkRight stays -1 and the
  // assertion after the loop fails.
  int inkLeft = 1000, inkRight = -1;
  for (int y = 0; y < context->pixelHeight(); ++y)
    for (int x = 0; x < context->pixelWidth(); ++x)
      if (context->pixelAt(x, y).a > 128) inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
  ASSERT_GE(inkRight, 0);
  // Centred: the ink lies within the measured width around the middle.
  double left = (120 - size.width) / 2 * 2, right = (120 + size.width) / 2 * 2;
  // The measured width is in points and the bounds in pixels, at two pixels per point. The margin
  // of 2 pixels allows glyphs to reach slightly past their advance width.
  EXPECT_GE(inkLeft, left - 2);
  EXPECT_LE(inkRight, right + 2);
  // The bitmap is 240 pixels wide, so ink must lie on both sides of pixel 120.
  EXPECT_LT(inkLeft, 120);
  EXPECT_GT(inkRight, 120);
}

}  // namespace
}  // namespace platform::ui
