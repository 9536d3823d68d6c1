/*
 * Draws small shapes, images and layers into bitmaps in memory and reads single pixels back, to
 * check the geometry, the state handling and the blending of the drawing context. Colour, alpha,
 * clip, transform and shadow stay set on a context until they are changed or restored, so the
 * order of calls within a test matters. Exact colours are expected well inside or outside a shape;
 * ranges are used where edges are smoothed or alpha is rounded.
 */
#include <gtest/gtest.h>

#include "platform/ui/graphics/GraphicsContext.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class GraphicsContextTest : public platform::testing::PlatformTest {};

// Pixels hold bytes from 0 to 255 and are what is read back; the colours on the next line hold
// fractions from 0 to 1 and are what is set. kClear is also what a new bitmap that is not opaque
// contains.
const Pixel kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};
const Rgba kRedColor{1, 0, 0, 1}, kBlueColor{0, 0, 1, 1};

TEST_F(GraphicsContextTest, BitmapAtAScaleCountsPointsAndPixels) {
  auto context = GraphicsContext::createBitmap({10, 5}, 2);
  ASSERT_TRUE(context);
  EXPECT_EQ(context->pixelWidth(), 20);
  EXPECT_EQ(context->pixelHeight(), 10);
  context->setFillColor(kRedColor);
  // Points 1 to 3 at scale 2 are pixels 2 to 5, so pixel 5 is the last one filled and 6 is clear.
  // colorAtPoint() takes points: 2.9 falls in pixel 5, and 3.1 in pixel 6.
  context->fillRect(Rect(1, 1, 2, 2));
  EXPECT_EQ(context->pixelAt(2, 2), kRed);
  EXPECT_EQ(context->pixelAt(5, 5), kRed);
  EXPECT_EQ(context->pixelAt(6, 6), kClear);
  EXPECT_EQ(context->colorAtPoint({2.9, 2.9}), kRed);
  EXPECT_EQ(context->colorAtPoint({3.1, 1.5}), kClear);
  auto image = context->makeImage();
  EXPECT_EQ(image->size(), (Size{10, 5}));
  EXPECT_EQ(image->scale(), 2);

  // A side of zero and a size far too large both give null instead of a context. The third
  // argument makes the bitmap opaque, so it starts as solid black.
  EXPECT_EQ(GraphicsContext::createBitmap({0, 5}), nullptr);
  EXPECT_EQ(GraphicsContext::createBitmap({1e6, 1e6}), nullptr);
  EXPECT_EQ(GraphicsContext::createBitmap({2, 2}, 1, true)->pixelAt(0, 0), (Pixel{0, 0, 0, 255}));
}

TEST_F(GraphicsContextTest, SaveRestoreTransformAndClip) {
  auto context = GraphicsContext::createBitmap({20, 20}, 1);
  context->saveGState();
  context->translate(10, 10);
  context->rotate(kPi / 2);  // clockwise on screen: +x now points down
  context->setFillColor(kRedColor);
  // The transform maps (x, y) to (10 - y, 10 + x), so the 5 x 1 bar lands on columns 9 to 10 and
  // rows 10 to 15. Without the rotation, pixel (12, 10) would be red.
  context->fillRect(Rect(0, 0, 5, 1));
  context->restoreGState();
  EXPECT_EQ(context->pixelAt(9, 12), kRed);   // below the origin
  EXPECT_EQ(context->pixelAt(12, 10), kClear);

  // After the restore: the identity again, and the fill colour back to black.
  EXPECT_EQ(context->ctm(), AffineTransform{});
  EXPECT_EQ(context->fillColor(), (Rgba{0, 0, 0, 1}));

  context->saveGState();
  context->clipToRect(Rect(0, 0, 5, 20));
  context->setFillColor(kBlueColor);
  context->fillRect(Rect(0, 0, 20, 2));
  context->restoreGState();
  EXPECT_EQ(context->pixelAt(4, 0), kBlue);
  EXPECT_EQ(context->pixelAt(5, 0), kClear);
  context->restoreGState();  // unbalanced: ignored
  // The exact matrix also shows that the ignored restore left the identity in place.
  context->scaleBy(2, 3);
  EXPECT_EQ(context->ctm(), (AffineTransform{2, 0, 0, 3, 0, 0}));
}

TEST_F(GraphicsContextTest, PathsEllipsesAndRoundedClips) {
  auto context = GraphicsContext::createBitmap({20, 20}, 1);
  context->setFillColor(kRedColor);
  context->fillEllipseInRect(Rect(0, 0, 20, 20));
  EXPECT_EQ(context->pixelAt(10, 10), kRed);
  EXPECT_EQ(context->pixelAt(0, 0), kClear);  // the corner is outside the circle

  auto triangle = GraphicsContext::createBitmap({10, 10}, 1);
  triangle->setFillColor(kBlueColor);
  triangle->moveTo(0, 0);
  triangle->addLineTo(10, 0);
  triangle->addLineTo(0, 10);
  triangle->closePath();
  EXPECT_FALSE(triangle->isPathEmpty());
  // Filling uses up the current path, so the next shape starts from an empty one. The slanted side
  // runs along x + y = 10, with (1, 1) inside it and (8, 8) outside.
  triangle->fillPath();
  EXPECT_TRUE(triangle->isPathEmpty());
  EXPECT_EQ(triangle->pixelAt(1, 1), kBlue);
  EXPECT_EQ(triangle->pixelAt(8, 8), kClear);

  auto rounded = GraphicsContext::createBitmap({20, 20}, 1);
  rounded->clipToRoundedRect(Rect(0, 0, 20, 20), 8);
  rounded->setFillColor(kRedColor);
  rounded->fillRect(Rect(0, 0, 20, 20));
  // With radius 8 the corner's arc is centred on (8, 8), and pixel (0, 0) lies more than 10 away
  // from that. The middle of the top edge is untouched by the rounding.
  EXPECT_EQ(rounded->pixelAt(0, 0), kClear);
  EXPECT_EQ(rounded->pixelAt(10, 0), kRed);
}

TEST_F(GraphicsContextTest, StrokesWithWidthCapsCurvesAndDashes) {
  auto context = GraphicsContext::createBitmap({30, 10}, 1);
  context->setStrokeColor(kRedColor);
  context->setLineWidth(4);
  context->setLineCap(GraphicsContext::LineCap::Round);
  context->moveTo(5, 5);
  context->addLineTo(25, 5);
  // A width of 4 centred on y = 5 covers rows 3 to 6. The round cap adds half the width, 2, before
  // the start at x = 5; its curved edge covers pixel (3, 5) only in part, hence a threshold below.
  context->strokePath();
  EXPECT_EQ(context->pixelAt(15, 3), kRed);
  EXPECT_EQ(context->pixelAt(15, 8), kClear);
  EXPECT_GT(context->pixelAt(3, 5).a, 200);  // the round cap reaches past the end
  EXPECT_EQ(context->pixelAt(2, 2).a, 0);

  auto dashed = GraphicsContext::createBitmap({30, 4}, 1);
  dashed->setStrokeColor(kBlueColor);
  dashed->setLineWidth(2);
  // Starting at phase 0, the dash draws 0 to 5, skips 5 to 10 and draws again from 10, so columns
  // 2, 7 and 12 are on, off and on.
  dashed->setLineDash(0, {5, 5});
  dashed->moveTo(0, 2);
  dashed->addLineTo(30, 2);
  dashed->strokePath();
  EXPECT_EQ(dashed->pixelAt(2, 2), kBlue);
  EXPECT_EQ(dashed->pixelAt(7, 2), kClear);
  EXPECT_EQ(dashed->pixelAt(12, 2), kBlue);

  // A quadratic and a cubic curve and an arc draw through their middle.
  auto curves = GraphicsContext::createBitmap({40, 40}, 1);
  curves->setStrokeColor(kRedColor);
  curves->setLineWidth(2);
  curves->moveTo(0, 20);
  curves->addQuadCurveTo(20, 0, 40, 20);  // apex at (20, 10)
  curves->strokePath();
  EXPECT_EQ(curves->pixelAt(20, 10).a, 255);
  curves->moveTo(0, 30);
  // Halfway along, the height is (30 + 3 * 40 + 3 * 40 + 30) / 8 = 37.5.
  curves->addCurveTo(10, 40, 30, 40, 40, 30);  // lowest at (20, 37.5)
  curves->strokePath();
  EXPECT_GT(curves->pixelAt(20, 37).a, 128);
  curves->beginPath();
  curves->addArc(20, 20, 5, 0, kPi, true);  // clockwise on screen: through (20, 25)
  curves->strokePath();
  EXPECT_GT(curves->pixelAt(20, 25).a, 128);
  // The upper half of the circle stays clear; an arc drawn the other way round would pass here.
  EXPECT_EQ(curves->pixelAt(20, 15).a, 0);
}

TEST_F(GraphicsContextTest, AlphaGradientsAndShadows) {
  auto context = GraphicsContext::createBitmap({10, 10}, 1);
  context->setAlpha(0.5);
  context->setFillColor(kRedColor);
  context->fillRect(Rect(0, 0, 10, 10));
  EXPECT_NEAR(context->pixelAt(5, 5).a, 128, 1);

  auto gradient = GraphicsContext::createBitmap({100, 1}, 1);
  gradient->drawLinearGradient({0, 0}, {100, 0}, {{0, {0, 0, 0, 1}}, {1, {1, 1, 1, 1}}});
  EXPECT_LT(gradient->pixelAt(2, 0).r, 10);
  // Pixel 50 lies about halfway from black to white, so it is near 128. The ends are compared with
  // bounds, since a pixel's centre never sits exactly on a stop.
  EXPECT_NEAR(gradient->pixelAt(50, 0).r, 128, 3);
  EXPECT_GT(gradient->pixelAt(97, 0).r, 245);

  auto shadowed = GraphicsContext::createBitmap({30, 30}, 2);
  // The offset counts points, not pixels. The shadow of 5 to 15 covers 10 to 20, so (18, 18) is
  // black; an offset of 5 pixels would end the shadow at 17.5. Where both overlap, the shape is on
  // top.
  shadowed->setShadow({5, 5}, 0, {0, 0, 0, 1});
  shadowed->setFillColor(kRedColor);
  shadowed->fillRect(Rect(5, 5, 10, 10));
  EXPECT_EQ(shadowed->colorAtPoint({10, 10}), kRed);
  EXPECT_EQ(shadowed->colorAtPoint({18, 18}), (Pixel{0, 0, 0, 255}));  // the offset shadow
  EXPECT_EQ(shadowed->colorAtPoint({25, 25}), kClear);

  auto blurry = GraphicsContext::createBitmap({30, 30}, 1);
  // With no offset, the blur alone can colour pixel 8, two columns left of the shape.
  blurry->setShadow({0, 0}, 6, {0, 0, 0, 1});
  blurry->fillRect(Rect(10, 10, 10, 10));
  int edge = blurry->pixelAt(8, 15).a;
  EXPECT_GT(edge, 0);  // the blur spreads past the shape
  EXPECT_LT(edge, 255);
}

TEST_F(GraphicsContextTest, DrawsImagesWithAlphaAndThroughAMask) {
  auto red = ImageData::create(2, 2);
  red->fill(kRed);
  auto image = BitmapImage::imageWithData(red, 2);  // 1 x 1 point
  auto context = GraphicsContext::createBitmap({4, 4}, 1);
  context->drawImage(*image, Rect(0, 0, 4, 4), 0.5);
  EXPECT_NEAR(context->pixelAt(2, 2).a, 128, 1);
  // Two pixels at scale 2 make one point, so the image covers just pixel (3, 3). Full red there
  // shows that the alpha of the previous draw did not persist.
  context->drawImageAtPoint(*image, {3, 3});
  EXPECT_EQ(context->pixelAt(3, 3), kRed);
  context->drawImage(*BitmapImage::imageWithoutBitmap({1, 1}), Rect(0, 0, 4, 4));  // nothing

  // A mask whose left half is white lets drawing through on the left only.
  auto maskData = ImageData::create(2, 1);
  maskData->setPixel(0, 0, {255, 255, 255, 255});
  maskData->setPixel(1, 0, {0, 0, 0, 255});
  auto masked = GraphicsContext::createBitmap({10, 10}, 1);
  // Both mask pixels are opaque, so brightness decides what passes, not alpha. Columns 1 and 8 are
  // far from the seam at 5, where a stretched mask may blend.
  masked->clipToMask(Rect(0, 0, 10, 10), *BitmapImage::imageWithData(maskData));
  masked->setFillColor(kBlueColor);
  masked->fillRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(masked->pixelAt(1, 5), kBlue);
  EXPECT_EQ(masked->pixelAt(8, 5), kClear);
}

TEST_F(GraphicsContextTest, TransparencyLayerAppliesItsAlphaOnceOverOverlaps) {
  auto context = GraphicsContext::createBitmap({10, 10}, 1);
  context->setAlpha(0.5);
  // Inside the layer, drawing is at full alpha, and the outer 0.5 is applied when the layer ends.
  // Two separate fills at 0.5 would instead give about 191 in the overlap, columns 4 and 5.
  context->beginTransparencyLayer();
  context->setFillColor(kRedColor);
  context->fillRect(Rect(0, 0, 6, 10));
  context->fillRect(Rect(4, 0, 6, 10));  // overlaps the first
  context->saveGState();                 // left open: closed with the layer
  context->endTransparencyLayer();
  // The overlap is no darker than the rest: the layer is composited once.
  EXPECT_NEAR(context->pixelAt(5, 5).a, 128, 1);
  EXPECT_EQ(context->pixelAt(5, 5), context->pixelAt(1, 5));
  context->endTransparencyLayer();  // unbalanced: ignored
  context->fillRect(Rect(0, 0, 1, 1));
  // A second 0.5 over the layer's 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, and 0.75 * 255 is about 191.
  EXPECT_NEAR(context->pixelAt(0, 0).a, 191, 2);  // the outer alpha still applies
}

}  // namespace
}  // namespace platform::ui
