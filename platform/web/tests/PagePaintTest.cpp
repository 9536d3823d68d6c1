// The web view's page as the renderer draws it (the engine's own picture):
// backgrounds, borders, text, images and form controls where the layout put
// them, scrolled by the view's scroll view, in any screen at its scale;
// style sheets and images loaded with the page.
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/graphics/ImageCodec.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "platform/web/WebView.h"
#include "platform/web/tests/FinishDelegate.h"
#include "standin/servers/LocalServer.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

using standin::LocalServer;
using standin::Reply;
using ui::Pixel;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// Compares channel by channel, alpha included, and not by a sum: with the default tolerance a red
// of 231 still passes for kRed (a difference of 24) and 230 does not.
bool near(Pixel a, Pixel b, int tolerance = 24) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance && d(a.a, b.a) <= tolerance;
}

// Pixels of a rectangle (in points of a scale-1 image) that are far from `from`.
int countDifferent(const ui::BitmapImage& image, const ui::Rect& r, Pixel from) {
  int n = 0;
  // The right and bottom edges are left out, so Rect(10, 200, 110, 30) covers x 10 to 119 and y
  // 200 to 229, 3300 pixels. The coordinates index pixels directly, which is why the image must
  // have scale 1.
  for (int y = static_cast<int>(r.y()); y < static_cast<int>(r.maxY()); ++y)
    for (int x = static_cast<int>(r.x()); x < static_cast<int>(r.maxX()); ++x)
      if (!near(image.data()->pixel(x, y), from, 60)) ++n;
  return n;
}

// A picture of one colour as the body of a reply. The string is built from a range, so zero bytes
// inside the PNG do not cut it short.
std::string pngOf(int width, int height, Pixel colour) {
  auto data = ui::ImageData::create(width, height);
  data->fill(colour);
  Data png = ui::ImageCodec::encodePng(*data);
  return std::string(png.begin(), png.end());
}

using testing::FinishDelegate;

class PagePaintTest : public platform::testing::PlatformTest {
 protected:
  // The fixture keeps the delegate because the tests read its counters after a load.
  void SetUp() override {
    PlatformTest::SetUp();
    ui::render::installGraphics();
    view = WebView::initWithFrame(ui::Rect(0, 0, 320, 480));
    delegate = std::make_shared<FinishDelegate>();
    view->setDelegate(delegate);
  }
  // A failed assertion in here returns from load but not from the test that called it, whose later
  // checks still run.
  void load(const std::string& html) {
    view->loadHTMLString(html, "http://app.test/page.html");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !view->loading(); }, 20.0));
  }
  // True once a load has ended in either way, false after ten seconds. Nothing here sets the
  // counters back, so a second wait in one test would return at once.
  bool waitForFinish() {
    return RunLoop::main().runUntil([&] { return delegate->finished + delegate->failed > 0; }, 10.0);
  }
  Pixel at(const std::shared_ptr<ui::BitmapImage>& image, int x, int y) { return image->data()->pixel(x, y); }
  std::string js(const std::string& script) { return view->stringByEvaluatingJavaScriptFromString(script); }

  std::shared_ptr<WebView> view;
  std::shared_ptr<FinishDelegate> delegate;
};

// With its 4px border the red box reaches from (10, 20) to (118, 78), and its red inside from (14,
// 24) to (114, 74). The green box lies below the 480 points of the view and ends at 950, which
// gives the page its height.
constexpr const char* kBoxes = R"(<html><body style="margin:0">
  <div style="position:absolute; left:10px; top:20px; width:100px; height:50px; background:#ff0000;
              border:4px solid #0000ff"></div>
  <p style="position:absolute; left:10px; top:200px; margin:0; font-size:20px; color:#000">Text 文字</p>
  <div style="position:absolute; left:10px; top:900px; width:50px; height:50px; background:#00ff00"></div>
  </body></html>)";

TEST_F(PagePaintTest, BackgroundsBordersAndTextAreDrawnWhereTheLayoutPutThem) {
  load(kBoxes);
  auto image = ui::render::renderView(view, 1);
  ASSERT_TRUE(image);
  // The first point is well inside the red area, the second in the top left corner of the border.
  // The third has x 115, past the inside edge at 114, so it is hit only if the border is added
  // outside the 100px width.
  EXPECT_TRUE(near(at(image, 60, 45), kRed)) << "background";
  EXPECT_TRUE(near(at(image, 11, 21), kBlue)) << "border";
  EXPECT_TRUE(near(at(image, 115, 73), kBlue)) << "border's far corner";
  EXPECT_TRUE(near(at(image, 200, 120), kWhite)) << "the canvas of an opaque view";
  // How many pixels the glyphs cover depends on the font, so a low bound is enough here; the strip
  // below the line, from y 240, has to be entirely blank.
  EXPECT_GT(countDifferent(*image, ui::Rect(10, 200, 110, 30), kWhite), 80) << "text";
  EXPECT_EQ(countDifferent(*image, ui::Rect(10, 240, 110, 30), kWhite), 0);

  // A view that is not opaque lets what is under the page through.
  view->setOpaque(false);
  image = ui::render::renderView(view, 1);
  // Alpha has to be exactly 0 where the page draws nothing, while the boxes keep their colours.
  EXPECT_EQ(at(image, 200, 120).a, 0);
  EXPECT_TRUE(near(at(image, 60, 45), kRed));
}

TEST_F(PagePaintTest, AViewMadeWithoutItsScrollViewPaintsThePageItself) {
  // The constructor is called directly here, unlike initWithFrame in SetUp. The new view replaces
  // that one, so it needs the delegate set again.
  view = std::make_shared<WebView>(ui::Rect(0, 0, 320, 480));
  view->setDelegate(delegate);
  load(kBoxes);
  auto image = ui::render::renderView(view, 1);
  EXPECT_TRUE(near(at(image, 60, 45), kRed));
  EXPECT_TRUE(near(at(image, 11, 21), kBlue));
}

TEST_F(PagePaintTest, TheScrollViewScrollsThePageAndTheWindowSeesItsOffset) {
  load(kBoxes);
  EXPECT_EQ(view->scrollView()->contentSize().height, 950);
  // 470 is the end of the scroll range: 950 of content less the 480 of the view.
  view->scrollView()->setContentOffset(ui::Point{0, 470});
  auto image = ui::render::renderView(view, 1);
  EXPECT_TRUE(near(at(image, 30, 450), kGreen)) << "the box at 900 is at 430 on the screen";
  // Screen rows 0 to 419 show the page from 470 to 889, the empty stretch between the text and the
  // green box.
  EXPECT_EQ(countDifferent(*image, ui::Rect(0, 0, 320, 420), kWhite), 0);
  EXPECT_EQ(js("[window.scrollY, window.pageYOffset, document.scrollingElement.scrollTop].join()"), "470,470,470");
  // The page scrolls only within itself.
  view->scrollView()->setContentOffset(ui::Point{0, 5000});
  // 5000 is far past the end, and the page still reports its greatest offset, 470.
  EXPECT_EQ(js("window.scrollY"), "470");
}

TEST_F(PagePaintTest, EveryScreenShowsThePage) {
  auto window = ui::Window::initWithFrame(ui::Rect(0, 0, 375, 667));
  // The view starts 100 points down the window, so a page point (x, y) is at (x, y + 100) on the
  // screen.
  view->setFrame(ui::Rect(0, 100, 375, 500));
  window->addSubview(view);
  window->makeKeyAndVisible();
  load(kBoxes);
  std::string path = ui::render::writeScreen("web-page");
  ASSERT_FALSE(path.empty());
  auto image = ui::BitmapImage::imageWithContentsOfFile(path);
  ASSERT_TRUE(image);
  // The test does not assume a scale but takes it from the width of the picture. At 750 pixels the
  // scale would be 2, and the page point (60, 45), which is (60, 145) in the window, would be read
  // at pixel (120, 290).
  double scale = image->pixelWidth() / 375.0;
  EXPECT_TRUE(near(image->data()->pixel(static_cast<int>(60 * scale), static_cast<int>(145 * scale)), kRed));
}

TEST_F(PagePaintTest, LinkedStyleSheetsLoadWithThePageAndHoldUpItsScripts) {
  auto server = LocalServer::start();
  ASSERT_TRUE(server);
  Reply page = Reply::bytes(R"(<html><head><link rel="stylesheet" href="/a.css"></head><body style="margin:0">
      <div id="x" class="box"></div><div id="y" class="more"></div>
      <script>window.seen = getComputedStyle(document.getElementById('x')).backgroundColor;</script>
      </body></html>)",
                            "text/html; charset=utf-8");
  server->route("/page.html", page);
  Reply sheet = Reply::bytes("@import url(b.css);\n.box { width: 40px; height: 40px; background: #0000ff; }",
                             "text/css");
  // The gate holds back the reply for a.css until openGate, so the test can look at the page in
  // the middle of its load. The sheet imported from it has no gate.
  sheet.gate = "css";
  server->route("/a.css", sheet);
  server->route("/b.css", Reply::bytes(".more { width: 40px; height: 40px; background: #00ff00; }", "text/css"));

  view->loadRequest(net::URLRequest(server->url("/page.html")));
  // Once the request is at the gate the loop runs until idle, which gives the inline script its
  // chance to run too early; otherwise the empty window.seen below would prove little.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server->waitingAt("css") == 1; }, 20.0));
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(view->loading()) << "the sheet counts for the load";
  EXPECT_EQ(js("window.seen"), "") << "the script after the sheet waits for it";
  server->openGate("css");
  ASSERT_TRUE(waitForFinish());
  EXPECT_EQ(delegate->finished, 1);
  // The script read the computed colour while it ran, so blue here means that the sheet was
  // already applied by then.
  EXPECT_EQ(js("window.seen"), "rgb(0, 0, 255)");
  EXPECT_EQ(js("document.getElementById('x').offsetWidth"), "40");

  // The imported sheet is asked for by the layout and applies once it is there.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return js("document.getElementById('y').offsetHeight") == "40"; }, 20.0));
  // The two boxes are stacked, x from 0 to 40 and y from 40 to 80, so each point is in the middle
  // of one.
  auto image = ui::render::renderView(view, 1);
  EXPECT_TRUE(near(at(image, 20, 20), kBlue));
  EXPECT_TRUE(near(at(image, 20, 60), kGreen));
  // Layout ran many times while the test polled, yet each sheet was asked for once.
  EXPECT_EQ(server->requestsTo("/a.css").size(), 1u);
  EXPECT_EQ(server->requestsTo("/b.css").size(), 1u);
}

TEST_F(PagePaintTest, ImagesTakeTheirSizesAndPixelsFromThePlatformDecoders) {
  auto server = LocalServer::start();
  ASSERT_TRUE(server);
  server->route("/pic.png", Reply::bytes(pngOf(30, 20, kGreen), "image/png"));
  server->route("/tile.png", Reply::bytes(pngOf(4, 4, kBlue), "image/png"));
  server->route("/page.html", Reply::bytes(R"HTML(<html><body style="margin:0">
      <img id="i" src="/pic.png" style="position:absolute; left:0; top:0">
      <img id="scaled" src="/pic.png" style="position:absolute; left:100px; top:0; width:60px">
      <div style="position:absolute; left:0; top:100px; width:40px; height:12px; background:url(/tile.png)"></div>
      </body></html>)HTML",
                                           "text/html; charset=utf-8"));
  view->loadRequest(net::URLRequest(server->url("/page.html")));
  ASSERT_TRUE(waitForFinish());
  // The first image has no size in the page and takes the 30 by 20 of its file. The second has
  // just a width of 60, so its height follows the ratio: 60 * 20 / 30 = 40.
  EXPECT_EQ(js("var i = document.getElementById('i'), scaled = document.getElementById('scaled');"
               "[i.offsetWidth, i.offsetHeight, scaled.offsetWidth, scaled.offsetHeight].join()"),
            "30,20,60,40");
  // The background's image is asked for by the layout, then painted.
  ui::render::renderView(view, 1);
  // The render before this is what triggers the request, so it has to come first.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server->requestsTo("/tile.png").size() == 1; }, 20.0));
  std::shared_ptr<ui::BitmapImage> image;
  // Renders anew on each turn, since the tile shows only after it has arrived and been decoded;
  // image keeps the last picture for the checks that follow. The point (38, 110) is in the tenth
  // column and third row of the 4px tiles, so it is blue only if the tile repeats.
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] {
        image = ui::render::renderView(view, 1);
        return near(at(image, 38, 110), kBlue);
      },
      5.0));
  EXPECT_TRUE(near(at(image, 15, 10), kGreen));
  // At its own size the picture would end at (130, 20), so this point is green only when it is
  // stretched to 60 by 40.
  EXPECT_TRUE(near(at(image, 150, 30), kGreen)) << "drawn at the size the page gave";
  EXPECT_TRUE(near(at(image, 45, 105), kWhite)) << "the tiles end with the box";
  EXPECT_EQ(server->requestsTo("/tile.png").size(), 1u);
}

TEST_F(PagePaintTest, FormControlsShowTheirState) {
  load(R"(<html><body style="margin:0">
      <input id="t" style="position:absolute; left:0; top:0; width:150px; height:20px; border:0">
      <input id="c" type="checkbox" style="position:absolute; left:0; top:40px; width:20px; height:20px; border:0">
      <input id="b" type="button" value="Send a form" style="position:absolute; left:0; top:80px; border:0">
      <select id="s" style="position:absolute; left:0; top:120px; border:0"><option>一</option>
        <option selected>Second choice</option></select>
      </body></html>)");
  auto image = ui::render::renderView(view, 1);
  EXPECT_EQ(countDifferent(*image, ui::Rect(0, 0, 150, 20), kWhite), 0) << "an empty field";
  EXPECT_EQ(countDifferent(*image, ui::Rect(0, 40, 20, 20), kWhite), 0) << "an unchecked box";
  // The state is set through properties, not attributes, so the next picture has to show the live
  // value and checkedness. byId stays defined for the later scripts.
  js("var byId = function (id) { return document.getElementById(id); };"
     "byId('t').value = 'typed text'; byId('c').checked = true;");
  image = ui::render::renderView(view, 1);
  EXPECT_GT(countDifferent(*image, ui::Rect(0, 0, 150, 20), kWhite), 40);
  EXPECT_GT(countDifferent(*image, ui::Rect(0, 40, 20, 20), kWhite), 10);
  // Buttons and selects are as wide as what they show.
  EXPECT_GT(std::stoi(js("byId('b').offsetWidth")), 60);
  // The select shows "Second choice", longer than the button's "Send a form". std::stoi throws on
  // text that is not a number, so a script that failed would end the test here.
  EXPECT_GT(std::stoi(js("byId('s').offsetWidth")), std::stoi(js("byId('b').offsetWidth")));
  EXPECT_GT(countDifferent(*image, ui::Rect(0, 80, 60, 16), ui::Pixel{221, 221, 221, 255}), 20);
}

TEST_F(PagePaintTest, TheViewportFollowsTheViewAndThePageIsToldOfResizes) {
  load(R"(<html><body style="margin:0"><div id="d" style="height:10px"></div><script>
      var resized = [], d = document.getElementById('d');
      window.addEventListener('resize', function () { resized.push(innerWidth + 'x' + innerHeight); });
    </script></body></html>)");
  EXPECT_EQ(js("[innerWidth, innerHeight, d.offsetWidth].join()"), "320,480,320");
  // The block d has no width of its own, so it follows the viewport from 320 to 200 along with
  // innerWidth.
  view->setFrame(ui::Rect(0, 0, 200, 300));
  // The engine's window takes the new size on its own clock.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return js("resized.join()") == "200x300"; }, 20.0));
  EXPECT_EQ(js("[innerWidth, innerHeight, d.offsetWidth].join()"), "200,300,200");
  view->setFrame(ui::Rect(10, 10, 200, 300));
  // The marker separates old from new: a resize event caused by the move would add a second
  // 200x300 beside it and change the joined text.
  js("resized.push('then')");
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(js("resized.join()"), "200x300,then") << "a move is no resize";
}

}  // namespace
}  // namespace platform::web
