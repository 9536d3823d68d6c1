/*
 * Checks the text tools, the cipher and the picture operations on small inputs whose results can
 * be worked out by hand. The fixture installs the graphics layer before each test, since pictures
 * and buttons are drawn and measured here. Several expectations also rest on the device and clock
 * of the base fixture, namely its time zone, its fixed time and its system version.
 */
#include <gtest/gtest.h>

#include "face-check/tools/FaceCheckTools.h"
#include "face-check/tools/NSDataEncryption.h"
#include "face-check/tools/UIImageMGFixOrientation.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "testing/support/PlatformTest.h"

namespace {

namespace ui = platform::ui;

class FaceCheckToolsTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ui::render::installGraphics();
  }
};

TEST_F(FaceCheckToolsTest, EmojiAreFoundByComposedCharacter) {
  // U+20000 shows that a surrogate pair alone is not enough, since it lies above the emoji range.
  // The first entry has its sign in the middle, so the search must go past the first character.
  const std::pair<const char*, bool> texts[] = {
      {"a\u00A9b", true}, {"abc", false}, {"1\u20E3", true}, {"\U0001F600", true}, {"\U00020000", false},
      {"张三", false},    {"\u2B50", true}, {"", false},       {"x\u00AE", true},
  };
  for (const auto& [text, emoji] : texts) EXPECT_EQ(FaceCheckTools::stringContainsEmoji(text), emoji) << text;
}

TEST_F(FaceCheckToolsTest, TheTimeIsInGmtWhateverTheDevicesZone) {
  // The fixture's wall clock: 2026-01-15 10:30:00 in Asia/Shanghai.
  EXPECT_EQ(platform::DeviceProfile::current().timeZone, "Asia/Shanghai");
  // Shanghai is eight hours ahead of GMT, so 10:30:00 there is 02:30:00 here, on the same day.
  EXPECT_EQ(FaceCheckTools::getTime(), "20260115023000");
}

TEST_F(FaceCheckToolsTest, AesAddsAWholePaddingBlockAndRefusesShortKeysAndPartialBlocks) {
  const platform::Data key(16, 0x2a), shortKey(15, 0x2a);
  // A full block of input gains a full block of padding, 16 + 16 = 32 bytes; empty input below
  // becomes the padding block alone.
  auto sixteen = NSDataEncryption::AES256EncryptWithKey(platform::Data(16, 1), key);
  ASSERT_TRUE(sixteen);
  EXPECT_EQ(sixteen->size(), 32u);
  auto empty = NSDataEncryption::AES256EncryptWithKey({}, key);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->size(), 16u);
  EXPECT_EQ(NSDataEncryption::AES256DecryptWithKey(*sixteen, key), platform::Data(16, 1));
  EXPECT_FALSE(NSDataEncryption::AES256EncryptWithKey(platform::Data(3, 1), shortKey));
  // 20 bytes are one block and four bytes over, so the cipher's final step fails and nothing is
  // returned.
  EXPECT_FALSE(NSDataEncryption::AES256DecryptWithKey(platform::Data(sixteen->begin(), sixteen->begin() + 20), key));
  // Only the first 16 bytes of a longer key count.
  platform::Data longer = key;
  longer.push_back(7);
  // With no IV and no random part, equal input under an equal key gives equal output, so the two
  // results can be compared directly.
  EXPECT_EQ(NSDataEncryption::AES256EncryptWithKey(platform::Data(16, 1), longer), sixteen);
}

TEST_F(FaceCheckToolsTest, Base64WithAndWithoutPadding) {
  // Two bytes fill three characters; the fourth is the "=" that this method strips and the next
  // one keeps.
  EXPECT_EQ(NSDataEncryption::newStringInBase64FromData(platform::dataFromString("ab")), "YWI");
  EXPECT_EQ(NSDataEncryption::base64encode("ab"), "YWI=");
  EXPECT_EQ(NSDataEncryption::base64encode(""), "");
}

// A 4 x 2 bitmap: the top row red, green, blue, white; the bottom row black.
std::shared_ptr<ui::BitmapImage> fixture() {
  // The four top pixels all differ and the rows differ too, so each of the eight orientations
  // gives its own picture and a wrong turn or mirroring cannot pass unnoticed.
  auto data = ui::ImageData::create(4, 2);
  const ui::Pixel top[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  for (int x = 0; x < 4; ++x) {
    data->setPixel(x, 0, top[x]);
    data->setPixel(x, 1, ui::Pixel{0, 0, 0, 255});
  }
  return ui::BitmapImage::imageWithData(data);
}

TEST_F(FaceCheckToolsTest, FixOrientationTurnsEveryOrientationUpright) {
  auto upright = ui::render::imageFor(*fixture());
  // Compares pointers: an upright picture must come back as the very same object.
  EXPECT_EQ(UIImageMGFixOrientation::MGFixOrientation(upright), upright);
  // Starts at 1 because the upright case was handled above.
  for (int o = 1; o < 8; ++o) {
    const auto orientation = static_cast<ui::ImageOrientation>(o);
    auto tagged = fixture()->imageWithOrientation(orientation);
    auto fixed = UIImageMGFixOrientation::MGFixOrientation(ui::render::imageFor(*tagged));
    ASSERT_TRUE(fixed) << o;
    EXPECT_EQ(fixed->imageOrientation(), ui::Image::Orientation::Up) << o;
    // The pixels are those the platform shows for the tagged picture.
    auto shown = tagged->uprightData();
    auto got = ui::render::bitmapFor(*fixed)->data();
    ASSERT_EQ(got->width(), shown->width()) << o;
    EXPECT_TRUE(*got == *shown) << "orientation " << o;
  }
  // Right: a 50 x 100 bitmap shown as 100 x 50 comes out 100 x 50 and upright.
  auto right = ui::render::imageFor(*ui::BitmapImage::imageWithData(ui::ImageData::create(50, 100), 1,
                                                                     ui::ImageOrientation::Right));
  auto fixed = UIImageMGFixOrientation::MGFixOrientation(right);
  // The result has scale 1, so its size in points and its width in pixels agree.
  EXPECT_EQ(fixed->size(), (ui::Size{100, 50}));
  EXPECT_EQ(fixed->pixelWidth(), 100);
}

TEST_F(FaceCheckToolsTest, CroppingTakesStoredPixelsAndMissesGiveNothing) {
  auto image = ui::render::imageFor(*fixture());
  // Two pixels from x = 1 in the top row are green and blue, so the first pixel of the cut must
  // have full green.
  auto cropped = UIImageMGFixOrientation::MGCroppedImage(image, ui::Rect(1, 0, 2, 1));
  ASSERT_TRUE(cropped);
  EXPECT_EQ(cropped->size(), (ui::Size{2, 1}));
  EXPECT_EQ(ui::render::bitmapFor(*cropped)->data()->pixel(0, 0).g, 255);
  // The rectangle starts beyond the 4 x 2 picture, so the two do not meet.
  EXPECT_FALSE(UIImageMGFixOrientation::MGCroppedImage(image, ui::Rect(10, 10, 2, 2)));
  UIImageMGFixOrientation::registerWithLivenessKit();
  // The cast succeeds only if the registered object is this class and not another implementation.
  EXPECT_TRUE(std::dynamic_pointer_cast<FaceCheckImageOperations>(platform::media::LivenessImageOperations::shared()));
}

TEST_F(FaceCheckToolsTest, TextSizesAndBarButtonItems) {
  EXPECT_EQ(FaceCheckTools::getTextSizeWithString(std::nullopt, ui::Font::systemFontOfSize(16), {100, 100}), ui::Size{});
  const auto size = FaceCheckTools::getTextSizeWithString("请正对摄像头", ui::Font::systemFontOfSize(16), {300, 100});
  EXPECT_GT(size.width, 0);
  EXPECT_GT(size.height, 0);
  EXPECT_LE(size.width, 300);

  int taps = 0;
  auto right = FaceCheckTools::createRightBarButtonItem("完成", this, [&](ui::Control&) { ++taps; }, "");
  auto button = std::dynamic_pointer_cast<ui::Button>(right->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->titleForState(ui::control_state::kNormal), "完成");
  EXPECT_EQ(button->accessibilityLabel(), "完成");
  // Stands in for a tap and shows that the action is tied to touch-up inside.
  button->sendActionsForControlEvents(ui::control_event::kTouchUpInside);
  EXPECT_EQ(taps, 1);
  auto left = FaceCheckTools::createLeftBarButtonItem("", this, [](ui::Control&) {}, "");
  auto back = std::dynamic_pointer_cast<ui::Button>(left->customView());
  EXPECT_EQ(back->accessibilityLabel(), "返回");
  EXPECT_EQ(back->imageEdgeInsets().left, -10);  // system 9.3

  // The version is read when an item is built, so only items made after this switch take the
  // layout for systems before 7. The button made earlier keeps its width and serves as the
  // measure.
  auto old = platform::DeviceProfile::current();
  old.systemVersion = "6.1";
  useDevice(old);
  auto narrow = std::dynamic_pointer_cast<ui::Button>(
      FaceCheckTools::createRightBarButtonItem("完成", this, [](ui::Control&) {}, "")->customView());
  // The extra 20 is 10 points on each side of the same fitted title.
  EXPECT_EQ(narrow->frame().size.width, button->frame().size.width + 20);
  auto oldBack = std::dynamic_pointer_cast<ui::Button>(
      FaceCheckTools::createLeftBarButtonItem("", this, [](ui::Control&) {}, "")->customView());
  // The older layout clears the image insets, hence 0 here against -10 above.
  EXPECT_EQ(oldBack->imageEdgeInsets().left, 0);
}

}  // namespace
