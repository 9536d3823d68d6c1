#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/Image.h"
#include "platform/ui/graphics/ImageData.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/blur/VmrGuaussFilter.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::ui::Image;
using platform::ui::ImageData;
using platform::ui::Pixel;

class VmrGuaussFilterTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    auto profile = platform::DeviceProfile::current();
    profile.screenScale = 2;
    useDevice(profile);
  }

  // A picture of w x h points at scale 1: black, or a black and white board of 4-point squares.
  static std::shared_ptr<Image> picture(int w, int h, bool board) {
    auto data = ImageData::create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool white = board && ((x / 4 + y / 4) % 2 == 1);
        data->setPixel(x, y, white ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255});
      }
    return platform::ui::render::imageFor(*platform::ui::BitmapImage::imageWithData(data));
  }
  static Pixel pixelOf(const Image& image, int x, int y) {
    return platform::ui::render::bitmapFor(image)->uprightData()->pixel(x, y);
  }
};

TEST_F(VmrGuaussFilterTest, NoBlurAndNoSaturationLeaveTheSourceUnderTheTint) {
  auto filter = VmrGuaussFilter::create();
  filter->setSourceImage(picture(20, 10, false));
  auto result = filter->applyBlurWithRadius(0, platform::ui::Color::colorWithWhite(1, 0.3), 1, nullptr);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->size().width, 20);
  EXPECT_EQ(result->size().height, 10);
  EXPECT_EQ(result->scale(), 2);
  const Pixel p = pixelOf(*result, 5, 5);
  EXPECT_NEAR(p.r, 77, 1);
  EXPECT_EQ(p.r, p.g);
  EXPECT_EQ(p.a, 255);
}

TEST_F(VmrGuaussFilterTest, TheFrostedCopyBlursTheBoard) {
  auto source = picture(32, 32, true);
  auto frosted = VmrGuaussFilter::getVmrGuaussBlurImageWithRadius(3, source);
  ASSERT_TRUE(frosted);
  EXPECT_EQ(frosted->size().width, 32);
  // A square's edge no longer jumps from black to white, and the tint lifts the black.
  const Pixel inBlack = pixelOf(*frosted, 2 * 2, 2 * 2), atEdge = pixelOf(*frosted, 2 * 4, 2 * 2);
  EXPECT_GT(inBlack.r, 77);
  EXPECT_LT(atEdge.r, 250);
  EXPECT_GT(atEdge.r, inBlack.r);
}

TEST_F(VmrGuaussFilterTest, AnEvenBoxSizeBecomesTheNextOdd) {
  // At scale 2, radius 10 gives floor(20 * 3 * 2.5066282746310002 / 4 + 0.5) = 38.
  EXPECT_EQ(VmrGuaussFilter::boxSizeForRadius(10), 39);
  EXPECT_EQ(VmrGuaussFilter::boxSizeForRadius(1), 5);
}

TEST_F(VmrGuaussFilterTest, RefusedInputGivesNothing) {
  auto good = picture(8, 8, false);
  auto noBitmap = Image::create({8, 8});
  struct Case {
    const char* name;
    std::shared_ptr<Image> source, mask;
  } cases[] = {
      {"no source", nullptr, nullptr},
      {"width 0", Image::create({0, 8}), nullptr},
      {"no bitmap", noBitmap, nullptr},
      {"mask without bitmap", good, noBitmap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto filter = VmrGuaussFilter::create();
    filter->setSourceImage(c.source);
    EXPECT_FALSE(filter->checkSourceImageBeforeFilterWithMaskImage(c.mask));
    EXPECT_EQ(filter->applyBlurWithRadius(5, platform::ui::Color::colorWithWhite(1, 0.3), 1.8f, c.mask), nullptr);
  }
  auto filter = VmrGuaussFilter::create();
  filter->setSourceImage(good);
  EXPECT_TRUE(filter->checkSourceImageBeforeFilterWithMaskImage(good));
}

}  // namespace
