/*
 * Drives a signature pad with scripted touches on a test-controlled clock and checks what it
 * records and what it draws. The fixture puts a 200 x 150 pad at (100, 100) in a window, so points
 * given in pad coordinates pass through convertPointToView before a TouchDriver uses them. A touch
 * ends up in two places: text lines in saveArray, which are later compressed and stored under the
 * pad's id, and dots stamped into the image, whose extremes give the drawn rectangles. Resetting
 * the drawing and clearing the text lines are separate calls, and several tests depend on that.
 * The pause test moves the clock itself, so its waits are exact bounds and not real delays.
 */
#include "signature/handwrite/sign/PainterView.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "standin/user/TouchDriver.h"
#include "standin/user/StrokeWriter.h"
#include "testing/support/PlatformTest.h"

namespace {

namespace ui = platform::ui;
using standin::Stroke;
using standin::StrokeWriter;
using standin::TouchDriver;

// The point text back out of a stored "pointString".
std::optional<std::string> inflateText(const std::string& base64) {
  auto bytes = KVCrypt::Decode_base64_NSStringToNSData(base64);
  if (!bytes) return std::nullopt;
  // The buffer bounds the text that can be read back. The largest text here is 2000 lines of at
  // most 21 characters with the line feed, 42000 in total, and so fits. A longer one would make
  // uncompress report an error and yield nullopt.
  std::string out(65536, '\0');
  // On entry this is the room available; uncompress overwrites it with the real length, to which
  // the buffer is then cut. Without the cut, comparisons would see trailing zero bytes.
  uLongf size = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, bytes->data(), bytes->size()) != Z_OK)
    return std::nullopt;
  out.resize(size);
  return out;
}

// Splits at commas and keeps empty fields, so the flag of a point line is at index 2: "40,30,-1,5"
// gives "40", "30", "-1", "5". A line without a comma comes back as a single field.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    auto comma = line.find(',', start);
    // For the last field comma is npos, and the huge count that results makes substr take the rest
    // of the line.
    out.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// A window with a container placed at (100, 100) and a 200 x 150 pad at its origin,
// or the pad itself placed at (100, 100) in the window.
class PainterViewTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ui::render::installGraphics();
    window = ui::Window::initWithFrame(ui::Rect(0, 0, 375, 667));
    window->makeKeyAndVisible();
    pad = PainterView::initWithFrame(ui::Rect(100, 100, 200, 150));
    pad->setMyConfig(store);
    pad->setMyId(20);
    // Zero selects the default maximum width of 8, which the ink and smoothing tests count on.
    pad->setLineWidt(0);
    window->addSubview(pad);
  }

  // The ink's alpha at a point of the pad.
  int inkAlpha(double x, double y) {
    // There is no image until something is inked, and that reads as alpha 0. Coordinates are in
    // points and are multiplied by the bitmap's scale: at scale 2, point (100, 75) is pixel (200,
    // 150).
    auto image = pad->image();
    if (!image) return 0;
    auto bitmap = ui::render::bitmapFor(*image);
    return bitmap->data()->pixel(static_cast<int>(x * bitmap->scale()), static_cast<int>(y * bitmap->scale())).a;
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<PainterView> pad;
  // GoogleTest builds a new fixture object for each test, so entries stored under "20" do not
  // carry over from one test to the next.
  std::shared_ptr<Config> store = Config::create();
};

// With no move between down and up there is no position line, only the closing line with flag -1.
// The extremes stay untouched, which leaves the drawn width at zero or less, yet the touch still
// counts as a finished squiggle.
TEST_F(PainterViewTest, ATapGivesOnlyTheLiftLineAndNoInk) {
  TouchDriver(window).tap(pad->convertPointToView({40, 30}, nullptr));
  ASSERT_EQ(pad->saveArray().size(), 1u);
  auto f = fields(pad->saveArray()[0]);
  EXPECT_EQ(f[0], "40");
  EXPECT_EQ(f[1], "30");
  EXPECT_EQ(f[2], "-1");
  EXPECT_EQ(pad->image(), nullptr);
  EXPECT_LE(pad->getRect().width(), 0);
  EXPECT_EQ(pad->finishedSquiggles().size(), 1u);
}

TEST_F(PainterViewTest, PointLinesCarryPositionFlagAndWallClockMilliseconds) {
  // The touch down at (10, 20) writes no line. The first move is rounded to the nearest whole
  // point, (10.4, 20.6) to 10,21, and the lift repeats the last position with -1 in place of 2.
  StrokeWriter(pad).write(Stroke{{{10, 20}, 0}, {{10.4, 20.6}, 0.25}, {{30, 40}, 0.5}});
  const long long start = static_cast<long long>(kStartWallTime * 1000);
  ASSERT_EQ(pad->saveArray().size(), 3u);
  EXPECT_EQ(pad->saveArray()[0], "10,21,2," + std::to_string(start + 250));
  EXPECT_EQ(pad->saveArray()[1], "30,40,2," + std::to_string(start + 500));
  EXPECT_EQ(pad->saveArray()[2], "30,40,-1," + std::to_string(start + 500));
}

TEST_F(PainterViewTest, PointsOutsideThePadAddNoLinesAndLeaveTheExtremes) {
  // Out through the top-left (negative coordinates), then beyond the right edge
  // of the pad, which stays within the pad's x origin plus its width.
  StrokeWriter(pad).write(Stroke{{{50, 50}, 0}, {{60, 60}, 0.1}, {{-5, 40}, 0.2}, {{40, -3}, 0.3},
                                 {{250, 60}, 0.4}, {{120, 170}, 0.5}, {{70, 70}, 0.6}});
  ASSERT_EQ(pad->saveArray().size(), 3u);  // (60, 60), (70, 70) and the lift
  EXPECT_EQ(fields(pad->saveArray()[0])[0], "60");
  EXPECT_EQ(fields(pad->saveArray()[1])[0], "70");
  EXPECT_EQ(pad->extremes().minX.x, 60);
  EXPECT_EQ(pad->extremes().maxX.x, 70);
  EXPECT_EQ(pad->extremes().minY.y, 60);
  EXPECT_EQ(pad->extremes().maxY.y, 70);
  // The extremes 60 and 70 are widened by 5 on each side: the origin is 60 - 5 = 55 and the side
  // 70 - 60 + 10 = 20. The picture rectangle starts at the pad's origin instead and reaches 80.
  EXPECT_EQ(pad->getRect(), ui::Rect(55, 55, 20, 20));
  EXPECT_EQ(pad->picRect(), ui::Rect(0, 0, 80, 80));
  EXPECT_EQ(pad->renderRect(), ui::Rect(55, 55, 20, 20));
}

TEST_F(PainterViewTest, DrawnAreaRaisesSmallMinimaToFive) {
  StrokeWriter(pad).write(StrokeWriter::line({3, 2}, {40, 30}, 0.3, 6));
  // The first move lands past (3, 2); one close to the corner raises the minimum.
  StrokeWriter(pad).write(Stroke{{{2, 1}, 0}, {{1, 4}, 0.1}});
  // The minima 1 and 2 are raised to 5, so the 5 point margin cannot make the origin negative: 5 -
  // 5 = 0, width 40 - 5 + 10 = 45, height 30 - 5 + 10 = 35.
  EXPECT_EQ(pad->getRect(), ui::Rect(0, 0, 45, 35));
  EXPECT_EQ(pad->extremes().minX.x, 5);
}

TEST_F(PainterViewTest, PointTextJoinsWithLineFeedsAndInflatesBackExactly) {
  auto text = PainterView::getPointStr({"10,20,2,1000", "11,21,-1,1016"});
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find('\n'), std::string::npos);
  EXPECT_EQ(inflateText(*text), "10,20,2,1000\n11,21,-1,1016");

  // The empty text is the complete stream of no bytes.
  auto empty = PainterView::getPointStr({});
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, "eJwDAAAAAAE=");
  EXPECT_EQ(inflateText(*empty), "");

  // Short texts and texts that do not compress come out whole.
  for (std::vector<std::string> lines :
       {std::vector<std::string>{"1"}, std::vector<std::string>{"9,9,-1,1"}, std::vector<std::string>{}}) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
    EXPECT_EQ(inflateText(*PainterView::getPointStr(lines)), joined);
  }
  std::vector<std::string> noisy;
  // A fixed seed and wrapping unsigned arithmetic give the same poorly compressible text on every
  // run where unsigned is 32 bits wide.
  unsigned seed = 7;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 1103515245 + 12345;
    noisy.push_back(std::to_string(seed % 997) + "," + std::to_string(seed % 433) + ",2," + std::to_string(seed));
  }
  auto big = PainterView::getPointStr(noisy);
  ASSERT_TRUE(big);
  auto back = inflateText(*big);
  ASSERT_TRUE(back);
  // Line feeds stand between lines and not after the last, hence one fewer than the 2000 lines.
  EXPECT_EQ(std::count(back->begin(), back->end(), '\n'), 1999);
}

TEST_F(PainterViewTest, StoresThePointTextAndThePointLines) {
  StrokeWriter(pad).write(StrokeWriter::line({20, 20}, {120, 60}, 0.5, 10));
  pad->savePointStr();
  auto entry = store->pointStrDic()->get("20").json();
  ASSERT_TRUE(entry.is_object());
  // Ten moves and the lift make 11. The count is stored as text and includes the lift line.
  EXPECT_EQ(entry.at("pointCount"), "11");
  std::string joined;
  for (std::size_t i = 0; i < pad->saveArray().size(); ++i) joined += (i ? "\n" : "") + pad->saveArray()[i];
  EXPECT_EQ(inflateText(entry.at("pointString").get<std::string>()), joined);

  pad->savePoint();
  auto lines = store->getSignData("20", "SignPointArry").json();
  ASSERT_TRUE(lines.is_array());
  EXPECT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[10], pad->saveArray()[10]);

  // Saving after the lines are cleared replaces the entry under the same id with a count of "0";
  // it does not leave the old one in place.
  pad->cleanSaveArry();
  pad->savePointStr();
  EXPECT_EQ(store->pointStrDic()->get("20").json().at("pointCount"), "0");
}

TEST_F(PainterViewTest, InkLiesAlongTheStrokeAndEveryViewShowsIt) {
  StrokeWriter(pad).write(StrokeWriter::line({20, 75}, {180, 75}, 0.8, 32));
  // Dots are placed at the point less half the line width, with their own width.
  EXPECT_GT(inkAlpha(100, 75), 200);
  EXPECT_GT(inkAlpha(60, 74), 200);
  // Both empty probes lie 35 points from the stroke, far beyond a dot at most 8 wide.
  EXPECT_EQ(inkAlpha(100, 110), 0);
  EXPECT_EQ(inkAlpha(100, 40), 0);

  // The image view shows the ink unscaled within picRect; a render of the pad
  // shows the ink on the grey background.
  EXPECT_EQ(pad->imageView()->superview().get(), pad.get());
  EXPECT_EQ(pad->imageView()->frame(), pad->picRect());
  EXPECT_EQ(pad->imageView()->image(), pad->image());
  auto rendered = ui::render::renderView(pad, 1);
  ASSERT_TRUE(rendered);
  auto inked = rendered->data()->pixel(100, 75), background = rendered->data()->pixel(100, 120);
  EXPECT_LT(inked.r, 40);
  EXPECT_GT(background.r, 100);
}

TEST_F(PainterViewTest, ARedrawStampsOnlyNewPoints) {
  TouchDriver driver(window);
  auto id = driver.touchDown(pad->convertPointToView({20, 20}, nullptr));
  for (int i = 1; i <= 8; ++i) {
    TouchDriver::advance(0.02);
    driver.touchMove(id, pad->convertPointToView({20.0 + 12 * i, 20.0 + 5 * i}, nullptr));
  }
  // The finger is still down, so the stroke is unfinished when the extra save and drawRect run.
  auto before = ui::render::bitmapFor(*pad->image());
  pad->save();
  pad->drawRect(pad->bounds());
  auto after = ui::render::bitmapFor(*pad->image());
  EXPECT_TRUE(*before->data() == *after->data());  // stamping again would darken the edges
  driver.touchUp(id);
}

TEST_F(PainterViewTest, FirstAdvanceOfAStrokeUsesItsFirstPointTwiceAtTheMaximumWidth) {
  TouchDriver driver(window);
  auto id = driver.touchDown(pad->convertPointToView({20, 20}, nullptr));
  driver.touchMove(id, pad->convertPointToView({30, 20}, nullptr));
  driver.touchMove(id, pad->convertPointToView({70, 20}, nullptr));
  // Point 0 (30, 20) was advanced at the pen offset with the full width.
  EXPECT_FLOAT_EQ(pad->smoothing().getStartPoint().x, 27.5f);
  EXPECT_FLOAT_EQ(pad->smoothing().getEndStrokeWidth(), 8.0f);
  driver.touchUp(id);
  EXPECT_TRUE(pad->smoothing().getIsEmpty());
}

TEST_F(PainterViewTest, ResetForgetsTheDrawing) {
  StrokeWriter(pad).write(StrokeWriter::line({20, 20}, {120, 60}, 0.5, 10));
  ASSERT_GT(pad->getRect().width(), 0);
  pad->resetView();
  EXPECT_LE(pad->getRect().width(), 0);
  EXPECT_LE(pad->getRect().height(), 0);
  EXPECT_EQ(pad->renderRect(), ui::Rect());
  EXPECT_EQ(pad->image(), nullptr);
  EXPECT_EQ(pad->imageView()->image(), nullptr);
  EXPECT_TRUE(pad->finishedSquiggles().empty());
  EXPECT_EQ(pad->saveArray().size(), 11u);  // the point lines go with cleanSaveArry only
  auto rendered = ui::render::renderView(pad, 1);
  EXPECT_GT(rendered->data()->pixel(70, 40).r, 100);  // no ink left

  // Writing again shows only the new stroke.
  StrokeWriter(pad).write(StrokeWriter::line({20, 120}, {120, 120}, 0.5, 10));
  EXPECT_EQ(inkAlpha(70, 40), 0);
  EXPECT_GT(inkAlpha(70, 120), 200);
}

TEST_F(PainterViewTest, LineWidthSetting) {
  pad->setLineWidt(0);
  EXPECT_FLOAT_EQ(pad->smoothing().baseWidthMax(), 8.0f);
  pad->setLineWidt(3.5f);
  EXPECT_FLOAT_EQ(pad->smoothing().baseWidthMax(), 3.5f);
  // The setting changes only the smoothing's maximum width; lineWidth, from which the pen offset
  // comes, stays at 5.
  EXPECT_FLOAT_EQ(pad->lineWidth(), 5.0f);
}

TEST_F(PainterViewTest, TwoFingersMakeTwoStrokes) {
  StrokeWriter(pad).writeTogether({StrokeWriter::line({20, 20}, {100, 20}, 0.4, 5),
                                   StrokeWriter::line({20, 100}, {100, 100}, 0.4, 5)});
  EXPECT_EQ(pad->finishedSquiggles().size(), 2u);
  EXPECT_EQ(pad->squigglesInProgress(), 0u);
  // A squiggle holds its five moves, while saveArray also gets a lift line per finger: 2 * (5 + 1)
  // = 12.
  EXPECT_EQ(pad->finishedSquiggles()[0]->pointsArray().size(), 5u);
  EXPECT_EQ(pad->finishedSquiggles()[1]->pointsArray().size(), 5u);
  int lifts = 0;
  for (const auto& line : pad->saveArray()) lifts += fields(line)[2] == "-1";
  EXPECT_EQ(lifts, 2);
  EXPECT_EQ(pad->saveArray().size(), 12u);
}

TEST_F(PainterViewTest, PhonePausePostsAfterTheLiftUnlessAFingerComesDown) {
  pad->setIsIphoneMassSign(true);
  std::vector<platform::Json> posted;
  auto token = platform::NotificationCenter::defaultCenter().addObserverForName(
      PainterView::kPauseNotification, nullptr, [&](const platform::Notification& n) { posted.push_back(n.userInfo); });

  StrokeWriter writer(pad);
  writer.write(StrokeWriter::line({20, 20}, {100, 60}, 0.3, 6));
  TouchDriver::advance(0.85);
  EXPECT_TRUE(posted.empty());
  // A finger down before the pause ends stops the timer.
  TouchDriver driver(window);
  auto id = driver.touchDown(pad->convertPointToView({50, 50}, nullptr));
  TouchDriver::advance(2.0);
  EXPECT_TRUE(posted.empty());
  driver.touchMove(id, pad->convertPointToView({60, 60}, nullptr));
  driver.touchUp(id);
  // Together with the next step this pins the pause between 0.89 and 0.91 seconds, counted from
  // the latest lift.
  TouchDriver::advance(0.89);
  EXPECT_TRUE(posted.empty());
  TouchDriver::advance(0.02);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0], (platform::Json{{"touchEnd", "gettouchendmessage"}}));
  EXPECT_FALSE(pad->isPauseTimerRunning());
  // Posting also puts the extremes back to their starting values, so the next signature measures
  // its own area. The timer does not repeat, as the five seconds that follow show.
  EXPECT_EQ(pad->extremes().minX.x, 768);
  EXPECT_EQ(pad->extremes().minY.y, 1024);
  TouchDriver::advance(5);
  EXPECT_EQ(posted.size(), 1u);

  // A pad that is not in mass-signature mode never posts.
  pad->setIsIphoneMassSign(false);
  writer.write(StrokeWriter::line({20, 20}, {100, 60}, 0.3, 6));
  TouchDriver::advance(2);
  EXPECT_EQ(posted.size(), 1u);
}

}  // namespace
