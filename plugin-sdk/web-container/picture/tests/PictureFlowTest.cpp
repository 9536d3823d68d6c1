// A page's picture request through the container's picture flow: the action
// sheet, the camera and library pickers, camera access, the crop screen and
// the picture handed back to the page by the picture tools.
#include <random>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/media/MediaHardware.h"
#include "platform/ui/Alert.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/graphics/ImageData.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/models/VmrImageCropItem.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/crop/VmrCropViewController.h"
#include "plugin-sdk/panel/crop/VmrImageCropTools.h"
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"
#include "testing/support/webcontainer/PageAnswers.h"
#include "plugin-sdk/web-container/commands/pagecontrols/VmrPageControlCommands.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/picture/VmrPictureFlow.h"
#include "testing/support/webcontainer/VmrPicturePageTest.h"

using platform::Json;
using platform::media::AuthorizationStatus;
using platform::media::DevicePosition;
using platform::media::ImagePickerController;
using platform::media::MediaHardware;
using platform::media::MediaType;
using vmr::testing::answerOf;

namespace {

// Each test sends one or more requests through the page's native call, steps the run loop with
// settle(), and reads the outcome from what the page recorded. The page, the flow and crop
// accessors and settle() are inherited from the base fixture.
class PictureFlowTest : public vmr::testing::VmrPicturePageTest {
 protected:
  // A picture request of the page, then the user's choice on the action sheet.
  void request(const char* action, const char* choice, Json extra = Json::object()) {
    // Numbers travel as text, as the page sends them. The defaults ask for 120 x 90, the same 4:3
    // shape as the default photo, and use upload type 1, the one that delivers a picture.
    Json parameters = {{"action", action}, {"utype", "1"}, {"width", "120"}, {"height", "90"},
                       {"quality", "80"},  {"loadingText", "处理中"}};
    // Keys in extra replace the defaults of the same name, so {"utype", "2"} overrides the "1"
    // above, and new keys such as ptype are added.
    parameters.update(extra);
    // The first two arguments name the page's success and failure callbacks; the first entry of a
    // recorded call is the one that was used.
    Json arguments = Json::array({"ok", "fail", parameters});
    // A return type is sent twice, inside the parameters through the update above and as a fourth
    // argument of its own. Without one the call has three arguments.
    if (extra.contains("returnType")) arguments.push_back({{"returnType", extra["returnType"]}});
    page->callnative("takeAndCropPicure", arguments);
    // A failing ASSERT leaves only this helper and not the calling test, so a test that needs the
    // picker checks it itself before use.
    ASSERT_TRUE(platform::ui::AlertRegistry::shared().answer(std::string(choice)));
  }
  // The container creates its flow on the first picture request, so before one there is no flow
  // and this gives null.
  std::shared_ptr<ImagePickerController> picker() { return flow() ? flow()->imagePicker() : nullptr; }
  // What the controller presents now.
  std::shared_ptr<platform::ui::ViewController> presented() { return page->controller()->presentedViewController(); }
  static std::shared_ptr<platform::ui::Image> photo(int width = 640, int height = 480) {
    return platform::ui::render::imageFor(*MediaHardware::plainFrame(width, height, 0.3));
  }
  // The picture the page received, decoded from its data URL.
  static std::shared_ptr<platform::ui::BitmapImage> pictureOf(const Json& call, std::string* prefix = nullptr) {
    // The payload is JSON text or a JSON value, depending on the reply form of the request; both
    // are accepted so that every test can share this helper.
    const Json answer = call[2].is_string() ? Json::parse(call[2].get<std::string>()) : call[2];
    // The address field has to be present but empty: the picture itself travels in imgBase64.
    EXPECT_EQ(answer["imgUrl"], "");
    return pictureOfDataUrl(answer["imgBase64"].get<std::string>(), prefix);
  }
};

// Action 2 skips the crop screen. The test stops halfway through the picker's closing to see the
// loading view, then lets everything finish.
TEST_F(PictureFlowTest, TheWholePictureFromTheLibrary) {
  request("2", VmrPictureFlow::kLibraryTitle);
  auto library = picker();
  ASSERT_TRUE(library);
  EXPECT_EQ(library->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
  // The flow holds the picker as soon as the sheet is answered, but what is on screen is checked
  // only after the presentation has had time to run.
  settle();
  EXPECT_EQ(presented(), library);

  library->choose(photo(400, 300));
  // Only work that is ready now is run here. A settle() would go past the closing of the picker,
  // and the loading view would already be gone, as the checks after the next settle() show.
  platform::RunLoop::main().runUntilIdle();
  ASSERT_TRUE(flow()->imageLoadingView()) << "the processing view while the picker closes";
  EXPECT_EQ(std::dynamic_pointer_cast<VmrLoadingGameView>(flow()->imageLoadingView())->tipsContent(), "处理中");
  EXPECT_TRUE(page->recorded().empty()) << "nothing before the picker has gone";
  settle();
  EXPECT_FALSE(presented());
  EXPECT_FALSE(flow()->cropVC()) << "no crop screen for the whole picture";
  EXPECT_FALSE(flow()->imageLoadingView());
  const Json calls = page->recorded();
  ASSERT_EQ(calls.size(), 1u) << calls.dump();
  EXPECT_EQ(calls[0][0], "ok");
  std::string prefix;
  auto picture = pictureOf(calls[0], &prefix);
  ASSERT_TRUE(picture);
  EXPECT_EQ(prefix, "data:image/jpeg;base64,");
  // The request's 120 x 90 does not scale a whole picture: the 400 x 300 photo arrives at its own
  // size.
  EXPECT_EQ(picture->pixelWidth(), 400);
  EXPECT_EQ(picture->pixelHeight(), 300);
}

// Takes a picture, goes back from the crop screen, takes a second one with the same picker and
// finishes. The abandoned first picture must leave no answer, so exactly one call is expected at
// the end.
TEST_F(PictureFlowTest, CropFromTheCameraWithABackToThePicker) {
  request("1", VmrPictureFlow::kTakePhotoTitle, {{"ptype", "1"}});
  auto camera = picker();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->sourceType(), ImagePickerController::SourceType::Camera);
  settle();
  camera->takePicture();
  settle();
  ASSERT_TRUE(crop());
  EXPECT_EQ(presented(), crop()) << "the container shows the crop screen in place of the camera";
  EXPECT_EQ(crop()->imageCropSize().width, 120);

  crop()->backToImagePicker();
  settle(0.36);
  EXPECT_EQ(presented(), camera) << "the camera's picker comes back";
  // So small a step is too short for an animated presentation to complete, so a picker that is no
  // longer being presented came back at once.
  settle(0.001);
  EXPECT_FALSE(camera->isBeingPresented()) << "without animation";

  camera->takePicture();
  settle();
  ASSERT_TRUE(crop());
  crop()->finishCropping();
  platform::RunLoop::main().runUntilIdle();
  settle();
  EXPECT_FALSE(presented());
  EXPECT_FALSE(flow()->cropVC());
  const Json calls = page->recorded();
  ASSERT_EQ(calls.size(), 1u) << calls.dump();
  std::string prefix;
  auto picture = pictureOf(calls[0], &prefix);
  ASSERT_TRUE(picture);
  EXPECT_EQ(prefix, "data:image/png;base64,") << "ptype 1 names PNG over JPEG data";
  // The 300 x 225 frame over the 640 x 480 photo fitted into 375 points:
  // the request's proportions at the photo's own resolution.
  EXPECT_EQ(picture->pixelWidth(), 512);
  // At 640 pixels over 375 points, a point is about 1.7067 pixels, so 300 points give 512 pixels
  // and 225 points give 384.
  EXPECT_EQ(picture->pixelHeight(), 384);
}

TEST_F(PictureFlowTest, CropFromTheLibraryOverThePicker) {
  request("1", VmrPictureFlow::kLibraryTitle, {{"returnType", "Object"}});
  auto library = picker();
  settle();
  library->choose(photo());
  settle();
  ASSERT_TRUE(crop());
  // After the camera the crop screen stands alone, but the library stays up beneath it, so
  // finishing has two screens to take down.
  EXPECT_EQ(crop()->presentingViewController(), library) << "the crop screen goes over the library";
  crop()->finishCropping();
  settle();
  EXPECT_FALSE(presented()) << "crop screen and picker are gone";
  EXPECT_FALSE(flow()->imagePicker());
  const Json calls = page->recorded();
  ASSERT_EQ(calls.size(), 1u) << calls.dump();
  // The request wrote "Object", while the recorded call carries the form in lower case.
  EXPECT_EQ(calls[0][1], "object") << "in the reply form of the request";
  EXPECT_TRUE(pictureOf(calls[0]));
}

// A camera that is missing or already refused is answered at once: one failure call with the
// matching error, and neither a picker nor anything on screen.
TEST_F(PictureFlowTest, CameraMissingOrRefused) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* error;
  } cases[] = {
      {"no camera",
       [] {
         MediaHardware::setCameraPresent(DevicePosition::Back, false);
         MediaHardware::setCameraPresent(DevicePosition::Front, false);
       },
       VmrPictureFlow::kCameraUnavailable},
      {"denied", [] { MediaHardware::setAuthorization(MediaType::Video, AuthorizationStatus::Denied); },
       VmrPictureFlow::kCameraUnauthorized},
      {"restricted", [] { MediaHardware::setAuthorization(MediaType::Video, AuthorizationStatus::Restricted); },
       VmrPictureFlow::kCameraUnauthorized},
  };
  for (const auto& c : cases) {
    // The simulated hardware is shared by all rounds, so it is restored first. Otherwise the
    // cameras removed by the first case would still be missing in the second, and its error could
    // come from the wrong cause.
    MediaHardware::setCameraPresent(DevicePosition::Back, true);
    MediaHardware::setCameraPresent(DevicePosition::Front, true);
    MediaHardware::setAuthorization(MediaType::Video, AuthorizationStatus::Authorized);
    c.arrange();
    page->clearRecorded();
    request("1", VmrPictureFlow::kTakePhotoTitle);
    // The whole record is compared, so a second call or a success next to the failure would show
    // too. The payload is expected as JSON text, hence the dump().
    EXPECT_EQ(page->recorded(), Json::array({answerOf("fail", Json({{"error", c.error}}).dump())})) << c.name;
    EXPECT_FALSE(presented()) << c.name;
    EXPECT_FALSE(picker()) << c.name;
  }
}

// While access is undecided the picker is shown first and the user's answer comes later. A refusal
// must then take the picker down and report the error; a grant must change nothing.
TEST_F(PictureFlowTest, AnAccessRequestRefusedWhileThePickerShows) {
  MediaHardware::setAuthorization(MediaType::Video, AuthorizationStatus::NotDetermined);
  // The refusal is set to arrive after 0.5, so settle(0.4) below looks at the screen while the
  // question is still open.
  MediaHardware::setAccessAnswer(MediaType::Video, false, 0.5);
  request("2", VmrPictureFlow::kTakePhotoTitle);
  settle(0.4);
  EXPECT_EQ(presented(), picker()) << "shown while the user is asked";
  EXPECT_TRUE(page->recorded().empty());
  // Each poll moves the run loop's clock on by 0.05 until the refusal has passed through the flow
  // and reached the page.
  ASSERT_TRUE(waitFor([&] {
    platform::RunLoop::main().advance(0.05);
    return !page->recorded().empty();
  }));
  EXPECT_EQ(page->recorded(), Json::array({answerOf("fail", R"({"error":"Camera_unauthorized"})")}));
  EXPECT_FALSE(presented());
  EXPECT_FALSE(picker());

  // Granted: the camera's picker stays.
  MediaHardware::setAuthorization(MediaType::Video, AuthorizationStatus::NotDetermined);
  // The settle(2) below runs well past the 0.5 of this answer, so a picker still on screen has
  // outlived the grant and is not merely waiting for it.
  MediaHardware::setAccessAnswer(MediaType::Video, true, 0.5);
  page->clearRecorded();
  request("2", VmrPictureFlow::kTakePhotoTitle);
  settle(2);
  EXPECT_TRUE(presented());
  EXPECT_TRUE(page->recorded().empty());
}

// The requests run one after another on the same page and flow, so each cancel must also leave the
// flow ready for the next request.
TEST_F(PictureFlowTest, CancelsAndOtherActionsSendNothing) {
  // The sheet's cancel.
  request("1", VmrPictureFlow::kCancelTitle);
  settle();
  EXPECT_FALSE(picker());

  // The picker's cancel.
  request("1", VmrPictureFlow::kLibraryTitle);
  settle();
  picker()->userCancels();
  settle();
  EXPECT_FALSE(presented());
  EXPECT_FALSE(picker());

  // The crop screen's cancel, over the library.
  request("1", VmrPictureFlow::kLibraryTitle);
  settle();
  picker()->choose(photo());
  settle();
  ASSERT_TRUE(crop());
  crop()->cancel();
  settle();
  EXPECT_FALSE(presented());
  EXPECT_FALSE(flow()->cropVC());
  EXPECT_FALSE(picker());

  // The crop screen's cancel after the camera: its picker is already gone.
  request("1", VmrPictureFlow::kTakePhotoTitle);
  settle();
  picker()->takePicture();
  settle();
  ASSERT_TRUE(crop());
  crop()->cancel();
  settle();
  EXPECT_FALSE(presented());
  EXPECT_FALSE(picker()) << "forgotten without waiting for a dismissal";

  // Action 3: the picture is held, the picker stays.
  request("3", VmrPictureFlow::kLibraryTitle);
  settle();
  auto library = picker();
  library->choose(photo());
  settle();
  // With action 3 the chosen photo stays in the flow: there is no crop screen, no delivery and no
  // dismissal.
  EXPECT_TRUE(flow()->originalImage());
  EXPECT_EQ(presented(), library);
  // The record is not cleared anywhere in this test, so this one check covers all five requests.
  EXPECT_TRUE(page->recorded().empty());
}

// First the upload type decides whether the page hears anything; then compressImage is called
// directly to check which JPEG quality is used.
TEST_F(PictureFlowTest, TheToolsDeliverByUploadType) {
  struct Case {
    const char* utype;
    bool delivered;
  } cases[] = {{"1", true}, {"2", false}, {"", false}, {"7", false}};
  for (const auto& c : cases) {
    page->clearRecorded();
    request("2", VmrPictureFlow::kLibraryTitle, {{"utype", c.utype}});
    settle();
    picker()->choose(photo(64, 48));
    settle();
    // Other upload types end silently: a count of 0 rules out a failure call as well as a picture.
    EXPECT_EQ(page->recorded().size(), c.delivered ? 1u : 0u) << c.utype;
  }
  // A picture whose JPEG at 0.8 reaches 205,824 bytes is encoded again at
  // the request's quality, at most 0.8.
  std::mt19937 noise(7);
  // Random pixels compress badly, which makes 600 x 600 enough to reach the limit. The fixed seed
  // gives the same picture in every run.
  platform::Data pixels(600 * 600 * 4);
  // Every fourth byte is the alpha value and is set to 255, so the picture is opaque; the others
  // take the low eight bits of the generator's next number.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(noise());
  auto bitmap = platform::ui::BitmapImage::imageWithData(platform::ui::ImageData::fromRgbaBytes(600, 600, pixels, true));
  // If the picture fell below the limit, the second encoding would not run and the qualities below
  // would test nothing.
  ASSERT_GE(bitmap->jpegRepresentation(0.8).size(), VmrImageCropTools::kRecompressFrom);
  auto picture = platform::ui::render::imageFor(*bitmap);
  auto item = std::make_shared<VmrImageCropItem>();
  // compressImage takes no quality argument; it reads the quality from this shared item, so
  // changing item->quality in the loop is enough.
  VmrGlobalVar::sharedVmrGlobalVar()->setImageCropItem(item);
  struct Quality {
    const char* quality;
    double used;
  } qualities[] = {{"50", 0.5}, {"100", 0.8}, {"", 0.0}};
  // The text is a percentage with a ceiling: "50" gives 0.5, "100" would give 1.0 but is held at
  // 0.8, and an empty text counts as 0.
  for (const auto& q : qualities) {
    item->quality = q.quality;
    EXPECT_EQ(VmrImageCropTools::compressImage(picture), bitmap->jpegRepresentation(q.used)) << q.quality;
  }
  auto small = platform::ui::render::imageFor(*MediaHardware::plainFrame(64, 48));
  // A second encoding at "10" would use 0.1, so a result equal to the one at 0.8 shows that the
  // size limit was checked first.
  item->quality = "10";
  EXPECT_EQ(VmrImageCropTools::compressImage(small),
            platform::ui::render::bitmapFor(*small)->jpegRepresentation(0.8))
      << "a small picture stays at 0.8";
}

}  // namespace
