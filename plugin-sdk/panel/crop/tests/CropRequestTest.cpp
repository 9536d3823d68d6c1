// A plug-in page's picture request through the real bridge and the
// container's photo flow: the request check, the delivery by upload type,
// the data URL, the compression rule and photos of every orientation.
#include <gtest/gtest.h>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/models/VmrImageCropItemBuilder.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/crop/VmrCropView.h"
#include "plugin-sdk/panel/crop/VmrCropViewController.h"
#include "plugin-sdk/panel/crop/VmrImageCropTools.h"
#include "plugin-sdk/panel/crop/tests/CropPhotos.h"
#include "testing/support/webcontainer/PageAnswers.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/picture/VmrPictureFlow.h"
#include "testing/support/webcontainer/VmrPicturePageTest.h"

using crop_testing::Quarter;
using crop_testing::quarterAt;
using crop_testing::quarteredPhoto;
using platform::Json;
using platform::ui::Image;
using vmr::testing::answerOf;

namespace {

// Plays both sides of a picture request: the page that asks, and the user who answers the action
// sheet and picks a photo. A test calls request, then choose, then reads the page's answer with
// dataUrl; tests of the crop screen add its steps in between.
class CropRequestTest : public vmr::testing::VmrPicturePageTest {
 protected:
  // The page asks for a picture from the library; false when no action sheet came.
  bool request(Json parameters) {
    // Calls and alerts left by an earlier round would be taken for this one's, and dataUrl counts
    // on exactly one recorded call.
    page->clearRecorded();
    platform::ui::AlertRegistry::shared().reset();
    // "ok" and "fail" are the page's functions for success and failure; the recorded calls carry
    // the name that was used as their first element.
    page->callnative("takeAndCropPicure", Json::array({"ok", "fail", parameters}));
    if (!platform::ui::AlertRegistry::shared().answer(std::string(VmrPictureFlow::kLibraryTitle))) return false;
    settle();
    return true;
  }
  void choose(std::shared_ptr<Image> photo) {
    flow()->imagePicker()->choose(std::move(photo));
    settle();
  }
  // The one answer of the page: its data URL.
  std::string dataUrl() {
    const Json calls = page->recorded();
    EXPECT_EQ(calls.size(), 1u) << calls.dump();
    // EXPECT doesn't stop the function, and ASSERT can't be used in one that returns a value, so
    // this return keeps the code below from indexing a missing call.
    if (calls.size() != 1) return "";
    EXPECT_EQ(calls[0][0], "ok");
    // The answer travels as JSON text inside the recorded call, so it is parsed a second time.
    const Json answer = Json::parse(calls[0][2].get<std::string>());
    EXPECT_EQ(answer["imgUrl"], "");
    return answer["imgBase64"].get<std::string>();
  }
};

TEST_F(CropRequestTest, RequestsOutsideTheLimitsAreRefused) {
  // A marker request: comparing pointers with it later shows whether a call replaced the stored
  // request or left it alone.
  auto kept = std::make_shared<VmrImageCropItem>();
  kept->action = "kept";
  VmrGlobalVar::sharedVmrGlobalVar()->setImageCropItem(kept);
  // Accepted as it stands, apart from the quality it leaves out, so a refused row fails through
  // its one change.
  const Json base = {{"action", "1"}, {"utype", "1"}, {"width", "100"}, {"height", "80"}};
  struct Case {
    const char* name;
    Json change;  // merged into the base; null removes
    bool accepted;
  } cases[] = {
      {"quality 101", {{"quality", "101"}}, false},
      {"quality -1", {{"quality", "-1"}}, false},
      {"width 0", {{"width", "0"}}, false},
      {"no height", {{"height", nullptr}}, false},
      {"width as an array", {{"width", Json::array({100})}}, false},
      {"height as an object", {{"height", {{"v", 80}}}}, false},
      {"quality as a boolean", {{"quality", true}}, false},
      {"quality as an array", {{"quality", Json::array()}}, false},
      {"numbers", {{"width", 100}, {"height", 80.7}, {"quality", 100}}, true},
      {"leading digits", {{"width", "100px"}, {"quality", "50%"}}, true},
      {"empty quality", {{"quality", ""}}, true},
  };
  for (const auto& c : cases) {
    Json parameters = base;
    for (const auto& [key, value] : c.change.items()) {
      if (value.is_null())
        parameters.erase(key);
      else
        parameters[key] = value;
    }
    page->clearRecorded();
    platform::ui::AlertRegistry::shared().reset();
    // Called directly and not through request(), which would answer the sheet; here only its
    // appearance matters.
    page->callnative("takeAndCropPicure", Json::array({"ok", "fail", parameters}));
    auto sheet = platform::ui::AlertRegistry::shared().topAlert();
    if (c.accepted) {
      EXPECT_TRUE(sheet) << c.name;
      EXPECT_TRUE(page->recorded().empty()) << c.name;
      EXPECT_NE(VmrGlobalVar::sharedVmrGlobalVar()->imageCropItem(), kept) << c.name;
      // Puts the marker back, or a later refused row would be compared with the request this row
      // stored.
      VmrGlobalVar::sharedVmrGlobalVar()->setImageCropItem(kept);
    } else {
      EXPECT_FALSE(sheet) << c.name << ": no picker";
      // Comparing the whole record shows that the failure function was called once and nothing
      // else was.
      EXPECT_EQ(page->recorded(), Json::array({answerOf("fail", R"({"error":"Param_illegal"})")})) << c.name;
      EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->imageCropItem(), kept) << c.name << ": nothing stored";
    }
  }
  // A JSON null counts as absent.
  auto item = VmrImageCropItemBuilder::getInstanceFromJSONDictionary({{"quality", nullptr}, {"surldata", {{"a", 1}}}});
  ASSERT_TRUE(item);
  EXPECT_EQ(item->quality, "");
  EXPECT_FALSE(item->surldata.empty()) << "kept, not used";
}

TEST_F(CropRequestTest, TheQualityForLargePictures) {
  auto item = std::make_shared<VmrImageCropItem>();
  VmrGlobalVar::sharedVmrGlobalVar()->setImageCropItem(item);
  // The first two rows sit on either side of the limit: 205823 bytes ignore the "50", 205824 use
  // it. "100" is capped at 0.8, an empty text gives 0, and a 10 byte picture keeps 0.8 even with
  // "0".
  struct Case {
    std::size_t bytes;
    const char* quality;
    double used;
  } cases[] = {{205823, "50", 0.8},  {205824, "50", 0.5},   {205824, "100", 0.8},
               {205824, "", 0.0},    {900000, "70", 0.7},   {10, "0", 0.8}};
  for (const auto& c : cases) {
    // The item changed here is the one stored above, and compressionQuality reads the stored
    // request on each call, so no new request is needed per row.
    item->quality = c.quality;
    EXPECT_DOUBLE_EQ(VmrImageCropTools::compressionQuality(c.bytes), c.used) << c.bytes << " " << c.quality;
  }
}

TEST_F(CropRequestTest, DeliveryByUploadTypeAndTheDataUrl) {
  struct Case {
    const char* utype;
    const char* ptype;
    const char* prefix;  // nullptr: nothing delivered
  } cases[] = {
      {"1", "1", VmrImageCropTools::kPngPrefix}, {"1", "2", VmrImageCropTools::kJpegPrefix},
      {"1", "", VmrImageCropTools::kJpegPrefix}, {"1", "0", VmrImageCropTools::kJpegPrefix},
      {"2", "1", nullptr},                       {"", "", nullptr},
      {"3", "", nullptr},
  };
  for (const auto& c : cases) {
    // With action "2" the answer follows the choice of the photo directly, with no crop screen in
    // between; the 1 x 1 size is there because a request needs both sides.
    ASSERT_TRUE(request({{"action", "2"}, {"utype", c.utype}, {"ptype", c.ptype}, {"width", "1"}, {"height", "1"}}));
    choose(quarteredPhoto(300, 200, Image::Orientation::Up));
    if (!c.prefix) {
      EXPECT_TRUE(page->recorded().empty()) << c.utype << ": nothing, not even an error";
      continue;
    }
    const std::string url = dataUrl();
    // A reverse search from position 0 can match only at the very start, so this checks that the
    // URL begins with the prefix.
    ASSERT_EQ(url.rfind(c.prefix, 0), 0u) << c.ptype;
    // Lines of 64 characters joined by CR LF, over JPEG data.
    const std::string text = url.substr(std::string(c.prefix).size());
    // Walks from break to break. Each line that ends in one must have exactly 64 characters; what
    // follows the last break may be shorter, or a full 64 when the text divides evenly.
    std::size_t at = 0;
    while (true) {
      const auto end = text.find("\r\n", at);
      if (end == std::string::npos) {
        EXPECT_LE(text.size() - at, 64u);
        break;
      }
      EXPECT_EQ(end - at, 64u);
      at = end + 2;
    }
    // The text is decoded with its line breaks still in it.
    auto bytes = KVCrypt::Decode_base64_NSStringToNSData(text);
    // Stops the test before the two reads below when too few bytes came back.
    ASSERT_TRUE(bytes && bytes->size() > 2);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8) << "JPEG whatever the prefix";
  }
}

TEST_F(CropRequestTest, EveryOrientationComesBackUpright) {
  // topLeft is the stored quarter that shows at the top left. Right, for example, displays the
  // pixels a quarter turn clockwise, which brings the stored bottom left, blue, to the top left
  // and makes 120 x 80 appear as 80 x 120.
  struct Case {
    Image::Orientation orientation;
    Quarter topLeft;
    bool swaps;
  } cases[] = {
      {Image::Orientation::Up, Quarter::Red, false},
      {Image::Orientation::Down, Quarter::White, false},
      {Image::Orientation::Left, Quarter::Green, true},
      {Image::Orientation::Right, Quarter::Blue, true},
      {Image::Orientation::UpMirrored, Quarter::Green, false},
      {Image::Orientation::DownMirrored, Quarter::Blue, false},
      {Image::Orientation::LeftMirrored, Quarter::Red, true},
      {Image::Orientation::RightMirrored, Quarter::White, true},
  };
  for (const auto& c : cases) {
    const auto photo = quarteredPhoto(120, 80, c.orientation);
    auto fixed = VmrImageCropTools::fixOrientation(photo);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->imageOrientation(), Image::Orientation::Up);
    EXPECT_EQ(fixed->size(), photo->size()) << "the same displayed size";
    if (c.orientation == Image::Orientation::Up) {
      // Compares pointers: the very same image must come back, not an equal copy.
      EXPECT_EQ(fixed, photo) << "an upright photo as it is";
    }

    // The same photo from the library, whole, to the page.
    ASSERT_TRUE(request({{"action", "2"}, {"utype", "1"}, {"width", "1"}, {"height", "1"}}));
    choose(photo);
    auto received = pictureOfDataUrl(dataUrl());
    ASSERT_TRUE(received);
    EXPECT_EQ(received->pixelWidth(), c.swaps ? 80 : 120);
    EXPECT_EQ(received->pixelHeight(), c.swaps ? 120 : 80);
    // A quarter is at least 40 pixels on each side, so pixel 5, 5 is well away from the borders
    // where JPEG blends the colours.
    EXPECT_EQ(quarterAt(*received, 5, 5), c.topLeft) << static_cast<int>(c.orientation);
  }
}

TEST_F(CropRequestTest, ACutTurnedOnTheCropScreen) {
  // 600 x 400 photo, 1:1 frame: the cut is a square of the photo's height at
  // zoom 1; a turn makes the photo 400 x 600 and the cut 400 wide.
  ASSERT_TRUE(request({{"action", "1"}, {"utype", "1"}, {"width", "50"}, {"height", "50"}}));
  choose(quarteredPhoto(600, 400, Image::Orientation::Up));
  ASSERT_TRUE(crop());
  // The first layout fixes the frame and the rectangle the photo is fitted into; the turn sets the
  // photo up again from both, so it has to come after.
  crop()->view()->layoutIfNeeded();
  crop()->rotate();
  crop()->view()->layoutIfNeeded();
  // The turn shows in the image's orientation, since rotateImage moves no pixels.
  EXPECT_EQ(crop()->cropView()->image()->imageOrientation(), Image::Orientation::Right);
  crop()->finishCropping();
  settle();
  auto received = pictureOfDataUrl(dataUrl());
  ASSERT_TRUE(received);
  EXPECT_EQ(received->pixelWidth(), received->pixelHeight()) << "the frame's proportions";
  // The turned photo has blue at its top left. The cut is centred on the photo, so its own top
  // left corner still falls in that quarter.
  EXPECT_EQ(quarterAt(*received, 2, 2), Quarter::Blue) << "the turned photo's top left";
}

}  // namespace
