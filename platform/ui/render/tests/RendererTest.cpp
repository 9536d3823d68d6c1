/*
 * Draws views built in code into bitmaps and checks single pixels, or counts of pixels that differ
 * from a background. Most tests put views on a white board and pass it to renderView(), which
 * needs no window; the sample screen, alert and file name tests show a key window and go through
 * writeScreen() or snapshotKeyWindow(). Sample positions are given in points and at() turns them
 * into pixels by the image's scale, so the same position works at scale 1 and 2. Where time
 * matters, a test advances the main run loop between two renders.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "platform/ui/render/tests/RenderTestSupport.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui::render {
namespace {
namespace fs = std::filesystem;
using namespace render::testing;

class RendererTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    installGraphics();
  }

  // A white 100 x 100 board to put views on.
  std::shared_ptr<View> board(double side = 100) {
    // The frame starts at the origin, so the frame of a view put on the board is also its place in
    // the image.
    auto b = View::initWithFrame(Rect(0, 0, side, side));
    b->setBackgroundColor(Color::white());
    return b;
  }

  static std::shared_ptr<View> colored(const Rect& frame, const Color& c) {
    auto v = View::initWithFrame(frame);
    v->setBackgroundColor(c);
    return v;
  }

  // How many pixels inside a rectangle (points) differ from a colour.
  static int countDifferent(const BitmapImage& image, const Rect& r, Pixel from, int tolerance = 40) {
    // Steps by one pixel, 1 / scale points, and leaves out the right and bottom edges: a 40 x 20
    // rectangle at scale 2 takes 80 x 40 samples. A pixel counts as soon as one channel is off by
    // more than the tolerance. at() does no range check of its own, so the rectangle has to lie
    // inside the image.
    int n = 0;
    for (double y = r.minY(); y < r.maxY(); y += 1.0 / image.scale())
      for (double x = r.minX(); x < r.maxX(); x += 1.0 / image.scale())
        if (!isNear(at(image, x, y), from, tolerance)) ++n;
    return n;
  }

  std::shared_ptr<Window> keyWindow(const Color& background) {
    auto window = Window::create();
    auto root = ViewController::create();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    root->view()->setBackgroundColor(background);
    // Lets work queued by showing the window finish before the caller adds views or draws.
    RunLoop::main().runUntilIdle();
    return window;
  }
};

// A screen of the application's kind: a gradient header with a title, a
// rounded card with a border and a shadow, a round clipped avatar, a decoded
// image, a button and a truncated two-line label, all in Chinese.
TEST_F(RendererTest, SampleScreenRendersToAPngThatLooksRight) {
  // White differs from this page colour by 15 in red and green and by 10 in blue, more than
  // near()'s default tolerance of 6, so white parts can be told from the page.
  const Color page = Color::rgb255(240, 240, 245);
  auto window = keyWindow(page);
  auto root = window->rootViewController()->view();

  // The view is given a gradient layer as its own layer. layerPtr() hands it back as the base
  // type, and the cast reaches the gradient's setters.
  auto header = std::make_shared<View>(Rect(0, 0, 375, 64), GradientLayer::layer());
  auto gradient = std::dynamic_pointer_cast<GradientLayer>(header->layerPtr());
  gradient->setColors({Color::red(), Color::blue()});
  // Start and end are fractions of the layer's size: from the middle of the left edge to the
  // middle of the right edge, whatever the width.
  gradient->setStartPoint({0, 0.5});
  gradient->setEndPoint({1, 0.5});
  root->addSubview(header);
  auto title = Label::initWithFrame(Rect(100, 20, 175, 44));
  title->setText("保单管理");
  title->setFont(Font::boldSystemFontOfSize(18));
  title->setTextColor(Color::white());
  title->setTextAlignment(TextAlignment::Center);
  header->addSubview(title);

  auto card = colored(Rect(20, 90, 335, 120), Color::white());
  card->layer().setCornerRadius(12);
  card->layer().setBorderWidth(1);
  card->layer().setBorderColor(Color::rgb255(204, 51, 51));
  card->layer().setShadowOpacity(0.6);
  card->layer().setShadowRadius(6);
  card->layer().setShadowOffset({0, 4});
  root->addSubview(card);
  auto name = Label::initWithFrame(Rect(16, 16, 300, 24));
  name->setText("客户：张三");
  card->addSubview(name);
  auto premium = Label::initWithFrame(Rect(16, 48, 300, 24));
  premium->setText("年缴保费：¥1,280.00");
  premium->setTextColor(Color::darkGray());
  card->addSubview(premium);

  auto avatar = colored(Rect(40, 230, 80, 80), Color::white());
  avatar->layer().setCornerRadius(40);
  avatar->setClipsToBounds(true);
  // The child overhangs the 80 x 80 avatar by 10 points on each side, so red would show outside
  // the circle if clipping failed.
  avatar->addSubview(colored(Rect(-10, -10, 100, 100), Color::red()));
  root->addSubview(avatar);

  // A 2 x 2 checkerboard of blue and yellow, decoded from PNG bytes.
  auto cells = ImageData::create(2, 2);
  cells->setPixel(0, 0, kBlue);
  cells->setPixel(1, 1, kBlue);
  cells->setPixel(1, 0, Pixel{255, 255, 0, 255});
  cells->setPixel(0, 1, Pixel{255, 255, 0, 255});
  auto decoded = Image::imageWithData(ImageCodec::encodePng(*cells));
  ASSERT_TRUE(decoded);
  auto picture = ImageView::initWithFrame(Rect(150, 230, 80, 80));
  picture->setImage(decoded);
  root->addSubview(picture);

  auto submit = Button::buttonWithType(ButtonType::Custom);
  submit->setFrame(Rect(20, 340, 335, 44));
  submit->setBackgroundColor(Color::systemBlue());
  submit->layer().setCornerRadius(6);
  submit->setTitle("提交投保单", control_state::kNormal);
  root->addSubview(submit);

  auto note = Label::initWithFrame(Rect(20, 400, 335, 44));
  note->setNumberOfLines(2);
  note->setFont(Font::systemFontOfSize(15));
  note->setText("温馨提示：投保前请仔细阅读保险条款、投保须知及免责说明，确认无误后再提交投保单，以免影响您的权益。");
  root->addSubview(note);

  std::string path = writeScreen("sample");
  ASSERT_FALSE(path.empty());
  // No screens folder is set in this test, so the file goes to the one in the sandbox's home.
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(sandbox::home()) / "screens");
  auto image = BitmapImage::imageWithContentsOfFile(path);
  ASSERT_TRUE(image);
  // 750 x 1334 pixels are 375 x 667 points at scale 2.
  ASSERT_EQ(image->pixelWidth(), 750);
  ASSERT_EQ(image->pixelHeight(), 1334);
  // Wraps the decoded pixels again at scale 2 so that at() can take points: (5, 330) then reads
  // pixel (10, 660).
  image = BitmapImage::imageWithData(image->data(), 2);

  const Pixel pageColour{240, 240, 245, 255};
  EXPECT_TRUE(near(at(*image, 5, 330), pageColour)) << "background";
  // The gradient runs from red at the left to blue at the right.
  EXPECT_TRUE(near(at(*image, 1, 50), kRed, 10)) << "gradient start";
  EXPECT_TRUE(near(at(*image, 374, 50), kBlue, 10)) << "gradient end";
  // 187.5 is half of 375, where red and blue mix to about 128 each. The title lies over this area,
  // so pixels that differ from the mix are accepted as well.
  EXPECT_TRUE(near(at(*image, 187.5, 30), Pixel{128, 0, 128, 255}, 12) || countDifferent(*image, Rect(150, 30, 75, 20), Pixel{128, 0, 128, 255}) > 0);
  // The card's border, its inside, its rounded corner and the shadow under it.
  EXPECT_TRUE(near(at(*image, 20.25, 150), Pixel{204, 51, 51, 255}, 12)) << "border";
  EXPECT_TRUE(near(at(*image, 340, 190), kWhite)) << "inside the card";
  // The point is inside the card's frame but about 16 points from (32, 102), the centre of the
  // corner's curve, whose radius is 12.
  EXPECT_FALSE(near(at(*image, 20.5, 90.5), kWhite, 8)) << "the corner is cut";
  // The card ends at y 210 and its shadow, moved down by 4, is centred on an edge at 214, so y 213
  // is still dark. The point at y 235 is 21 points past that edge, beyond the reach of a blur of
  // radius 6.
  Pixel shadow = at(*image, 187, 213);
  EXPECT_LT(shadow.r, 225) << "shadow below the card";
  EXPECT_TRUE(near(at(*image, 300, 235), pageColour)) << "the shadow fades out";
  // The avatar's red fill is clipped to the circle.
  EXPECT_TRUE(near(at(*image, 80, 270), kRed)) << "inside the clip";
  // The circle's centre is (80, 270) and its radius 40. (42, 232) is about 54 away and so outside;
  // (41, 270) is 39 away, just inside, and its wide tolerance leaves room for a smoothed edge.
  EXPECT_TRUE(near(at(*image, 42, 232), pageColour)) << "outside the rounded clip";
  EXPECT_TRUE(near(at(*image, 41, 270), kRed, 40)) << "left edge of the circle";
  // The image view stretches the 2 x 2 board over its frame.
  EXPECT_TRUE(near(at(*image, 160, 240), kBlue, 20));
  // Each cell becomes 40 x 40 points, so x 160 is in the top left cell and x 220 in the top right
  // one, both 30 points from the seam where scaling may blend the colours.
  EXPECT_TRUE(near(at(*image, 220, 240), Pixel{255, 255, 0, 255}, 20));
  // The button's title is drawn in white on blue.
  EXPECT_TRUE(near(at(*image, 25, 362), Pixel{0, 122, 255, 255}));
  // Text is checked by counting pixels unlike the background, which holds for any font that has
  // the characters; comparing exact glyph pixels would tie the test to one font.
  EXPECT_GT(countDifferent(*image, Rect(130, 350, 115, 24), Pixel{0, 122, 255, 255}), 50);
  // The labels are drawn.
  EXPECT_GT(countDifferent(*image, Rect(36, 106, 100, 24), kWhite), 50);
  EXPECT_GT(countDifferent(*image, Rect(20, 400, 335, 44), pageColour), 200);
  // The status bar's time is there.
  EXPECT_GT(countDifferent(*image, Rect(160, 0, 55, 20), pageColour), 10);
}

TEST_F(RendererTest, AlphaAndHiddenAreRespected) {
  struct Case {
    const char* name;
    double alpha;
    bool hidden;
    Pixel expected;
  };
  const Case cases[] = {
      {"opaque", 1, false, kRed},
      {"half transparent over white", 0.5, false, Pixel{255, 128, 128, 255}},
      {"hidden", 1, true, kWhite},
      {"fully transparent", 0, false, kWhite},
  };
  // At alpha 0.5 red over white stays 255 in red and gets 255 x 0.5, about 128, in green and blue.
  // The second point, outside the view, must stay white in each case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = board();
    auto v = colored(Rect(10, 10, 50, 50), Color::red());
    v->setAlpha(c.alpha);
    v->setHidden(c.hidden);
    b->addSubview(v);
    auto image = renderView(b, 1);
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(at(*image, 30, 30), c.expected));
    EXPECT_TRUE(near(at(*image, 80, 80), kWhite));
  }

  // A view's alpha applies to its picture as a whole: a red child over its
  // blue parent shows red at half strength, not red over blue.
  auto b = board();
  auto parent = colored(Rect(10, 10, 60, 60), Color::blue());
  parent->setAlpha(0.5);
  parent->addSubview(colored(Rect(0, 0, 30, 30), Color::red()));
  b->addSubview(parent);
  auto image = renderView(b, 1);
  // Red first covers blue, then the result fades over white: (255, 128, 128). With alpha applied
  // to parent and child separately, half blue over white would be (128, 128, 255) and half red
  // over that about (192, 64, 128).
  EXPECT_TRUE(near(at(*image, 20, 20), Pixel{255, 128, 128, 255}));
  EXPECT_TRUE(near(at(*image, 60, 60), Pixel{128, 128, 255, 255}));

  // A hidden parent hides its subviews.
  parent->setAlpha(1);
  // Alpha is back at 1, so only the hidden flag can make the point white.
  parent->setHidden(true);
  image = renderView(b, 1);
  EXPECT_TRUE(near(at(*image, 20, 20), kWhite));
}

TEST_F(RendererTest, QuarterTurnMovesPixels) {
  // A 40 x 20 bar, red on its left half and blue on its right, centred at (50, 50).
  struct Case {
    const char* name;
    std::function<void(View&)> turn;
  };
  const Case cases[] = {
      {"affine", [](View& v) { v.setTransform(AffineTransform::makeRotation(kPi / 2)); }},
      {"3D about z", [](View& v) { v.layer().setTransform(Transform3D::makeRotation(kPi / 2, 0, 0, 1)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = board();
    auto bar = View::initWithFrame(Rect(30, 40, 40, 20));
    bar->addSubview(colored(Rect(0, 0, 20, 20), Color::red()));
    bar->addSubview(colored(Rect(20, 0, 20, 20), Color::blue()));
    b->addSubview(bar);
    auto before = renderView(b, 1);
    EXPECT_TRUE(near(at(*before, 35, 50), kRed));
    EXPECT_TRUE(near(at(*before, 65, 50), kBlue));
    // The turn is about the centre (50, 50) and maps an offset (x, y) to (-y, x). The red point at
    // (35, 50) has the offset (-15, 0), which becomes (0, -15), or (50, 35).
    c.turn(*bar);
    auto after = renderView(b, 1);
    // Turned clockwise on screen: the left half is now on top.
    EXPECT_TRUE(near(at(*after, 50, 35), kRed));
    EXPECT_TRUE(near(at(*after, 50, 65), kBlue));
    // The turned bar covers x 40 to 60 and y 30 to 70, so its old ends are bare board again.
    EXPECT_TRUE(near(at(*after, 35, 50), kWhite));
    EXPECT_TRUE(near(at(*after, 65, 50), kWhite));
  }
}

TEST_F(RendererTest, AnimationsInFlightAreDrawnAtTheirCurrentValues) {
  auto b = board();
  // This frame puts the layer's position at its centre, (90, 50), the same as the end of the move
  // below.
  auto v = colored(Rect(80, 40, 20, 20), Color::red());
  b->addSubview(v);
  // The model is at its end already; the presentation moves from x 10 to 90.
  auto move = BasicAnimation::animationWithKeyPath("position");
  move->setFromValue(Point{10, 50});
  move->setToValue(Point{90, 50});
  move->setDuration(1);
  move->setTimingFunction(MediaTimingFunction::functionWithName(kMediaTimingFunctionLinear));
  auto fade = BasicAnimation::animationWithKeyPath("opacity");
  fade->setFromValue(0.0);
  fade->setToValue(1.0);
  fade->setDuration(1);
  fade->setTimingFunction(MediaTimingFunction::functionWithName(kMediaTimingFunctionLinear));
  v->layer().addAnimation(move, "move");
  v->layer().addAnimation(fade, "fade");
  // Linear timing makes half the time half the way: x is 10 + 80 x 0.5 = 50 and opacity 0.5, so
  // red over white reads (255, 128, 128). White at (90, 50) shows that the model's position was
  // not the one drawn.
  RunLoop::main().advance(0.5);
  auto halfway = renderView(b, 1);
  EXPECT_TRUE(near(at(*halfway, 50, 50), Pixel{255, 128, 128, 255}, 8));
  EXPECT_TRUE(near(at(*halfway, 90, 50), kWhite));
  // 1.1 seconds have now passed, more than either duration. The layer's own position and opacity
  // are drawn, which is why the view had to start at the end of the move.
  RunLoop::main().advance(0.6);
  auto done = renderView(b, 1);
  EXPECT_TRUE(near(at(*done, 90, 50), kRed));
  EXPECT_TRUE(near(at(*done, 50, 50), kWhite));
}

TEST_F(RendererTest, TransformsThatCannotBeInvertedDrawNothing) {
  auto b = board();
  auto v = colored(Rect(10, 10, 50, 50), Color::red());
  // A zero x scale makes the determinant 0. The view collapses onto the line x = 35 through its
  // centre, so the point sampled below is where a stray trace would show.
  v->setTransform(AffineTransform::makeScale(0, 1));
  b->addSubview(v);
  EXPECT_TRUE(near(at(*renderView(b, 1), 35, 35), kWhite));
}

TEST_F(RendererTest, SublayerTransformScalesAboutTheAnchor) {
  auto b = board();
  // The anchor is the board's centre, so the red view shrinks from 0..100 to 25..75 on both axes.
  // Scaling about the origin would give 0..50 and leave (70, 70) white. The board's own background
  // is not a sublayer and still fills the image.
  b->layer().setSublayerTransform(Transform3D::makeScale(0.5, 0.5, 1));
  b->addSubview(colored(Rect(0, 0, 100, 100), Color::red()));
  auto image = renderView(b, 1);
  EXPECT_TRUE(near(at(*image, 10, 10), kWhite));
  EXPECT_TRUE(near(at(*image, 30, 30), kRed));
  EXPECT_TRUE(near(at(*image, 70, 70), kRed));
  EXPECT_TRUE(near(at(*image, 90, 90), kWhite));
}

TEST_F(RendererTest, MasksToBoundsClipsSubviewsToTheRoundedBounds) {
  for (bool clips : {true, false}) {
    SCOPED_TRACE(clips ? "clips" : "does not clip");
    auto b = board();
    auto box = colored(Rect(20, 20, 60, 60), Color::blue());
    box->layer().setCornerRadius(20);
    box->setClipsToBounds(clips);
    // On the board the red child covers 10 to 50 on both axes and the box 20 to 80. (15, 15) is
    // therefore red outside the bounds, and (21, 21) is inside them but about 27 points from the
    // corner curve's centre at (40, 40), past its radius of 20.
    box->addSubview(colored(Rect(-10, -10, 40, 40), Color::red()));
    b->addSubview(box);
    auto image = renderView(b, 1);
    EXPECT_TRUE(near(at(*image, 35, 35), kRed));
    // Inside the bounds but outside the rounded corner, and outside the bounds.
    EXPECT_TRUE(near(at(*image, 21, 21), clips ? kWhite : kRed));
    EXPECT_TRUE(near(at(*image, 15, 15), clips ? kWhite : kRed));
    // The blue background itself is rounded either way.
    EXPECT_TRUE(near(at(*image, 78, 78), kWhite));
    // Measured from the bottom right curve's centre, (60, 60), this point is about 14 away and
    // inside; (78, 78) is about 25 away and cut off.
    EXPECT_TRUE(near(at(*image, 70, 70), kBlue));
  }
}

TEST_F(RendererTest, BorderLiesInsideTheBoundsOverTheSubviews) {
  auto b = board();
  auto box = colored(Rect(20, 20, 60, 60), Color::white());
  box->layer().setBorderWidth(4);
  box->layer().setBorderColor(Color::blue());
  // The child reaches the box's left, top and right edges, under the border. The border takes y 20
  // to 24 at the top, so y 21 has to be blue and y 26 red.
  box->addSubview(colored(Rect(0, 0, 60, 30), Color::red()));
  b->addSubview(box);
  auto image = renderView(b, 1);
  EXPECT_TRUE(near(at(*image, 21, 50), kBlue));
  EXPECT_TRUE(near(at(*image, 40, 21), kBlue)) << "the border covers the subview";
  EXPECT_TRUE(near(at(*image, 40, 26), kRed));
  EXPECT_TRUE(near(at(*image, 19, 50), kWhite)) << "nothing outside the bounds";
}

TEST_F(RendererTest, ShadowFollowsItsPathColourAndOffset) {
  auto b = board();
  auto box = colored(Rect(20, 20, 40, 40), Color::white());
  box->layer().setShadowColor(Color::blue());
  box->layer().setShadowOpacity(1);
  // Without blur the shadow is a sharp copy of the box, moved from 20..60 to 40..80. (70, 70) lies
  // in the shadow alone, while at (40, 40) the box covers it.
  box->layer().setShadowRadius(0);
  box->layer().setShadowOffset({20, 20});
  b->addSubview(box);
  auto image = renderView(b, 1);
  EXPECT_TRUE(near(at(*image, 70, 70), kBlue)) << "offset shadow";
  EXPECT_TRUE(near(at(*image, 40, 40), kWhite)) << "the view over its shadow";
  EXPECT_TRUE(near(at(*image, 10, 70), kWhite));

  // A shadow path replaces the shape the shadow is cast from.
  box->layer().setShadowPath(BezierPath::withRect(Rect(40, 40, 20, 20)));
  image = renderView(b, 1);
  // The path is in the layer's own coordinates: 40..60 plus the box's origin of 20 and the offset
  // of 20 gives 80..100. The old shadow at (70, 70) must be gone.
  EXPECT_TRUE(near(at(*image, 90, 90), kBlue));
  EXPECT_TRUE(near(at(*image, 70, 70), kWhite));
}

TEST_F(RendererTest, ContentsArePlacedByContentMode) {
  // A 10 x 10 red image (a 20 x 10 one for the aspect cases) in a 40 x 40 view.
  struct Case {
    ContentMode mode;
    bool wide;
    Point red;
    Point white;
  };
  // Points are in the view. A negative white point marks a mode that fills the view, where no
  // white is left to check. Aspect fit scales 20 x 10 by 2 to 40 x 20, which covers y 10 to 30 and
  // leaves (20, 5) white; aspect fill scales it by 4 to 80 x 40 and covers everything.
  const Case cases[] = {
      {ContentMode::ScaleToFill, false, {2, 2}, {-1, -1}},
      {ContentMode::Center, false, {20, 20}, {2, 2}},
      {ContentMode::TopLeft, false, {2, 2}, {20, 20}},
      {ContentMode::BottomRight, false, {38, 38}, {20, 20}},
      {ContentMode::ScaleAspectFit, true, {20, 20}, {20, 5}},
      {ContentMode::ScaleAspectFill, true, {2, 2}, {-1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    auto b = board(40);
    auto iv = ImageView::initWithFrame(Rect(0, 0, 40, 40));
    // Image and render share scale 2, so the modes that do not scale draw the 20 x 20 pixels one
    // to one.
    iv->setImage(solidImage(c.wide ? 20 : 10, 10, kRed, 2));
    iv->setContentMode(c.mode);
    b->addSubview(iv);
    auto image = renderView(b, 2);
    EXPECT_TRUE(near(at(*image, c.red.x, c.red.y), kRed));
    if (c.white.x >= 0) {
      EXPECT_TRUE(near(at(*image, c.white.x, c.white.y), kWhite));
    }
  }
}

TEST_F(RendererTest, ShapeLayerStrokesTheRequestedPartOfItsPath) {
  struct Case {
    double start, end;
    bool leftDrawn, rightDrawn;
  };
  // The line runs from x 10 to 90, so 0.5 falls at x 50, between the sampled points 30 and 70. A
  // start after the end, as in 0.6 to 0.4, strokes nothing and is not swapped round.
  const Case cases[] = {{0, 1, true, true}, {0, 0.5, true, false}, {0.5, 1, false, true}, {0.6, 0.4, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
    auto b = board();
    auto shape = ShapeLayer::layer();
    shape->setFrame(Rect(0, 0, 100, 100));
    BezierPath line;
    line.moveToPoint({10, 50});
    line.addLineToPoint({90, 50});
    shape->setPath(line);
    shape->setStrokeColor(Color::red());
    shape->setLineWidth(6);
    shape->setStrokeStart(c.start);
    shape->setStrokeEnd(c.end);
    b->layer().addSublayer(shape);
    auto image = renderView(b, 1);
    EXPECT_TRUE(near(at(*image, 30, 50), c.leftDrawn ? kRed : kWhite));
    EXPECT_TRUE(near(at(*image, 70, 50), c.rightDrawn ? kRed : kWhite));
  }

  // Filled with the even-odd rule, the inner square of two nested ones stays empty.
  auto b = board();
  auto shape = ShapeLayer::layer();
  shape->setFrame(Rect(0, 0, 100, 100));
  BezierPath squares = BezierPath::withRect(Rect(10, 10, 80, 80));
  squares.appendPath(BezierPath::withRect(Rect(30, 30, 40, 40)));
  shape->setPath(squares);
  shape->setFillColor(Color::blue());
  // The centre lies inside both squares, an even count, and stays empty; the band between them
  // lies inside one and is filled. Under the non-zero rule two squares wound the same way would be
  // filled throughout.
  shape->setFillRule(ShapeLayer::FillRule::EvenOdd);
  b->layer().addSublayer(shape);
  auto image = renderView(b, 1);
  EXPECT_TRUE(near(at(*image, 20, 20), kBlue));
  EXPECT_TRUE(near(at(*image, 50, 50), kWhite));
}

TEST_F(RendererTest, MaskLayerLimitsThePicture) {
  auto b = board();
  auto v = colored(Rect(10, 10, 80, 80), Color::red());
  auto mask = ShapeLayer::layer();
  // The mask's frame is in the masked layer's coordinates, so its circle is centred at (50, 50) on
  // the board with radius 40; (13, 13) is about 52 away. No fill colour is set, so the red at the
  // centre also relies on a shape layer's default fill being opaque.
  mask->setFrame(Rect(0, 0, 80, 80));
  mask->setPath(BezierPath::withOvalInRect(Rect(0, 0, 80, 80)));
  v->layer().setMask(mask);
  b->addSubview(v);
  auto image = renderView(b, 1);
  EXPECT_TRUE(near(at(*image, 50, 50), kRed));
  EXPECT_TRUE(near(at(*image, 13, 13), kWhite));
}

TEST_F(RendererTest, ButtonDrawsItsCurrentState) {
  auto b = board(120);
  auto button = Button::buttonWithType(ButtonType::Custom);
  button->setFrame(Rect(10, 10, 100, 40));
  button->setBackgroundImage(solidImage(10, 10, kGreen), control_state::kNormal);
  button->setBackgroundImage(solidImage(10, 10, kRed), control_state::kHighlighted);
  button->setTitle("确定", control_state::kNormal);
  button->setTitle("确定中", control_state::kHighlighted);
  button->setTitleColor(Color::blue(), control_state::kHighlighted);
  b->addSubview(button);
  auto normal = renderView(b, 2);
  EXPECT_TRUE(near(at(*normal, 12, 12), kGreen));
  EXPECT_GT(countDifferent(*normal, Rect(40, 20, 40, 20), kGreen), 20);
  // The same button is drawn again with nothing but its state changed, so the image, title and
  // title colour must be looked up when it is drawn.
  button->setHighlighted(true);
  auto highlighted = renderView(b, 2);
  EXPECT_TRUE(near(at(*highlighted, 12, 12), kRed));
  // The title is blue now: some pixels are bluer than they are red.
  int blue = 0;
  // Steps of 0.5 visit each pixel once at scale 2. The red background has no blue and white has
  // full red, so neither passes the test below; blue text does.
  for (double y = 20; y < 40; y += 0.5)
    for (double x = 30; x < 90; x += 0.5)
      if (at(*highlighted, x, y).b > 128 && at(*highlighted, x, y).r < 128) ++blue;
  EXPECT_GT(blue, 10);
}

TEST_F(RendererTest, SystemButtonImagesAndTemplatesTakeTheTint) {
  struct Case {
    ButtonType type;
    Image::RenderingMode mode;
    Pixel expected;
  };
  // With the automatic mode a system button tints its image and a custom one keeps the image's
  // colours; an explicit mode wins over the type. No tint is set, so the expected blue is the
  // default one.
  const Case cases[] = {
      {ButtonType::Custom, Image::RenderingMode::Automatic, kRed},
      {ButtonType::System, Image::RenderingMode::Automatic, Pixel{0, 122, 255, 255}},
      {ButtonType::System, Image::RenderingMode::AlwaysOriginal, kRed},
      {ButtonType::Custom, Image::RenderingMode::AlwaysTemplate, Pixel{0, 122, 255, 255}},
  };
  for (const auto& c : cases) {
    // Type and mode are packed into one number, so a failure tells which case it was.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.mode));
    auto b = board();
    auto button = Button::buttonWithType(c.type);
    button->setFrame(Rect(0, 0, 100, 100));
    button->setImage(solidImage(20, 20, kRed)->imageWithRenderingMode(c.mode), control_state::kNormal);
    b->addSubview(button);
    EXPECT_TRUE(near(at(*renderView(b, 1), 50, 50), c.expected));
  }
}

TEST_F(RendererTest, LabelTextSitsWhereItsAlignmentSays) {
  for (auto alignment : {TextAlignment::Left, TextAlignment::Right}) {
    auto b = board(200);
    auto label = Label::initWithFrame(Rect(0, 0, 200, 40));
    label->setText("确认");
    label->setTextAlignment(alignment);
    b->addSubview(label);
    auto image = renderView(b, 1);
    int left = countDifferent(*image, Rect(0, 0, 100, 40), kWhite);
    int right = countDifferent(*image, Rect(100, 0, 100, 40), kWhite);
    if (alignment == TextAlignment::Left) {
      EXPECT_GT(left, 20);
      // Two characters fit well within 100 points, so the other half must hold not a single
      // differing pixel.
      EXPECT_EQ(right, 0);
    } else {
      EXPECT_EQ(left, 0);
      EXPECT_GT(right, 20);
    }
  }
}

TEST_F(RendererTest, SnapshotDrawsAlertsOverTheKeyWindow) {
  auto window = keyWindow(Color::white());
  auto alert = AlertView::initWithTitle("提示", "确定要退出登录吗？", {}, std::string("取消"), {"确定"});
  alert->show();
  // Lets the alert finish appearing before the snapshot is taken.
  RunLoop::main().runUntilIdle();
  auto image = snapshotKeyWindow(1, false);
  ASSERT_TRUE(image);
  // The window is dimmed, the alert's box is light.
  Pixel dim = at(*image, 10, 600);
  // (10, 600) is near the screen's edge, away from the alert's box, so it shows the white window
  // through the dimming.
  EXPECT_LT(dim.r, 180);
  EXPECT_GT(at(*image, 187, 300).r, 230);
  EXPECT_GT(countDifferent(*image, Rect(60, 260, 255, 150), Pixel{247, 247, 247, 255}), 50);
  // Without this the alert would still be up when the test ends.
  alert->dismissWithClickedButtonIndex(0, false);
}

TEST_F(RendererTest, ScreenNamesStayInTheScreensFolder) {
  DeviceProfile small;
  small.screenWidth = 60;
  small.screenHeight = 80;
  small.screenScale = 1;
  // The device is chosen before keyWindow() creates the window, so the window belongs to the 60 x
  // 80 screen.
  useDevice(small);
  auto window = keyWindow(Color::white());
  setScreensFolder(sandboxRoot() + "/shots");
  // The names try to climb out of the folder, to be absolute, to start with a dot, to hold a
  // separator and to be empty. Joined as it is, "/abs" would replace the folder altogether,
  // because that is how std::filesystem appends an absolute path.
  for (const std::string name : {"../../etc/passwd", "/abs", ".hidden", "保单/列表", ""}) {
    SCOPED_TRACE(name);
    std::string path = writeScreen(name);
    ASSERT_FALSE(path.empty());
    // Comparing the direct parent also rules out a subfolder, which a slash kept in the name would
    // need.
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(sandboxRoot() + "/shots"));
    EXPECT_NE(fs::path(path).filename().string()[0], '.');
    EXPECT_TRUE(fs::is_regular_file(path));
  }
  // Nothing to draw without windows.
  window->setHidden(true);
  // The window exists but is hidden, which counts as having none; the empty path reports that no
  // file was written.
  EXPECT_EQ(writeScreen("empty"), "");
}

TEST_F(RendererTest, RegisteredPaintersDrawTheirViews) {
  class Badge : public View {
   public:
    using View::View;
  };
  // The painter is tied to a type local to this test, so it concerns no other test's views. It
  // draws in the badge's own coordinates, with colour components from 0 to 1 where Pixel uses 0 to
  // 255.
  registerViewPainterFor<Badge>([](const Badge& badge, GraphicsContext& ctx) {
    ctx.setFillColor(Rgba{0, 1, 0, 1});
    ctx.fillEllipseInRect(badge.bounds());
  });
  auto b = board();
  b->addSubview(std::make_shared<Badge>(Rect(10, 10, 80, 80)));
  auto image = renderView(b, 1);
  // The badge has no background colour, so the green can come only from the painter. Its circle
  // has radius 40 about (50, 50), and (12, 12) is about 54 away, in the corner the ellipse leaves
  // bare.
  EXPECT_TRUE(near(at(*image, 50, 50), kGreen));
  EXPECT_TRUE(near(at(*image, 12, 12), kWhite));
}

}  // namespace
}  // namespace platform::ui::render
