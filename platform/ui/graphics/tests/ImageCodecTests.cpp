/*
 * These tests push small synthetic pictures through the PNG, JPEG and GIF paths of ImageCodec and
 * compare what comes back. PNG must be exact, JPEG close in colour and equal in size, and damaged
 * bytes must give nothing. GIF input is encoded in memory: writeGif drives giflib, which hands its
 * output to appendToData, and the resulting bytes go to the decoder. BitmapImage is checked on the
 * same bytes, for orientation, scale and the split between still and animated images.
 */
#include <gif_lib.h>

#include <cstring>

#include <gtest/gtest.h>

#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/graphics/ImageCodec.h"
#include "platform/foundation/Log.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class ImageCodecTest : public platform::testing::PlatformTest {};

// A small picture with smooth colour changes and a few transparent pixels.
std::shared_ptr<ImageData> sample(int w, int h, bool withAlpha) {
  auto data = ImageData::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // In the 7 x 5 picture this runs from 0 at (0, 0) to 255 at (6, 3), then wraps to 10 at (6,
      // 4), so clear, partly clear and opaque pixels all occur.
      uint8_t a = withAlpha ? static_cast<uint8_t>((x * 37 + y * 11) % 256) : 255;
      // Dividing by w and h rather than by w - 1 and h - 1 keeps the last column and row below
      // 255: at w = 32 the largest red is 31 * 255 / 32 = 247.
      data->setPixel(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                            static_cast<uint8_t>((x * y) % 256), a});
    }
  return data;
}

TEST_F(ImageCodecTest, PngRoundTripKeepsEveryPixel) {
  for (bool alpha : {false, true}) {
    auto original = sample(7, 5, alpha);
    Data png = ImageCodec::encodePng(*original);
    ASSERT_EQ(ImageCodec::sniff(png), ImageFormat::Png);
    auto decoded = ImageCodec::decodePng(png);
    // The assertion ends the test here on failure, because the next line dereferences the result.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded->data, *original) << "alpha " << alpha;
  }
}

TEST_F(ImageCodecTest, JpegAtLowQualityIsSmallerAndKeepsTheSize) {
  auto original = sample(32, 24, false);
  Data low = ImageCodec::encodeJpeg(*original, 0.11);
  Data high = ImageCodec::encodeJpeg(*original, 0.9);
  ASSERT_FALSE(low.empty());
  EXPECT_LT(low.size(), high.size());
  auto decoded = ImageCodec::decodeJpeg(low);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->data->width(), 32);
  EXPECT_EQ(decoded->data->height(), 24);
  // A high quality keeps colours close.
  auto good = ImageCodec::decodeJpeg(high);
  // The original has red 159 and green 106 here. Blue is not compared: x * y passes 255 inside
  // this picture and wraps to 0, a hard edge that JPEG does not hold closely.
  Pixel a = original->pixel(20, 10), b = good->data->pixel(20, 10);
  EXPECT_NEAR(a.r, b.r, 12);
  EXPECT_NEAR(a.g, b.g, 12);
}

TEST_F(ImageCodecTest, JpegCarriesItsOrientationThroughExif) {
  auto original = sample(8, 4, false);
  // One upright, one quarter-turned and one mirrored value, so a reader that ignores the tag
  // passes only the first.
  for (auto o : {ImageOrientation::Up, ImageOrientation::Right, ImageOrientation::LeftMirrored}) {
    auto decoded = ImageCodec::decodeJpeg(ImageCodec::encodeJpeg(*original, 0.8, o));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->orientation, o);
  }
  auto image = BitmapImage::imageWithEncodedData(ImageCodec::encodeJpeg(*original, 0.8, ImageOrientation::Right));
  ASSERT_TRUE(image);
  // Right is a quarter turn, so the 8 x 4 stored pixels are reported as a 4 x 8 image.
  EXPECT_EQ(image->size(), (Size{4, 8}));
}

TEST_F(ImageCodecTest, ExifParserReadsBothByteOrdersAndRejectsJunk) {
  const uint8_t little[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                            0x12, 0x01, 3, 0, 1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ImageCodec::exifOrientation(little, sizeof little), ImageOrientation::Left);
  uint8_t truncated[sizeof little];
  std::memcpy(truncated, little, sizeof little);
  // The whole block is 32 bytes, so an offset of 200 must be checked against the length before it
  // is followed. The answer then falls back to Up.
  truncated[10] = 200;  // IFD offset past the end
  EXPECT_EQ(ImageCodec::exifOrientation(truncated, sizeof truncated), ImageOrientation::Up);
  // The bytes are intact here but the length given is 12. The parser has to go by the length, not
  // by what the contents promise.
  EXPECT_EQ(ImageCodec::exifOrientation(little, 12), ImageOrientation::Up);
}

TEST_F(ImageCodecTest, BrokenAndForeignBytesDecodeToNothing) {
  Data png = ImageCodec::encodePng(*sample(4, 4, true));
  // Half of the file still starts with the PNG signature, so it is recognised by format and has to
  // fail on its missing rest.
  Data cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  Data jpeg = ImageCodec::encodeJpeg(*sample(16, 16, false), 0.5);
  Data cutJpeg(jpeg.begin(), jpeg.begin() + 20);
  for (const Data& bad : {Data{}, Data{'h', 'i'}, cut, cutJpeg, Data{'G', 'I', 'F', '8', '9', 'a', 1}}) {
    EXPECT_FALSE(ImageCodec::decode(bad));
    EXPECT_EQ(BitmapImage::imageWithEncodedData(bad), nullptr);
  }
}

// ---- GIF, written here with giflib

int appendToData(GifFileType* gif, const GifByteType* bytes, int length) {
  // UserData is the pointer given to EGifOpen, here the Data that writeGif returns.
  auto* out = static_cast<Data*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  // giflib takes a count other than the requested length as a failed write.
  return length;
}

// Frames of 2 x 2 pixels, each of one palette index; delays in 1/100 s.
Data writeGif(const std::vector<int>& frameColors, const std::vector<int>& delays, int transparentIndex = -1) {
  // giflib appends to this buffer through the callback, so it must outlive the encoder. It is
  // complete only after EGifCloseFile has written the trailer.
  Data out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, appendToData, &error);
  GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  // This selects GIF89a, the version that has graphics control extensions, and must come before
  // the screen descriptor because the version stamp is written with it.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 2, 2, 2, 0, map);
  for (size_t i = 0; i < frameColors.size(); ++i) {
    // One control block goes before each image and applies to that image alone. delays therefore
    // needs at least as many entries as frameColors; -1 means that no index is transparent.
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, delays[i], transparentIndex};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, 0, 0, 2, 2, false, nullptr);
    GifPixelType line[2] = {static_cast<GifPixelType>(frameColors[i]), static_cast<GifPixelType>(frameColors[i])};
    for (int y = 0; y < 2; ++y) EGifPutLine(gif, line, 2);
  }
  EGifCloseFile(gif, &error);
  // EGifPutScreenDesc keeps its own copy of the palette, so the map made above is still owned
  // here.
  GifFreeMapObject(map);
  return out;
}

TEST_F(ImageCodecTest, GifGivesEveryFrameWithItsDuration) {
  Data gif = writeGif({0, 1, 2}, {20, 50, 0});
  auto animation = ImageCodec::decodeGif(gif);
  ASSERT_TRUE(animation);
  ASSERT_EQ(animation->frames.size(), 3u);
  EXPECT_EQ(animation->frames[0]->pixel(1, 1), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(animation->frames[1]->pixel(0, 0), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(animation->frames[2]->pixel(0, 1), (Pixel{0, 0, 255, 255}));
  // A zero delay plays at a tenth of a second, as viewers do.
  EXPECT_EQ(animation->durations, (std::vector<double>{0.2, 0.5, 0.1}));

  auto image = BitmapImage::animatedImageWithGifData(gif, 2);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->images().size(), 3u);
  // The total uses the replaced delay: 0.2 + 0.5 + 0.1. The scale of 2 turns 2 x 2 pixels into a
  // size of 1 x 1.
  EXPECT_DOUBLE_EQ(image->duration(), 0.8);
  EXPECT_EQ(image->size(), (Size{1, 1}));
}

TEST_F(ImageCodecTest, GifTransparentPixelsShowTheFrameBelow) {
  // Frame 2 is all index 3, which is transparent: frame 1 stays visible.
  Data gif = writeGif({1, 3}, {10, 10}, 3);
  auto animation = ImageCodec::decodeGif(gif);
  ASSERT_TRUE(animation);
  ASSERT_EQ(animation->frames.size(), 2u);
  // Index 3 is white in the palette, so a decoder that ignored transparency would give white here
  // instead of green.
  EXPECT_EQ(animation->frames[1]->pixel(0, 0), (Pixel{0, 255, 0, 255}));
  // A single-frame GIF is a still image.
  auto still = BitmapImage::imageWithEncodedData(writeGif({2}, {10}));
  ASSERT_TRUE(still);
  EXPECT_TRUE(still->images().empty());
  EXPECT_EQ(still->data()->pixel(0, 0), (Pixel{0, 0, 255, 255}));
}

TEST_F(ImageCodecTest, GifsCutShortSayTheyWereCut) {
  // Logging and capture start before the first decode, since the message is looked up only after
  // the loop.
  platform::log::setEnabled("ui", true);
  platform::log::Capture log;
  const Data whole = writeGif({0, 1, 2}, {10, 10, 10});
  // The budget counts pixels over all frames together: three frames of 4 need 12, so 12 is enough
  // and 10 stops after 8. frames and cut are the expected results.
  struct Case {
    const char* name;
    Data bytes;
    int64_t budget;
    size_t frames;
    bool cut;
  } cases[] = {
      {"whole", whole, ImageData::kMaxPixels, 3, false},
      // Each frame fills the 2 x 2 screen: a budget of 10 pixels holds two.
      {"past the pixel budget", whole, 10, 2, true},
      {"budget met exactly", whole, 12, 3, false},
      // The trailer and the end of the last frame missing.
      {"broken off", Data(whole.begin(), whole.end() - 4), ImageData::kMaxPixels, 3, true},
  };
  for (const auto& c : cases) {
    auto animation = ImageCodec::decodeGif(c.bytes, c.budget);
    ASSERT_TRUE(animation) << c.name;
    EXPECT_EQ(animation->frames.size(), c.frames) << c.name;
    EXPECT_EQ(animation->cut, c.cut) << c.name;
  }
  EXPECT_TRUE(log.contains("GIF cut: its frames pass the budget of 10 pixels"));
}

}  // namespace
}  // namespace platform::ui
