/*
 * These tests run blurs, colour matrices and the frosted effect over flat and checkerboard bitmaps
 * whose results can be worked out by hand. A flat image must come through a blur unchanged, while
 * a checkerboard must lose contrast. The helpers uniform and checkerboard build the input;
 * allEqual and contrast reduce the output to one value to compare.
 */
#include <gtest/gtest.h>

#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/graphics/ImageFilters.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class ImageFiltersTest : public platform::testing::PlatformTest {};

std::shared_ptr<ImageData> uniform(int w, int h, Pixel p) {
  auto data = ImageData::create(w, h);
  data->fill(p);
  return data;
}

std::shared_ptr<ImageData> checkerboard(int w, int h) {
  auto data = ImageData::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      data->setPixel(x, y, (x + y) % 2 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255});
  return data;
}

// Largest minus smallest red value over the bitmap, leaving out a margin
// (where extended edges weigh more).
int contrast(const ImageData& data, int margin = 0) {
  // Only red is read, which is enough for grey pictures. The margin must be less than half of each
  // side: with no pixel left the result is 0 - 255 = -255, which would pass any upper limit.
  int lo = 255, hi = 0;
  for (int y = margin; y < data.height() - margin; ++y)
    for (int x = margin; x < data.width() - margin; ++x) {
      lo = std::min<int>(lo, data.pixel(x, y).r);
      hi = std::max<int>(hi, data.pixel(x, y).r);
    }
  return hi - lo;
}

bool allEqual(const ImageData& data, Pixel p) {
  for (int y = 0; y < data.height(); ++y)
    for (int x = 0; x < data.width(); ++x)
      if (data.pixel(x, y) != p) return false;
  return true;
}

TEST_F(ImageFiltersTest, BlursKeepAUniformImageUniform) {
  const Pixel p{200, 40, 90, 255}, translucent{120, 60, 30, 128};
  for (Pixel colour : {p, translucent}) {
    auto image = uniform(9, 7, colour);
    // The colour is read back from the bitmap because storing a translucent pixel may already
    // round it. The blur must add no further change.
    Pixel expected = image->pixel(0, 0);  // after premultiplied rounding
    EXPECT_TRUE(allEqual(*ImageFilters::boxBlur(*image, 5, 3), expected));
    EXPECT_TRUE(allEqual(*ImageFilters::boxBlur(*image, 31, 1), expected));  // box wider than the image
    EXPECT_TRUE(allEqual(*ImageFilters::gaussianBlur(*image, 2.5), expected));
  }
}

TEST_F(ImageFiltersTest, BlursLowerTheContrastOfACheckerboard) {
  // A 3 x 3 box on this board covers five pixels of one colour and four of the other. Inner values
  // are then about 142 and 113, a swing of 28 against the limit of 255 / 9 + 1 = 29.
  auto board = checkerboard(24, 24);
  ASSERT_EQ(contrast(*board), 255);
  // One 3 x 3 box leaves a ninth of the swing in the middle.
  EXPECT_LE(contrast(*ImageFilters::boxBlur(*board, 3, 1), 1), 255 / 9 + 1);
  EXPECT_LT(contrast(*ImageFilters::boxBlur(*board, 3, 1)), 255);
  // Each pass divides the swing by nine, so three leave 255 / 729, under one level before
  // rounding. The margin of 3 gives one pixel for each pass of a box that reaches one pixel out.
  EXPECT_LT(contrast(*ImageFilters::boxBlur(*board, 3, 3), 3), 5);
  EXPECT_LT(contrast(*ImageFilters::gaussianBlur(*board, 2), 6), 3);
  EXPECT_LT(contrast(*ImageFilters::gaussianBlur(*board, 2)), 255);
  // A box of 1 (or an even 0 made 1) leaves the image alone.
  EXPECT_EQ(*ImageFilters::boxBlur(*board, 0, 3), *board);
}

// Radius and scale are multiplied before rounding: 10 * 2 * 1.88 + 0.5 = 38.1, whose floor is 38.
TEST_F(ImageFiltersTest, BoxSizeFollowsTheRadiusAndIsOdd) {
  EXPECT_EQ(ImageFilters::blurBoxSize(10, 2), 39);  // 38 made odd
  EXPECT_EQ(ImageFilters::blurBoxSize(1, 1), 3);    // floor(1.88 + 0.5) = 2, made odd
  // A radius of 0 ends as a box of 1, which changes nothing.
  EXPECT_EQ(ImageFilters::blurBoxSize(0, 2), 1);
}

TEST_F(ImageFiltersTest, ColorMatricesAndSaturation) {
  auto image = uniform(2, 2, {200, 100, 50, 255});
  auto grey = ImageFilters::applyColorMatrix(*image, ImageFilters::saturationMatrix(0));
  Pixel g = grey->pixel(0, 0);
  EXPECT_EQ(g.r, g.g);
  EXPECT_EQ(g.g, g.b);
  // The weighted sum is 42.52 + 71.52 + 3.61 = 117.65. The tolerance of 1 leaves room for
  // rounding.
  EXPECT_NEAR(g.r, 0.2126 * 200 + 0.7152 * 100 + 0.0722 * 50, 1);
  EXPECT_EQ(ImageFilters::applyColorMatrix(*image, ImageFilters::saturationMatrix(1))->pixel(1, 1), image->pixel(1, 1));
  // Swapping red and blue with a bias on green.
  ImageFilters::ColorMatrix swap = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0.2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(ImageFilters::applyColorMatrix(*image, swap)->pixel(0, 0), (Pixel{50, 151, 200, 255}));
  // The fixed-point saturation of the frosted routine pushes colours apart.
  Pixel more = ImageFilters::applySaturationFixedPoint(*image, 1.8)->pixel(0, 0);
  // Red lies above the grey level of about 118 and blue below it, so more saturation raises one
  // and lowers the other.
  EXPECT_GT(more.r, 200);
  EXPECT_LT(more.b, 50);
  EXPECT_EQ(ImageFilters::applySaturationFixedPoint(*image, 1)->pixel(0, 0), image->pixel(0, 0));
}

TEST_F(ImageFiltersTest, FrostedBlurRefusesBadInput) {
  auto good = BitmapImage::imageWithData(uniform(4, 4, {10, 20, 30, 255}));
  auto noBitmap = BitmapImage::imageWithoutBitmap({4, 4});
  auto empty = BitmapImage::imageWithoutBitmap({0, 4});
  using B = ImageFilters::BlurInput;
  EXPECT_EQ(ImageFilters::checkBlurInput(nullptr, nullptr), B::NoSource);
  // This image has neither a usable size nor a bitmap, so the answer also fixes the order: size is
  // checked before the bitmap.
  EXPECT_EQ(ImageFilters::checkBlurInput(empty.get(), nullptr), B::InvalidSize);
  EXPECT_EQ(ImageFilters::checkBlurInput(noBitmap.get(), nullptr), B::NoBitmap);
  EXPECT_EQ(ImageFilters::checkBlurInput(good.get(), noBitmap.get()), B::MaskWithoutBitmap);
  EXPECT_EQ(ImageFilters::checkBlurInput(good.get(), good.get()), B::Ok);
  // applyBlur answers refused input with null, even when only the mask is at fault.
  EXPECT_EQ(ImageFilters::applyBlur(good.get(), 5, Rgba::white(0.3), 1.8, noBitmap.get(), 2), nullptr);
  EXPECT_EQ(ImageFilters::applyBlur(noBitmap.get(), 5, std::nullopt, 1, nullptr, 2), nullptr);
}

TEST_F(ImageFiltersTest, FrostedBlurAtScreenScaleWithTint) {
  // No blur and no saturation: the source with the tint over it.
  auto black = BitmapImage::imageWithData(uniform(3, 2, {0, 0, 0, 255}));
  auto tinted = ImageFilters::applyBlur(black.get(), 0, Rgba::white(0.3), 1, nullptr, 2);
  ASSERT_TRUE(tinted);
  EXPECT_EQ(tinted->scale(), 2);
  EXPECT_EQ(tinted->size(), (Size{3, 2}));
  // The source has scale 1, so asking for scale 2 doubles its 3 pixels of width while the size
  // stays 3 x 2.
  EXPECT_EQ(tinted->pixelWidth(), 6);
  Pixel t = tinted->data()->pixel(0, 0);
  // White at 0.3 over black is 76.5, so either 76 or 77 is accepted.
  EXPECT_NEAR(t.r, 0.3 * 255, 1);
  EXPECT_EQ(t.a, 255);
  EXPECT_TRUE(allEqual(*tinted->data(), t));

  // A uniform image stays uniform through blur and saturation.
  auto flat = BitmapImage::imageWithData(uniform(5, 5, {90, 90, 90, 255}));
  auto frosted = ImageFilters::applyBlur(flat.get(), 3, std::nullopt, 1.8, nullptr, 2);
  EXPECT_TRUE(allEqual(*frosted->data(), frosted->data()->pixel(0, 0)));

  // A checkerboard loses its contrast; a black mask keeps the sharp source.
  auto board = BitmapImage::imageWithData(checkerboard(8, 8));
  auto blurred = ImageFilters::applyBlur(board.get(), 2, std::nullopt, 1, nullptr, 1);
  EXPECT_LT(contrast(*blurred->data()), 60);
  auto blackMask = BitmapImage::imageWithData(uniform(8, 8, {0, 0, 0, 255}));
  auto masked = ImageFilters::applyBlur(board.get(), 2, std::nullopt, 1, blackMask.get(), 1);
  // The mask is black but fully opaque, so it is its colour, not its alpha, that holds the blur
  // back. Equality is exact: no trace of the blur may remain.
  EXPECT_EQ(*masked->data(), *board->data());
}

TEST_F(ImageFiltersTest, BoxBlurByAmount) {
  auto board = BitmapImage::imageWithData(checkerboard(10, 10), 2);
  auto soft = ImageFilters::boxBlurWithAmount(*board, 0.99);
  ASSERT_TRUE(soft);
  // The output keeps the source's scale of 2, so it still covers 5 x 5 points.
  EXPECT_EQ(soft->scale(), 2);
  EXPECT_LT(contrast(*soft->data()), 30);
  EXPECT_EQ(*ImageFilters::boxBlurWithAmount(*board, 0)->data(), *board->data());
}

}  // namespace
}  // namespace platform::ui
