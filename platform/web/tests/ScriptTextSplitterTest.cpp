// Inline script texts taken out before gumbo parses a page give the same
// document as gumbo parsing the page whole, wherever the scripts stand.
#include "platform/web/dom/ScriptTextSplitter.h"

#include <ostream>

#include <gtest/gtest.h>

#include "platform/web/dom/HtmlParser.h"

namespace platform::web::dom {
namespace {

// At 304 characters this is long enough for a script text to be taken out, while texts such as
// "var a;" in ShortOnesStay are left in place. It is a JavaScript comment, so it can follow other
// script code.
const std::string kLong = "/*" + std::string(300, 'x') + "*/";

struct SplitCase {
  // Also becomes the suffix of the generated test's name, so it must be unique and made of
  // characters gtest accepts there.
  const char* name;
  // A std::string rather than a char pointer, because the Nul case carries a zero byte that would
  // end a C string early.
  std::string html;
  std::size_t taken;  // texts taken out
};

// Builds the page with or without splitting and returns the serialized tree followed by each
// script in brackets, in the order build() hands them over. The loop has to run until build()
// returns null, since the tree is serialized only after it. The brackets keep script boundaries
// visible: "[a][b]" differs from "[ab]".
std::string tree(const std::string& html, bool split) {
  auto doc = Document::create();
  DocumentBuilder builder(doc, html, split);
  std::string scripts;
  while (auto script = builder.build()) scripts += "[" + script->textContent() + "]";
  return serializeNode(*doc->root()) + "|" + scripts;
}

// gtest finds this overload by argument-dependent lookup and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class ScriptTextSplitterTest : public ::testing::TestWithParam<SplitCase> {};

// The count is checked besides the trees, because a splitter that took nothing out would still
// give equal trees.
TEST_P(ScriptTextSplitterTest, TheDocumentIsTheOneGumboBuildsFromThePageWhole) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(splitScriptTexts(c.html).texts.size(), c.taken);
  EXPECT_EQ(tree(c.html, true), tree(c.html, false));
}

// In DoubleEscaped the inner script tag after "<!--" makes the first end tag only leave the
// double-escaped state, so the second one closes the script. With a further end tag before the
// long text, that text falls outside the script and 0 are taken. In AfterBogusComment the CDATA
// section outside foreign content is a comment ending at the first ">", so the script after it is
// real.
INSTANTIATE_TEST_SUITE_P(
    Pages, ScriptTextSplitterTest,
    ::testing::Values(
        SplitCase{"Plain", "<html><head><script>var a = 1;" + kLong + "</script></head><body>x</body></html>", 1},
        SplitCase{"Attributes", "<script type=\"text/javascript\" data-x='a>b'>" + kLong + "</script><p>after</p>", 1},
        SplitCase{"EndTagLookalikes", "<script>var s = '</scrip' + 't>'; var t = '</scriptx>';" + kLong +
                                          "</SCRIPT ><p>after</p>", 1},
        SplitCase{"DoubleEscaped", "<script><!-- <script> document.write('</script>') --> " + kLong +
                                       "</script><p>after</p>", 1},
        SplitCase{"DoubleEscapedThenEscapedEnd", "<script><!-- <script> x('</script>') </script> -->" + kLong +
                                                     "</script><p>after</p>", 0},
        SplitCase{"EscapedEndsTheScript", "<script><!-- " + kLong + " </script> --><p>after</p>", 1},
        SplitCase{"LineBreaks", "<script>var a = 1;\r\nvar b = 2;\rvar c;" + kLong + "</script>", 1},
        SplitCase{"InTextArea", "<textarea><script>" + kLong + "</script></textarea><script>" + kLong + "</script>", 1},
        SplitCase{"InComment", "<!-- <script>" + kLong + "</script> --><!--><script>" + kLong + "</script>", 1},
        SplitCase{"InAttribute", "<div title=\"<script>" + kLong + "</script>\">d</div><p>after</p>", 0},
        SplitCase{"InStyle", "<style>a{} /* <script>" + kLong + "</script> */</style><p>s</p>", 0},
        SplitCase{"ShortOnesStay", "<script>var a;</script><script>" + kLong + "</script><script>b()</script>", 1},
        SplitCase{"Unclosed", "<p>x</p><script>" + kLong, 1},
        SplitCase{"ForeignContentStaysWhole", "<svg><script>" + kLong + "</script></svg><script>" + kLong +
                                                  "</script>", 0},
        SplitCase{"InTemplate", "<template><script>" + kLong + "</script></template><p>t</p>", 1},
        SplitCase{"AfterBogusComment", "<!DOCTYPE html><?xml x><![CDATA[ <script> ]]><script>" + kLong +
                                           "</script>", 1},
        SplitCase{"Nul", "<script>" + kLong + std::string(1, '\0') + "</script>", 0}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(ScriptTextSplitter, TextsGoBackToTheirScriptsByPlace) {
  std::string html = "<p>a</p><script id=\"one\">" + kLong + "1</script><script id=\"two\">" + kLong + "2</script>";
  SplitScripts split = splitScriptTexts(html);
  ASSERT_EQ(split.texts.size(), 2u);
  for (const auto& [offset, text] : split.texts) {
    // Offsets count in the shortened page, not the original, and point at the "<" of the script's
    // start tag.
    EXPECT_EQ(split.html.compare(offset, 8, "<script "), 0);
    // The digit added after the long text is its last character, so it tells which script a text
    // came from.
    EXPECT_EQ(text.back(), split.html.compare(offset, 16, "<script id=\"one\"") == 0 ? '1' : '2');
  }
  // The markup without the two texts is 60 characters; a single text left behind would pass 300.
  EXPECT_LT(split.html.size(), 100u);
}

}  // namespace
}  // namespace platform::web::dom
