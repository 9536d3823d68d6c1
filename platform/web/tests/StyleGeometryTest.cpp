// Computed style and geometry of page elements, from the page's layout.
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/graphics/TextMeasure.h"
#include "platform/web/WebView.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

// Gives each test a web view of 320 by 480, which is the viewport the expected numbers are worked
// out from. Tests call load first, which returns once the page has finished loading, and then read
// results as strings through eval.
class StyleGeometryTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Fixed text metrics keep the sizes independent of the fonts on the machine; they are switched
    // on before the view exists, so no layout uses others.
    ui::TextMeasure::setFixedMetrics(true);
    view = WebView::initWithFrame(ui::Rect(0, 0, 320, 480));
  }
  void load(const std::string& html) {
    view->loadHTMLString(html, "http://style.test/page.html");
    // Loading finishes on the main run loop, so without this wait a script could run against a
    // page that is not there yet.
    RunLoop::main().runUntil([&] { return !view->loading(); });
  }
  std::string eval(const std::string& script) { return view->stringByEvaluatingJavaScriptFromString(script); }
  std::shared_ptr<WebView> view;
};

TEST_F(StyleGeometryTest, ComputedStyleComesFromStyleSheetsAndDefaults) {
  load("<html><head><style>.box { width: 100px; padding: 5px; border: 2px solid red; opacity: .5; }"
       "#p span { color: #00ff00; } .gone { display: none; }</style></head>"
       "<body><div id='d' class='box' style='height: 20px'>x</div><p id='p'>a <span id='s'>b</span></p>"
       "<span id='i'>inline</span><div class='gone'><em id='e'>hidden</em></div><ul><li id='li'>1</li></ul>"
       "</body></html>");
  // Values come back in computed form: ".5" as "0.5", "#00ff00" as an rgb() triple. The width
  // stays 100px because it is the content width, without the 5px padding and 2px border. The
  // paragraph's 16px, the body's 8px and list-item come from the default style sheet, as the page
  // sets none of them.
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"getComputedStyle(document.getElementById('d')).display", "block"},
      {"getComputedStyle(document.getElementById('i')).display", "inline"},
      {"getComputedStyle(document.getElementById('li')).display", "list-item"},
      {"getComputedStyle(document.querySelector('.gone')).display", "none"},
      {"getComputedStyle(document.getElementById('d')).width", "100px"},
      {"getComputedStyle(document.getElementById('d')).height", "20px"},
      {"getComputedStyle(document.getElementById('d')).paddingLeft", "5px"},
      {"getComputedStyle(document.getElementById('d')).getPropertyValue('border-top-width')", "2px"},
      {"getComputedStyle(document.getElementById('d')).opacity", "0.5"},
      {"getComputedStyle(document.getElementById('s')).color", "rgb(0, 255, 0)"},
      {"getComputedStyle(document.getElementById('p')).marginTop", "16px"},
      {"getComputedStyle(document.getElementById('p')).position", "static"},
      {"getComputedStyle(document.body).marginLeft", "8px"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
}

TEST_F(StyleGeometryTest, BoxesFollowTheLayoutAndItsChanges) {
  load("<html><head><style>body { margin: 0; } #a { width: 100px; height: 50px; padding: 5px; border: 1px solid; }"
       "#b { margin-top: 10px; height: 30px; } #rel { position: relative; margin-left: 20px; }</style></head>"
       "<body><div id='a'></div><div id='b'></div><div id='rel'><div id='in' style='height: 4px'></div></div>"
       "<div id='none' style='display: none'><p id='deep'>x</p></div></body></html>");
  // Box a is 100 + 2 * 5 + 2 * 1 = 112 wide and 50 + 10 + 2 = 62 high; the client sizes leave out
  // the border, giving 110 and 60. Box b starts at 62 + 10 = 72. The inner box measures its
  // offsets from the positioned parent, so they are 0, and its width is 320 - 20 = 300. An element
  // under display: none has no boxes and a null offsetParent, which joins as an empty entry.
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"var a = document.getElementById('a'); [a.offsetWidth, a.offsetHeight, a.clientWidth, a.clientHeight,"
       " a.clientTop, a.offsetTop, a.offsetLeft].join()",
       "112,62,110,60,1,0,0"},
      {"var r = document.getElementById('b').getBoundingClientRect(); [r.top, r.left, r.width, r.height].join()",
       "72,0,320,30"},
      {"var i = document.getElementById('in'); [i.offsetParent.id, i.offsetTop, i.offsetLeft, i.offsetWidth].join()",
       "rel,0,0,300"},
      {"[document.getElementById('deep').offsetWidth, document.getElementById('deep').getClientRects().length,"
       " document.getElementById('deep').offsetParent].join()",
       "0,0,"},
      {"[document.documentElement.clientWidth, document.documentElement.clientHeight].join()", "320,480"},
      // A change lays the page out again before the next read.
      {"document.getElementById('a').style.height = '100px'; document.getElementById('b').offsetTop", "122"},
      {"document.getElementById('a').style.display = 'none'; document.getElementById('b').offsetTop", "10"},
  };
  // The order matters, as all cases share one page and the last two change it. At a height of
  // 100px box a takes 112, putting b at 122; once a is hidden, only b's own margin of 10 is left.
  for (const auto& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
}

}  // namespace
// A cell's span is read as the HTML rules read it and kept to 1000 columns
// and 65534 rows; larger numbers once overflowed the layout's table grid.
TEST_F(StyleGeometryTest, TableCellSpansAreBounded) {
  // The second row's two cells make the two 10px columns. Parsing skips leading blanks and a plus
  // sign and stops at the first other character, so " +2x" is 2; zero, negative and non-numeric
  // values count as 1. A huge colspan still measures 20, since columns beyond the second hold no
  // cell that gives them width. A huge rowspan keeps the first column to itself in both rows, so
  // the 10px cells move to the next two and it is left with width 0.
  struct Case {
    const char* span;
    const char* expected;  // the cell's width over two columns of 10px
  } cases[] = {
      {"colspan='2'", "20"},
      {"colspan=' +2x'", "20"},
      {"colspan='0'", "10"},
      {"colspan='-5'", "10"},
      {"colspan='nine'", "10"},
      {"colspan='999999999999999'", "20"},
      // The cell's column is its own: the second row's cells move past it.
      {"rowspan='999999999999'", "0"},
      {"rowspan='-1' colspan='99999999999999999999'", "20"},
  };
  for (const auto& c : cases) {
    // A new page is loaded for each case, as the span is part of the markup. Spacing, padding and
    // margins are zero so that the cell's width is exactly the sum of its columns.
    load(std::string("<html><head><style>body { margin: 0; } table { border-spacing: 0; }"
                     " td { padding: 0; height: 3px; }</style></head><body><table>"
                     "<tr><td id='a' ") + c.span + "></td></tr><tr><td style='width: 10px'></td>"
                     "<td style='width: 10px'></td></tr></table></body></html>");
    EXPECT_EQ(eval("document.getElementById('a').offsetWidth"), c.expected)
        << c.span;
  }
}

}  // namespace platform::web
