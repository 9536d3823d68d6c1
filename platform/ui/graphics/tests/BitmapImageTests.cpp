/*
 * Checks how a bitmap image turns stored pixels into displayed ones, and how an image is found by
 * name in a folder. Small bitmaps are written as rows of letters, one per colour; letters() turns
 * them into pixels, the image code works on them, and readLetters() turns the result back into
 * rows to compare. One orientation table serves both the redraw test and the drawing test, so the
 * two paths must give the same picture. The lookup test writes one-pixel files instead, whose
 * colour tells which file was picked, and clears the cache to tell a kept image from a fresh read.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class BitmapImageTest : public platform::testing::PlatformTest {};

// Eight colours named by letters, laid out as a 4 x 2 bitmap:
//   A B C D
//   E F G H
const std::map<char, Pixel>& palette() {
  // The colours must all differ, because readLetters() finds a letter by exact pixel equality. The
  // map is static, so the returned reference stays valid after the call.
  static const std::map<char, Pixel> p = {
      {'A', {255, 0, 0, 255}},   {'B', {0, 255, 0, 255}},     {'C', {0, 0, 255, 255}},   {'D', {255, 255, 0, 255}},
      {'E', {255, 0, 255, 255}}, {'F', {0, 255, 255, 255}},   {'G', {128, 0, 0, 255}},   {'H', {0, 128, 0, 255}},
  };
  return p;
}

// Builds a bitmap from rows of palette letters, top row first. The first row sets the width, so
// there must be at least one row and none may be longer than the first. A letter outside A to H
// makes at() throw.
std::shared_ptr<ImageData> letters(const std::vector<std::string>& rows) {
  auto data = ImageData::create(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      data->setPixel(static_cast<int>(x), static_cast<int>(y), palette().at(rows[y][x]));
  return data;
}

// The reverse of letters(). A pixel that matches no palette colour exactly reads as '?', so a
// blended or transparent pixel shows up in the failure message as a mismatch instead of passing
// for a near colour.
std::vector<std::string> readLetters(const ImageData& data) {
  std::vector<std::string> rows;
  for (int y = 0; y < data.height(); ++y) {
    std::string row;
    for (int x = 0; x < data.width(); ++x) {
      char found = '?';
      for (const auto& [letter, pixel] : palette())
        if (pixel == data.pixel(x, y)) found = letter;
      row += found;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string describe(const Rect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// One row of the table: an orientation and the picture it must give, as rows from the top. Quarter
// turns swap the sides, so 4 x 2 becomes four rows of two. Right is a clockwise turn: its top row
// "EA" is the stored left column read upwards.
struct OrientationCase {
  ImageOrientation orientation;
  std::vector<std::string> shown;  // the displayed pixels
};

// How each orientation shows the stored 4 x 2 bitmap.
const OrientationCase kOrientations[] = {
    {ImageOrientation::Up, {"ABCD", "EFGH"}},
    {ImageOrientation::UpMirrored, {"DCBA", "HGFE"}},
    {ImageOrientation::Down, {"HGFE", "DCBA"}},
    {ImageOrientation::DownMirrored, {"EFGH", "ABCD"}},
    {ImageOrientation::Left, {"DH", "CG", "BF", "AE"}},
    {ImageOrientation::Right, {"EA", "FB", "GC", "HD"}},
    {ImageOrientation::LeftMirrored, {"AE", "BF", "CG", "DH"}},
    {ImageOrientation::RightMirrored, {"HD", "GC", "FB", "EA"}},
};

TEST_F(BitmapImageTest, UprightRedrawShowsEachOrientationAsDisplayed) {
  auto stored = letters({"ABCD", "EFGH"});
  for (const auto& c : kOrientations) {
    auto image = BitmapImage::imageWithData(stored, 1, c.orientation);
    auto upright = image->upright();
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->orientation(), ImageOrientation::Up);
    // At scale 1 the size of a Left or Right image is already 2 x 4 points, so equal sizes mean
    // that the redraw swaps width and height too.
    EXPECT_EQ(upright->size(), image->size());
    EXPECT_EQ(readLetters(*upright->data()), c.shown) << "orientation " << int(c.orientation);
  }
}

TEST_F(BitmapImageTest, DrawingAppliesTheOrientationLikeTheRedraw) {
  auto stored = letters({"ABCD", "EFGH"});
  for (const auto& c : kOrientations) {
    auto image = BitmapImage::imageWithData(stored, 1, c.orientation);
    Size s = image->size();
    // Drawn at its size, one point in from the corner, in a context of scale 1.
    auto context = GraphicsContext::createBitmap({s.width + 2, s.height + 2}, 1);
    context->drawImage(*image, Rect(1, 1, s.width, s.height));
    // The border corner must stay transparent: a turn about the wrong point would move pixels out
    // of the target rectangle.
    EXPECT_EQ(context->pixelAt(0, 0).a, 0);
    auto sampled = ImageData::create(static_cast<int>(s.width), static_cast<int>(s.height));
    for (int y = 0; y < sampled->height(); ++y)
      for (int x = 0; x < sampled->width(); ++x) sampled->setPixel(x, y, context->pixelAt(x + 1, y + 1));
    EXPECT_EQ(readLetters(*sampled), c.shown) << "orientation " << int(c.orientation);
  }
}

// An image that is already upright is returned as the same object, hence the pointer comparison.
// Two by one pixels at scale 2 measure 1 x 0.5 points; turned right they measure 0.5 x 1, and the
// redraw keeps scale 2.
TEST_F(BitmapImageTest, UprightImageComesBackItself) {
  auto image = BitmapImage::imageWithData(letters({"AB"}), 2);
  EXPECT_EQ(image->upright(), image);
  EXPECT_EQ(image->size(), (Size{1, 0.5}));
  auto right = image->imageWithOrientation(ImageOrientation::Right);
  EXPECT_EQ(right->size(), (Size{0.5, 1}));
  EXPECT_EQ(right->upright()->scale(), 2);
}

// The crop rectangle counts stored pixels, not points or displayed positions. The image has scale
// 2 and is upside down, yet the expected rows are in stored order and the part comes back with
// scale 1 and Up. For example, (-5, -5, 6, 6) reaches from -5 to 1, is clamped to 0 to 1 and
// leaves "A".
TEST_F(BitmapImageTest, CropIsClampedToTheBitmap) {
  auto image = BitmapImage::imageWithData(letters({"ABCD", "EFGH"}), 2, ImageOrientation::Down);
  struct Case {
    Rect rect;
    std::vector<std::string> expected;  // empty: nothing
  } cases[] = {
      {Rect(1, 0, 2, 2), {"BC", "FG"}},
      {Rect(2, 1, 10, 10), {"GH"}},
      {Rect(-5, -5, 6, 6), {"A"}},
      {Rect(0.5, 0.2, 1, 1), {"AB", "EF"}},  // made integral outwards
      {Rect(4, 0, 2, 2), {}},
      {Rect(1, 1, 0, 0), {}},
  };
  for (const auto& c : cases) {
    auto part = image->croppedToPixelRect(c.rect);
    // A rectangle that starts at the right edge (x = 4) or has no area gives null, not an empty
    // image.
    if (c.expected.empty()) {
      EXPECT_EQ(part, nullptr) << describe(c.rect);
      continue;
    }
    ASSERT_TRUE(part) << describe(c.rect);
    EXPECT_EQ(part->scale(), 1);
    EXPECT_EQ(part->orientation(), ImageOrientation::Up);
    EXPECT_EQ(readLetters(*part->data()), c.expected) << describe(c.rect);
  }
}

// Positive counts turn clockwise and negative ones counterclockwise. Counts wrap at four, so 6 is
// the same as 2, a half turn. mirrored() swaps left and right, and mirrored(true) swaps top and
// bottom.
TEST_F(BitmapImageTest, QuarterTurnsAndMirrors) {
  auto image = BitmapImage::imageWithData(letters({"ABCD", "EFGH"}));
  EXPECT_EQ(readLetters(*image->rotatedByQuarterTurns(1)->data()), (std::vector<std::string>{"EA", "FB", "GC", "HD"}));
  EXPECT_EQ(readLetters(*image->rotatedByQuarterTurns(-1)->data()), (std::vector<std::string>{"DH", "CG", "BF", "AE"}));
  EXPECT_EQ(readLetters(*image->rotatedByQuarterTurns(6)->data()), (std::vector<std::string>{"HGFE", "DCBA"}));
  EXPECT_EQ(readLetters(*image->mirrored()->data()), (std::vector<std::string>{"DCBA", "HGFE"}));
  EXPECT_EQ(readLetters(*image->mirrored(true)->data()), (std::vector<std::string>{"EFGH", "ABCD"}));
  // Turning a turned image works on what is displayed.
  auto left = image->imageWithOrientation(ImageOrientation::Left);
  // Left displays DH, CG, BF, AE; a clockwise turn reads its left column upwards, A B C D, which
  // gives the stored picture again.
  EXPECT_EQ(readLetters(*left->rotatedByQuarterTurns(1)->data()), (std::vector<std::string>{"ABCD", "EFGH"}));
}

TEST_F(BitmapImageTest, ScaledToSizeDrawsIntoTheNewSize) {
  auto image = BitmapImage::imageWithData(letters({"AB"}), 1);
  auto scaled = image->scaledToSize({8, 2}, 1);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->pixelWidth(), 8);
  // Each source pixel grows to 4 x 2. The checks use the outermost columns, 0 and 7, away from the
  // seam in the middle where smoothing could mix the two colours.
  EXPECT_EQ(scaled->data()->pixel(0, 1), palette().at('A'));
  EXPECT_EQ(scaled->data()->pixel(7, 0), palette().at('B'));
}

TEST_F(BitmapImageTest, PngOfAnOrientedImageIsUpright) {
  auto image = BitmapImage::imageWithData(letters({"ABCD", "EFGH"}), 1, ImageOrientation::Right);
  // The orientation is applied to the pixels before encoding, so the decoded bitmap itself is 2 x
  // 4. An image without a bitmap encodes to no bytes.
  auto back = BitmapImage::imageWithEncodedData(image->pngRepresentation());
  ASSERT_TRUE(back);
  EXPECT_EQ(readLetters(*back->data()), (std::vector<std::string>{"EA", "FB", "GC", "HD"}));
  EXPECT_TRUE(BitmapImage::imageWithoutBitmap({3, 3})->pngRepresentation().empty());
}

TEST_F(BitmapImageTest, ResizableImageKeepsItsCapsAndStretchesTheMiddle) {
  // 5 x 1 points: caps of 2 on each side in red, the middle point green.
  auto data = ImageData::create(5, 1);
  for (int x = 0; x < 5; ++x) data->setPixel(x, 0, x == 2 ? Pixel{0, 255, 0, 255} : Pixel{255, 0, 0, 255});
  // A blue first pixel tells the two pixels of the left cap apart, so a cap that was stretched or
  // shifted would show.
  data->setPixel(0, 0, {0, 0, 255, 255});
  auto image = BitmapImage::imageWithData(data)->resizableImageWithCapInsets({0, 2, 0, 2},
                                                                              BitmapImage::ResizingMode::Stretch);
  auto context = GraphicsContext::createBitmap({20, 1}, 1);
  context->drawImage(*image, Rect(0, 0, 20, 1));
  EXPECT_EQ(context->pixelAt(0, 0), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(context->pixelAt(1, 0), (Pixel{255, 0, 0, 255}));
  // The caps keep 2 pixels on each side of 20, so the middle point is stretched over columns 2 to
  // 17. Columns 2 and 17 touch the caps and are not checked.
  for (int x = 3; x < 17; ++x) EXPECT_EQ(context->pixelAt(x, 0), (Pixel{0, 255, 0, 255})) << x;
  EXPECT_EQ(context->pixelAt(18, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(context->pixelAt(19, 0), (Pixel{255, 0, 0, 255}));

  // The old form: a cap of 2 on the left, and the single next point stretched.
  auto old = BitmapImage::imageWithData(data)->stretchableImageWithLeftCapWidth(2, 0);
  // The right cap is what remains of the width: 5 - 2 - 1 = 2. In height, 1 - 0 - 1 leaves 0.
  EXPECT_EQ(old->capInsets(), (EdgeInsets{0, 2, 0, 2}));
}

class NamedImageTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    folder_ = sandboxRoot() + "/Res.bundle";
    // Creates Res.bundle and the nested folder in one call. write() needs both to exist, since
    // opening a file stream does not create folders.
    std::filesystem::create_directories(folder_ + "/myface.bundle");
  }
  // Writes a 1 x 1 PNG of a colour (the scale's pixel count does not matter here).
  void write(const std::string& name, Pixel colour) {
    auto data = ImageData::create(1, 1);
    data->setPixel(0, 0, colour);
    Data png = ImageCodec::encodePng(*data);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and complete before a lookup. The bytes are PNG whatever the name says, "photo.jpg"
    // included.
    std::ofstream(folder_ + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                 static_cast<long>(png.size()));
  }
  std::string folder_;
};

// The red value names the file that was read: 10 for the plain one, 20 for @2x, 30 for @3x. A name
// that already carries a suffix keeps its own scale, and "../Res.bundle/both" finds nothing
// although that path leads to existing files.
TEST_F(NamedImageTest, PicksTheScreenScaleAndFallsBack) {
  const Pixel one{10, 0, 0, 255}, two{20, 0, 0, 255}, three{30, 0, 0, 255};
  write("both.png", one);
  write("both@2x.png", two);
  write("only1.png", one);
  write("only3@3x.png", three);
  write("myface.bundle/Face_head_eye@2x.png", two);
  write("photo.jpg", one);

  struct Case {
    std::string name;
    double screenScale;
    std::optional<Pixel> expected;
    double scale;
  } cases[] = {
      {"both", 2, two, 2},
      {"both", 1, one, 1},
      {"both", 3, two, 2},  // no @3x: the nearest lower
      {"both.png", 2, two, 2},
      {"both@2x.png", 1, two, 2},
      {"only1", 2, one, 1},
      {"only3", 2, three, 3},  // a higher scale before a lower one
      {"myface.bundle/Face_head_eye", 2, two, 2},
      {"photo.jpg", 2, one, 1},  // an extension of its own
      {"missing", 2, std::nullopt, 0},
      {"../Res.bundle/both", 2, std::nullopt, 0},
      {"", 2, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    auto image = BitmapImage::imageNamed(c.name, folder_, c.screenScale);
    if (!c.expected) {
      EXPECT_EQ(image, nullptr) << c.name;
      continue;
    }
    ASSERT_TRUE(image) << c.name << " at " << c.screenScale;
    EXPECT_EQ(image->data()->pixel(0, 0), *c.expected) << c.name << " at " << c.screenScale;
    EXPECT_EQ(image->scale(), c.scale) << c.name;
  }
  // Without a scale, the device's screen decides (scale 2 by default).
  EXPECT_EQ(BitmapImage::imageNamed("both", folder_)->scale(), 2);
  // A second lookup is served from the cache, even after the file is gone.
  auto first = BitmapImage::imageNamed("both", folder_, 2);
  std::filesystem::remove(folder_ + "/both@2x.png");
  // The same pointer proves that no file was read again. After the cache is cleared, the lookup
  // finds just "both.png" and falls back to scale 1.
  EXPECT_EQ(BitmapImage::imageNamed("both", folder_, 2), first);
  BitmapImage::clearNamedCache();
  EXPECT_EQ(BitmapImage::imageNamed("both", folder_, 2)->scale(), 1);
}

}  // namespace
}  // namespace platform::ui
