/*
 * Checks what installGraphics connects: decoding image bytes, looking up named images by screen
 * scale, and measuring and laying out text. Each test reaches these through the view layer's own
 * calls, such as Image::imageNamed or layoutText, after the fixture has installed them. Image
 * files are made on the spot from plain coloured bitmaps, so a test knows the pixel sizes it
 * should get back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/graphics/ImageCodec.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/tests/RenderTestSupport.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui::render {
namespace {
namespace fs = std::filesystem;
using namespace render::testing;

class GraphicsInstallTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Follows the base fixture's setup, so the installation happens in an environment that is
    // already prepared.
    installGraphics();
  }

  static Data png(int w, int h, Pixel p) {
    auto data = ImageData::create(w, h);
    data->fill(p);
    return ImageCodec::encodePng(*data);
  }

  // Writes a PNG of `w` x `h` pixels into a folder.
  static void writePng(const std::string& path, int w, int h, Pixel p) {
    fs::create_directories(fs::path(path).parent_path());
    Data bytes = png(w, h, p);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(GraphicsInstallTest, EncodedBytesDecodeIntoImagesOfTheRightSizeAndScale) {
  struct Case {
    double scale;
    Size points;
  };
  // The pixels stay 40 by 20 while the size in points is pixels divided by scale, so scale 3 gives
  // fractions that are compared with nearlyEqual.
  const Case cases[] = {{1, {40, 20}}, {2, {20, 10}}, {3, {40.0 / 3, 20.0 / 3}}};
  const Data bytes = png(40, 20, kBlue);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    auto image = Image::imageWithData(bytes, c.scale);
    ASSERT_TRUE(image);
    EXPECT_TRUE(nearlyEqual(image->size(), c.points));
    EXPECT_EQ(image->scale(), c.scale);
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->pixelHeight(), 20);
    // Premultiplied RGBA, as the view layer keeps pixels.
    ASSERT_EQ(image->pixels().size(), 40u * 20u * 4u);
    // The first pixel's bytes are red, green, blue, alpha, so index 2 is the blue channel and
    // index 3 the alpha.
    EXPECT_EQ(image->pixels()[2], 255);
    EXPECT_EQ(image->pixels()[3], 255);
  }
  EXPECT_FALSE(Image::imageWithData(Data{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
  // Half-transparent pixels come back premultiplied and go round unchanged.
  auto translucent = Image::imageWithData(png(2, 2, Pixel{255, 0, 0, 128}));
  ASSERT_TRUE(translucent);
  EXPECT_NEAR(translucent->pixels()[0], 128, 1);
  EXPECT_EQ(translucent->pixels()[3], 128);
  auto back = bitmapFor(*translucent);
  ASSERT_TRUE(back);
  EXPECT_TRUE(near(back->data()->pixel(1, 1), Pixel{255, 0, 0, 128}, 2));
}

TEST_F(GraphicsInstallTest, NamedImagesPreferTheScreensScale) {
  const std::string folder = sandboxRoot() + "/bundle";
  // The three variants differ in pixel size and are all 10 points wide at their own scale, so the
  // scale and not the size shows which file was picked.
  writePng(folder + "/icon.png", 10, 10, kRed);
  writePng(folder + "/icon@2x.png", 20, 20, kGreen);
  writePng(folder + "/icon@3x.png", 30, 30, kBlue);
  // Has no @2x variant, so a 2x screen has to accept the 1x file and report scale 1.
  writePng(folder + "/only1x.png", 10, 10, kRed);
  // Its 8 pixels at scale 2 make 4 points, and the name leads through a subfolder.
  writePng(folder + "/face.bundle/eye@2x.png", 8, 8, kGreen);
  setImageFolder(folder);
  struct Case {
    DeviceProfile::Preset device;
    std::string name;
    double scale;
    double points;
  };
  const Case cases[] = {
      {DeviceProfile::Preset::Phone375x667, "icon", 2, 10},
      {DeviceProfile::Preset::Phone375x667, "icon.png", 2, 10},
      {DeviceProfile::Preset::Phone414x736, "icon", 3, 10},
      {DeviceProfile::Preset::Phone375x667, "only1x", 1, 10},
      {DeviceProfile::Preset::Phone375x667, "face.bundle/eye", 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before each lookup, because the device's screen scale decides which variant is wanted.
    useDevice(c.device);
    auto image = Image::imageNamed(c.name);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), c.scale);
    EXPECT_EQ(image->size(), (Size{c.points, c.points}));
    EXPECT_EQ(image->name(), c.name);
  }
  useDevice(DeviceProfile::Preset::Phone375x667);
  // Compares the pointers, so both calls must return the same object and not just equal pictures.
  EXPECT_EQ(Image::imageNamed("icon"), Image::imageNamed("icon")) << "asked twice, made once";
  EXPECT_FALSE(Image::imageNamed("missing"));
  // From the image folder this path leads back to an icon that exists, so a null result shows that
  // names with ".." are refused and not merely missing.
  EXPECT_FALSE(Image::imageNamed("../bundle/icon"));

  // Without a folder of its own the main bundle's is used.
  setImageFolder("");
  Bundle::setMainBundlePath(folder);
  auto fromBundle = Image::imageNamed("icon");
  ASSERT_TRUE(fromBundle);
  // The device is still the 2x one set above, so the @2x file is expected from the bundle as well.
  EXPECT_EQ(fromBundle->scale(), 2);
}

TEST_F(GraphicsInstallTest, LabelsAreMeasuredWithPango) {
  auto label = Label::create();
  label->setFont(Font::systemFontOfSize(16));
  label->setText("投保单已提交");
  Size s = label->sizeThatFits(Size{});
  // Six full-width characters at 16 points come to about 96, and the bounds leave room for
  // differences between installed fonts.
  EXPECT_GT(s.width, 60);
  EXPECT_LT(s.width, 120);
  EXPECT_GT(s.height, 16);
  // Pango's advances are not the fixed ones.
  EXPECT_NE(sizeWithFont("Wii", Font::systemFontOfSize(16)).width, 24);
  // A two-line label with a truncating mode wraps by words and ends its last line with "…".
  label->setNumberOfLines(2);
  label->setText("温馨提示：投保前请仔细阅读保险条款、投保须知及免责说明，确认无误后再提交。");
  label->setFrame(Rect(0, 0, 120, 60));
  auto shown = label->displayedText();
  // The line count is asserted first, since the next checks read lines[1].
  ASSERT_EQ(shown.layout.lines.size(), 2u);
  EXPECT_TRUE(shown.layout.lines[1].truncated);
  // The ellipsis takes three bytes in UTF-8, hence the last three bytes of the line.
  EXPECT_EQ(shown.layout.lines[1].text.substr(shown.layout.lines[1].text.size() - 3), "\xE2\x80\xA6");
  EXPECT_LE(shown.layout.size.width, 120 + 1e-9);
}

TEST_F(GraphicsInstallTest, FixedMetricsAreExactAndFollowTheViewLayersRules) {
  TextMeasure::setFixedMetrics(true);
  // Two Latin letters of 5 and two Chinese characters of 10 make 30, and the line height is 1.2
  // times the font size.
  EXPECT_EQ(sizeWithFont("ab中文", Font::systemFontOfSize(10)), (Size{30, 12}));

  // The installed measurer with fixed metrics lays text out as the view
  // layer's own fixed metrics do.
  struct Case {
    std::string text;
    double width;
    int lines;
    LineBreakMode mode;
  };
  // At font size 10 a Chinese character is 10 wide, so width 40 holds four of them and the longer
  // strings are forced to wrap, clip or truncate.
  const Case cases[] = {
      {"hello world again", 0, 0, LineBreakMode::WordWrapping},
      {"hello world again", 60, 0, LineBreakMode::WordWrapping},
      {"保单管理中心", 35, 0, LineBreakMode::CharWrapping},
      {"一二三四五六七八", 40, 1, LineBreakMode::TruncatingTail},
      {"一二三四五六七八", 40, 1, LineBreakMode::Clipping},
      {"一二三四五六七八九十", 40, 2, LineBreakMode::TruncatingTail},
      {"first\nsecond line", 0, 0, LineBreakMode::WordWrapping},
      {"abc", 100, 1, LineBreakMode::TruncatingTail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.width) + " / " + std::to_string(c.lines));
    TextLayoutRequest req;
    req.text = AttributedString(c.text);
    req.defaultFont = Font::systemFontOfSize(10);
    req.maxWidth = c.width;
    req.numberOfLines = c.lines;
    req.lineBreakMode = c.mode;
    TextLayout installed = layoutText(req);
    // Serves as the expected result. The two layouts are compared exactly, with no tolerance,
    // because both should do the same arithmetic.
    TextLayout own = fixedMetricsLayout(req);
    EXPECT_EQ(installed.size, own.size);
    EXPECT_EQ(installed.truncated, own.truncated);
    // Stops the test if the counts differ, because the loop indexes both lists by the same number.
    ASSERT_EQ(installed.lines.size(), own.lines.size());
    for (size_t i = 0; i < own.lines.size(); ++i) {
      EXPECT_EQ(installed.lines[i].text, own.lines[i].text);
      EXPECT_EQ(installed.lines[i].width, own.lines[i].width);
    }
  }
}

}  // namespace
}  // namespace platform::ui::render
