#include <filesystem>

#include "face-check/controller/tests/FaceCheckTest.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/graphics/ImageData.h"

namespace face_check::testing {
namespace {

namespace media = platform::media;
namespace ui = platform::ui;
using media::AuthorizationStatus;
using media::DevicePosition;
using media::MediaHardware;
using media::MediaType;

class JQFaceCheckCameraTest : public FaceCheckTest {
 protected:
  int previewLayers(const JQFaceCheck& check) const {
    int n = 0;
    for (const auto& layer : check.viewIfLoaded()->layer().sublayers())
      if (std::dynamic_pointer_cast<media::CaptureVideoPreviewLayer>(layer)) ++n;
    return n;
  }
};

TEST_F(JQFaceCheckCameraTest, GrantedAccessBuildsTheChainAndShowsTheBannerOnlyAfterViewDidLoad) {
  auto check = makeCheck();
  check->view();  // viewDidLoad
  EXPECT_FALSE(check->promptView());
  ASSERT_TRUE(check->session());
  EXPECT_TRUE(check->session()->isRunning());
  EXPECT_EQ(check->session()->sessionPreset(), media::CaptureSession::kPreset640x480);
  EXPECT_EQ(check->videoInput()->device()->position(), DevicePosition::Front);
  EXPECT_TRUE(check->output()->alwaysDiscardsLateVideoFrames());
  EXPECT_EQ(check->view()->layer().sublayers().front(), check->previewLayer());
  EXPECT_EQ(check->previewLayer()->frame(), ui::Rect(0, 0, 375, 667));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(check->promptView());
}

TEST_F(JQFaceCheckCameraTest, FramesReachTheDetectorOnlyWhileAnalysing) {
  auto check = makeCheck();
  script->setDefault(media::LivenessScriptStep::withQuality(10, 0));
  present(check);
  advance(1.9);  // the banner still counts
  EXPECT_EQ(script->framesAnalysed(), 0);
  EXPECT_GT(check->output()->deliveredFrames(), 20);
  advance(0.1);
  frames(15);
  EXPECT_GT(script->framesAnalysed(), 10);
  check->stopcheckFace();
  const int analysed = script->framesAnalysed();
  advance(1.0);
  EXPECT_EQ(script->framesAnalysed(), analysed);
  EXPECT_FALSE(check->session());
  check->startSession();  // after the stop: nothing to start
  EXPECT_FALSE(check->session());
}

TEST_F(JQFaceCheckCameraTest, NotDeterminedStartsTheChainBeforeTheAnswerAndARefusalFailsWithType4) {
  for (bool granted : {false, true}) {
    MediaHardware::setAuthorization(MediaType::Video, AuthorizationStatus::NotDetermined);
    MediaHardware::setAccessAnswer(MediaType::Video, granted, 1.0);
    host->failures.clear();
    auto check = makeCheck();
    present(check);
    ASSERT_TRUE(check->session());
    EXPECT_TRUE(check->session()->isRunning());
    EXPECT_EQ(check->session()->inputs().size(), 1u);
    EXPECT_FALSE(check->promptView());
    advance(1.0);
    // The answer comes on another thread and hops to the main queue.
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return check->isClosed() || check->promptView() != nullptr; }));
    if (granted) {
      EXPECT_TRUE(check->promptView());
      EXPECT_TRUE(host->failures.empty());
      check->backToAppAnimated(false);
    } else {
      ASSERT_EQ(host->failures.size(), 1u);
      EXPECT_EQ(host->failures[0], (platform::Json{{"failedType", "4"}, {"failedTypeInfo", "DETECTION_FAILED_TYPE_CAMERADENIED"}}));
      EXPECT_EQ(host->errors[0].domain, "DETECTION_FAILED_TYPE_CAMERADENIED");
      EXPECT_TRUE(closed(check));
      EXPECT_FALSE(check->session());
    }
    settle();
    ui::ViewController::completePendingTransitions();
  }
}

TEST_F(JQFaceCheckCameraTest, DeniedAccessShowsOneAlertAndMakesNoSession) {
  MediaHardware::setAuthorization(MediaType::Video, AuthorizationStatus::Denied);
  auto check = makeCheck();
  present(check);
  auto alerts = ui::AlertRegistry::shared().visibleAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "提示");
  EXPECT_EQ(alerts[0]->message(), "请在设备的\"设置-隐私-相机\"中允许访问相机。");
  EXPECT_EQ(alerts[0]->buttonTitles(), std::vector<std::string>{"确定"});
  EXPECT_FALSE(check->session());
  EXPECT_FALSE(check->videoInput());
  EXPECT_FALSE(check->output());
  EXPECT_EQ(previewLayers(*check), 1);  // there, showing nothing
  advance(5);
  EXPECT_EQ(script->framesAnalysed(), 0);
  alerts[0]->answer(0);
  settle();
  EXPECT_TRUE(closed(check));
}

TEST_F(JQFaceCheckCameraTest, RestrictedAccessEndsTheCheckWithType4) {
  MediaHardware::setAuthorization(MediaType::Video, AuthorizationStatus::Restricted);
  auto check = makeCheck();
  present(check);
  ASSERT_EQ(host->failures.size(), 1u);
  EXPECT_EQ(host->failures[0]["failedType"], "4");
  EXPECT_TRUE(closed(check));
}

TEST_F(JQFaceCheckCameraTest, ACheckThatCannotSeeOrAnalyseFailsClosedWithType1) {
  const std::string model = platform::Bundle::mainBundlePath() + "/myface.bundle/model";
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"no model", [&] { std::filesystem::remove(model); }},
      {"no front camera", [] { MediaHardware::setCameraPresent(DevicePosition::Front, false); }},
      {"input cannot be made", [] { MediaHardware::setInputFailure(DevicePosition::Front, media::InputFailure::CannotCreate); }},
      {"input cannot be added", [] { MediaHardware::setInputFailure(DevicePosition::Front, media::InputFailure::CannotAdd); }},
  };
  for (const auto& c : cases) {
    std::filesystem::copy(std::string(FACE_CHECK_BUNDLE_DIR) + "/model", model,
                          std::filesystem::copy_options::overwrite_existing);
    MediaHardware::setCameraPresent(DevicePosition::Front, true);
    MediaHardware::setInputFailure(DevicePosition::Front, media::InputFailure::None);
    c.arrange();
    host->failures.clear();
    const int analysed = script->framesAnalysed();
    auto check = makeCheck();
    present(check);
    ASSERT_EQ(host->failures.size(), 1u) << c.what;
    EXPECT_EQ(host->failures[0]["failedType"], "1") << c.what;
    EXPECT_EQ(host->failures[0]["failedTypeInfo"], "DETECTION_FAILED_TYPE_NOTVIDEO") << c.what;
    EXPECT_TRUE(closed(check)) << c.what;
    advance(5);
    EXPECT_EQ(script->framesAnalysed(), analysed) << c.what;
    EXPECT_EQ(host->failures.size(), 1u) << c.what;
  }
}

TEST_F(JQFaceCheckCameraTest, TheLiveLayerIsMadeOnce) {
  auto check = makeCheck();
  present(check);
  check->setUpCameraLayer();
  EXPECT_EQ(previewLayers(*check), 1);
}

TEST_F(JQFaceCheckCameraTest, ToggleAlternatesTwoCamerasAndKeepsTheOldInputWhenTheNewOneFails) {
  auto check = makeCheck();
  present(check);
  auto position = [&] { return check->videoInput()->device()->position(); };
  check->toggleCamera(nullptr);
  EXPECT_EQ(position(), DevicePosition::Back);
  check->toggleCamera(nullptr);
  EXPECT_EQ(position(), DevicePosition::Front);
  MediaHardware::setInputFailure(DevicePosition::Back, media::InputFailure::CannotCreate);
  check->toggleCamera(nullptr);
  EXPECT_EQ(position(), DevicePosition::Front);
  MediaHardware::setInputFailure(DevicePosition::Back, media::InputFailure::CannotAdd);
  auto old = check->videoInput();
  check->toggleCamera(nullptr);
  EXPECT_EQ(check->videoInput(), old);
  EXPECT_EQ(check->session()->inputs().size(), 1u);
  MediaHardware::setInputFailure(DevicePosition::Back, media::InputFailure::None);
  MediaHardware::setCameraPresent(DevicePosition::Back, false);
  check->toggleCamera(nullptr);  // one camera: nothing changes
  EXPECT_EQ(check->videoInput(), old);
  EXPECT_EQ(check->cameraWithPosition(DevicePosition::Back), nullptr);
  EXPECT_EQ(check->frontCamera()->position(), DevicePosition::Front);
}

// A 4 x 2 picture: the top row green, red, red, red; the bottom row blue.
std::shared_ptr<ui::Image> fixture() {
  auto data = ui::ImageData::create(4, 2);
  const ui::Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  for (int x = 0; x < 4; ++x) {
    data->setPixel(x, 0, x == 0 ? green : red);
    data->setPixel(x, 1, blue);
  }
  return ui::render::imageFor(*ui::BitmapImage::imageWithData(data));
}

char colourAt(const ui::Image& image, int x, int y) {
  const auto p = ui::render::bitmapFor(image)->data()->pixel(x, y);
  return p.g > 200 ? 'G' : p.r > 200 ? 'R' : p.b > 200 ? 'B' : '?';
}

TEST_F(JQFaceCheckCameraTest, RedrawingTurnsThePictureByItsOrientation) {
  auto check = makeCheck();
  struct Case {
    int rotation;
    ui::Size size;
    std::vector<std::string> rows;  // colours, top row first
  } cases[] = {
      {1, {4, 2}, {"BBBB", "RRRG"}},
      {2, {2, 4}, {"RB", "RB", "RB", "GB"}},
      {3, {2, 4}, {"BG", "BR", "BR", "BR"}},
      {0, {4, 2}, {"GRRR", "BBBB"}},
      {4, {4, 2}, {"GRRR", "BBBB"}},
  };
  for (const auto& c : cases) {
    auto turned = check->image(fixture(), c.rotation);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->size(), c.size) << c.rotation;
    for (int y = 0; y < static_cast<int>(c.rows.size()); ++y)
      for (int x = 0; x < static_cast<int>(c.rows[y].size()); ++x)
        EXPECT_EQ(colourAt(*turned, x, y), c.rows[y][x]) << "rotation " << c.rotation << " at " << x << "," << y;
  }
  auto big = ui::render::imageFor(*media::MediaHardware::plainFrame(300, 400));
  EXPECT_EQ(check->image(big, 2)->size(), (ui::Size{400, 300}));
}

TEST_F(JQFaceCheckCameraTest, SavedPhotosGoToTheAlbumAndTheResultAlertLeavesTheCheckOpen) {
  auto check = makeCheck();
  present(check);
  check->saveImageToPhotos(fixture());
  settle();
  EXPECT_EQ(media::PhotoLibrary::savedPhotos().size(), 1u);
  auto alert = ui::AlertRegistry::shared().topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "保存图片结果提示");
  EXPECT_EQ(alert->message(), "保存图片成功");
  alert->answer(0);
  settle();
  EXPECT_FALSE(check->isClosed());
  media::PhotoLibrary::setSavingFails(true);
  check->saveImageToPhotos(fixture());
  settle();
  EXPECT_EQ(ui::AlertRegistry::shared().topAlert()->message(), "保存图片失败");
}

}  // namespace
}  // namespace face_check::testing
