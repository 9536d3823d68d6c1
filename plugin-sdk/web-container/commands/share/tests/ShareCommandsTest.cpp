// The share commands driven from a plug-in page in the web container: the
// chat apps' limits, the share targets, the thumbnail rule and the share
// panel's answer.
#include <random>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/graphics/ImageData.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "testing/support/webcontainer/PageAnswers.h"
#include "plugin-sdk/web-container/commands/share/VmrShareCommands.h"
#include "plugin-sdk/panel/share/VmrShareItemButton.h"
#include "plugin-sdk/panel/share/VmrSharePanelView.h"
#include "plugin-sdk/panel/share/tests/SharePanelTesting.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;
using vmr::testing::answerOf;

namespace {

// `count` times a character of three UTF-8 bytes and one UTF-16 unit.
std::string wide(std::size_t count) {
  // A count of 140 gives 140 UTF-16 units but 420 bytes, so the two kinds of limit can be tested
  // apart.
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "字";
  return text;
}

// A PNG of noise (it hardly compresses): width x height pixels.
platform::Data noisePng(int width, int height) {
  // The seed is fixed, so each run draws the same pixels and the encoded sizes asserted by the
  // thumbnail test do not vary from run to run.
  std::mt19937 noise(11);
  platform::Data pixels(static_cast<std::size_t>(width) * height * 4);
  // Every fourth byte is the alpha value and stays 255, which makes the picture opaque; the other
  // three take the low eight bits of the next random number.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(noise());
  return platform::ui::BitmapImage::imageWithData(platform::ui::ImageData::fromRgbaBytes(width, height, pixels, true))
      ->pngRepresentation();
}

using share_testing::HostShare;
using share_testing::settle;

// Starts each test with the host targets 0 and 6 and an open page, and lets it issue share calls
// whose answers arrive at the page functions "ok" and "fail". Tests that need other targets
// replace the list with targets(), even after the page is open, since the commands look at the
// list when they are called.
class ShareCommandsTest : public vmr::testing::VmrContainerTest {
 protected:
  void SetUp() override {
    VmrContainerTest::SetUp();
    targets({0, 6});
    ASSERT_TRUE(page->open());
  }
  static void targets(std::vector<int> codes) { VelmoraLib::share()->shareInfo()->shareItem = std::move(codes); }
  static std::shared_ptr<VmrSharePanelView> panel() { return share_testing::shownPanel(); }
  // Makes each call start clean: the recorded answers are dropped and a panel left by the previous
  // case is hidden and settled first. Without that, a case expecting no panel would find the old
  // one.
  void share(const Json& parameters, const char* method = "shareMessage") {
    page->clearRecorded();
    if (auto shown = panel()) shown->hideSharePanel();
    settle();
    page->callnative(method, Json::array({"ok", "fail", parameters}));
  }
  static Json failure(const char* code, const char* message = "分享失败") {
    return answerOf("fail", Json({{"code", code}, {"message", message}}).dump());
  }
};

// The rows cover a missing element 2, an empty or numeric element 0, and a text or an array where
// the share parameters must be an object. The closing checks show that a refused call neither
// opens the panel nor keeps any content.
TEST_F(ShareCommandsTest, MalformedCallsAreReported) {
  expectRefusedWith1004({
      {"checkShare", Json::array({"ok", "fail"})},
      {"checkShare", Json::array({"", "fail", Json::object()})},
      {"checkShare", Json::array({1, "fail", Json::object()})},
      {"shareMessage", Json::array({"ok", "fail"})},
      {"shareMessage", Json::array({"ok", "fail", "text"})},
      {"shareWebInformation", Json::array({"ok", "fail", Json::array()})},
  });
  EXPECT_FALSE(panel());
  EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->shareInfoModel());
}

// The first call sees the targets 0 and 6 from SetUp, the second an empty list. The answers are
// compared without settling, so both must have been given by the time the calls return.
TEST_F(ShareCommandsTest, CheckShareTellsWhetherTargetsExist) {
  page->callnative("checkShare", Json::array({"ok", "fail", Json::object()}));
  targets({});
  page->callTessarin("checkShare", Json::array({"ok", "fail", Json::object()}));
  EXPECT_EQ(page->recorded(), Json::array({answerOf("ok", R"({"result":true})"), answerOf("ok", R"({"result":false})")}));
}

TEST_F(ShareCommandsTest, TheChatAppsLimits) {
  const std::string url = "https://plugins.example.com/share.html";
  struct Case {
    const char* name;
    Json parameters;
    const char* code;  // nullptr: the panel shows
  } cases[] = {
      {"text of 140", {{"messageType", 1}, {"content", wide(140)}}, nullptr},
      {"text of 141", {{"messageType", 1}, {"content", wide(141)}}, "1003"},
      {"empty text", {{"messageType", "1"}, {"content", ""}}, "1003"},
      {"image without address", {{"messageType", 2}}, "1004"},
      {"image with text and address", {{"messageType", 3}, {"imageUrl", "https://img.example.com/a.png"}}, nullptr},
      {"title of 128", {{"messageType", 4}, {"title", wide(128)}, {"url", url}}, nullptr},
      {"title of 129", {{"messageType", 4}, {"title", wide(129)}, {"url", url}}, "1002"},
      {"no url", {{"messageType", 4}, {"title", "t"}}, "1001"},
      {"url of 256 bytes", {{"messageType", 4}, {"title", "t"}, {"url", "https://" + std::string(248, 'a')}}, "1001"},
      {"description of 513", {{"messageType", 4}, {"title", "t"}, {"url", url}, {"content", std::string(513, 'a')}}, "1003"},
      {"900 bytes", {{"messageType", 4}, {"title", "t"}, {"url", url}, {"content", wide(300)}}, nullptr},
      {"1200 bytes", {{"messageType", 4}, {"title", "t"}, {"url", url}, {"content", wide(400)}}, "1003"},
      {"the first rule decides", {{"messageType", 4}, {"content", wide(400)}}, "1002"},
      {"type 7 unchecked", {{"messageType", 7}, {"content", wide(1000)}}, nullptr},
      {"no type unchecked", Json::object(), nullptr},
  };
  for (const auto& c : cases) {
    // Failing cases go out as "shareWebInformation" and passing ones as "shareMessage", so both
    // names of the command are exercised.
    share(c.parameters, c.code ? "shareWebInformation" : "shareMessage");
    if (c.code) {
      EXPECT_EQ(page->recorded(), Json::array({failure(c.code)})) << c.name;
      EXPECT_FALSE(panel()) << c.name;
    } else {
      // A call that opens the panel has no answer yet; the answer comes only after a choice in the
      // panel.
      EXPECT_TRUE(page->recorded().empty()) << c.name;
      EXPECT_TRUE(panel()) << c.name;
    }
  }

  targets({});
  // This text passes the content check, so the missing targets alone cause the 1005.
  share({{"messageType", 1}, {"content", "hello"}});
  EXPECT_EQ(page->recorded(), Json::array({failure("1005", "无分享项")}));
  EXPECT_FALSE(panel());
}

TEST_F(ShareCommandsTest, TheContentAndItsThumbnail) {
  auto dataUrl = [](const platform::Data& bytes) {
    std::string text = KVCrypt::Encode_base64_NSDataToNSString(bytes);
    // The extra characters sit in the middle of the text: a decoder that stopped at them would
    // lose the second half, which the byte comparisons below would notice.
    text.insert(text.size() / 2, "\r\n*");  // characters outside the alphabet are ignored
    return "data:image/png;base64," + text;
  };
  // The noise leaves about three bytes for each pixel in the PNG: 30 x 400 gives about 36000
  // bytes, 18 x 400 about 21600 and 120 x 150 about 54000. The sizes thus fall on the intended
  // sides of 32768.
  const auto large = noisePng(30, 400);   // over 32768 bytes, 400 points high
  const auto small = noisePng(18, 400);   // under 32768 bytes
  const auto low = noisePng(120, 150);    // over 32768 bytes, lower than 200 points
  platform::Data notAPicture(40000, 7);
  // These assertions guard the premise of the test: with sizes on the wrong side of the limit, the
  // cases below would pass or fail for another reason.
  ASSERT_GT(large.size(), VmrShareCommands::kThumbnailBytes);
  ASSERT_LT(small.size(), VmrShareCommands::kThumbnailBytes);
  ASSERT_GT(low.size(), VmrShareCommands::kThumbnailBytes);

  share({{"messageType", 4}, {"title", "标题"}, {"url", "https://a.example.com/"}, {"content", "说明"},
         {"imageUrl", "https://a.example.com/t.png"}, {"shareThumbImage", dataUrl(large)}});
  auto model = VmrGlobalVar::sharedVmrGlobalVar()->shareInfoModel();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->shareTitle, "标题");
  EXPECT_EQ(model->shareUrl, "https://a.example.com/");
  EXPECT_EQ(model->shareDescription, "说明");
  EXPECT_EQ(model->shareThumbImageUrl, "https://a.example.com/t.png");
  EXPECT_EQ(model->shareMessageType, 4);
  ASSERT_TRUE(model->shareThumbImageData);
  auto thumbnail = platform::ui::BitmapImage::imageWithEncodedData(*model->shareThumbImageData);
  ASSERT_TRUE(thumbnail);
  // The scale is 200 / 400 = 0.5, so the width of 30 becomes 15.
  EXPECT_EQ(thumbnail->pixelHeight(), 200);
  EXPECT_EQ(thumbnail->pixelWidth(), 15);
  // 0xFF 0xD8 opens every JPEG, while the input was a PNG, so the bytes were encoded anew.
  EXPECT_EQ(platform::Data(model->shareThumbImageData->begin(), model->shareThumbImageData->begin() + 2),
            (platform::Data{0xFF, 0xD8}))
      << "a JPEG";

  // Each of these misses one condition for shrinking: too few bytes, too low a picture, or bytes
  // that are no picture at all. Equality of all bytes shows that they were not even encoded again.
  struct Unchanged {
    const char* name;
    platform::Data bytes;
  } unchanged[] = {{"small", small}, {"low", low}, {"not a picture", notAPicture}};
  for (const auto& c : unchanged) {
    share({{"shareThumbImage", dataUrl(c.bytes)}});
    model = VmrGlobalVar::sharedVmrGlobalVar()->shareInfoModel();
    ASSERT_TRUE(model && model->shareThumbImageData) << c.name;
    EXPECT_EQ(*model->shareThumbImageData, c.bytes) << c.name;
  }
  share({{"shareThumbImage", "no comma"}});
  // The call before left a model with a thumbnail, so its absence here shows that a new call
  // replaces the whole model.
  EXPECT_FALSE(VmrGlobalVar::sharedVmrGlobalVar()->shareInfoModel()->shareThumbImageData);
}

TEST_F(ShareCommandsTest, ThePanelAnswersTheCallThatOpenedIt) {
  targets({0, 4, 6});
  share({{"messageType", 4}, {"title", "t"}, {"url", "https://a.example.com/x"}});
  auto shown = panel();
  ASSERT_TRUE(shown);
  ASSERT_TRUE(shown->shareButton(6));
  EXPECT_EQ(shown->shareButton(6)->tag(), 2006);
  EXPECT_TRUE(shown->shareButton(6)->isEnabled()) << "copy link always";
  EXPECT_FALSE(shown->shareButton(4)->isEnabled()) << "汇林通 never";
  EXPECT_FALSE(shown->shareButton(0)->isEnabled()) << "no chat app on this device";
  EXPECT_FALSE(shown->shareButton(5)) << "not a target of the host";

  // Another page call in between: the panel still answers its own call.
  page->addRecorder("other");
  // This call has its own success function, so an answer sent in the context of the latest call
  // would reach "other" instead of "ok".
  page->callnative("checkShare", Json::array({"other", "fail", Json::object()}));
  shown->shareButtonClick(6);
  settle();
  EXPECT_EQ(platform::ui::Pasteboard::generalPasteboard().string(), "https://a.example.com/x");
  EXPECT_FALSE(panel()) << "the panel closes";
  // The answer of "checkShare" comes first because the panel answers only after the later click.
  EXPECT_EQ(page->recorded(),
            Json::array({answerOf("other", R"({"result":true})"), answerOf("ok", R"({"shareType":"To:Copy"})")}));

  // The host performs shares: its answer decides; closing answers nothing.
  auto host = std::make_shared<HostShare>();
  auto info = VelmoraLib::share()->shareInfo();
  info->isHostHandleShare = true;
  info->shareDelegate = host;
  struct Case {
    bool hostAnswer;
    bool answered;
  } cases[] = {{true, true}, {false, false}};
  // The host's false leaves the record empty: a share that did not succeed calls neither "ok" nor
  // "fail".
  for (const auto& c : cases) {
    host->answer = c.hostAnswer;
    share({{"messageType", 1}, {"content", "hello"}});
    ASSERT_TRUE(panel());
    panel()->shareButton(0)->setEnabled(true);  // as with the chat app installed
    panel()->shareButtonClick(0);
    settle();
    EXPECT_EQ(page->recorded(), c.answered ? Json::array({answerOf("ok", R"({"shareType":"WeChat"})")})
                                           : Json::array())
        << c.hostAnswer;
    EXPECT_FALSE(panel());
  }
  // One question for each of the two cases; an entry pairs the share content with the code of the
  // chosen target.
  ASSERT_EQ(host->asked.size(), 2u);
  EXPECT_EQ(host->asked[0].second, 0);
  EXPECT_EQ(host->asked[0].first["shareDescription"], "hello");

  share({{"messageType", 1}, {"content", "hello"}});
  panel()->closeBtnClick();
  settle();
  EXPECT_FALSE(panel());
  EXPECT_TRUE(page->recorded().empty());
}

}  // namespace
