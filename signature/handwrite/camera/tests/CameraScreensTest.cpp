/*
 * Drives the camera screen and the photo preview with simulated frames, orientations and time, and
 * checks them through the store, the views and the notices they post. The first fixture records
 * chosen notices in their order of arrival and opens a camera screen on a fresh store. The second
 * builds on it and writes the store entries of a taken photo by hand, so that the preview can be
 * tested without a camera screen. Waits are stepped with RunLoop::main().advance, so a test
 * decides how much time has passed.
 */
#include "signature/handwrite/camera/MyCameraViewController.h"

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/OpenCvFaceDetector.h"
#include "platform/media/testing/ScriptedFaceDetector.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/camera/PopupCameraViewController.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/EvidenceRecords.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/testing/SignBundleFiles.h"
#include "standin/user/SignerPictures.h"
#include "signature/testing/ScreenTest.h"
#include "testing/support/PlatformTest.h"

namespace {

namespace ui = platform::ui;
namespace media = platform::media;
using platform::Json;
using platform::RunLoop;

class CameraScreensTest : public signature::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    token = platform::NotificationCenter::defaultCenter().addObserverForName("", nullptr, [this](const platform::Notification& n) {
      // Other names are dropped, so a test can compare the whole list. "MyPhoto" is the message
      // that open and taken set, hence the notice that brings the picture.
      if (n.name == "PreView" || n.name == "removeView" || n.name == "cancelPicture" || n.name == "MyPhoto") names.push_back(n.name);
      if (n.name == "MyPhoto") delivered = sign_notice::image(n, "myimage");
    });
  }
  std::shared_ptr<MyCameraViewController> open(bool cancelButton, bool faceCheck = false) {
    auto camera = MyCameraViewController::create();
    // The settings come before camera->view(), because the first call for the view loads it.
    camera->setMyConfig(store);
    camera->setcontextId(50);
    camera->setMessage("MyPhoto");
    camera->setCancelButton(cancelButton);
    camera->setfaceFlag(faceCheck, "");
    window->addSubview(camera->view());
    return camera;
  }
  static std::size_t shootButtons(const MyCameraViewController& c) {
    std::size_t n = 0;
    // The comparison adds 0 or 1, so two buttons left by a doubled timer would count as 2.
    for (const auto& item : c.toolbar()->items()) n += item->systemItem() == ui::BarButtonItem::SystemItem::Camera;
    return n;
  }
  std::shared_ptr<Config> store = Config::create();
  std::shared_ptr<platform::NotificationCenter::Token> token;
  std::vector<std::string> names;
  std::shared_ptr<ui::Image> delivered;
};

TEST_F(CameraScreensTest, ShootButtonComesAfterASecondAtItsIndex) {
  for (bool cancel : {false, true}) {
    auto c = open(cancel);
    ASSERT_TRUE(c->toolbar());
    EXPECT_EQ(shootButtons(*c), 0u);
    RunLoop::main().advance(1.0);
    ASSERT_EQ(shootButtons(*c), 1u);
    // The cancel button moves the shoot button from index 1 to 2 and the number of items from 4 to
    // 5.
    EXPECT_EQ(c->toolbar()->items()[cancel ? 2 : 1]->systemItem(), ui::BarButtonItem::SystemItem::Camera);
    EXPECT_EQ(c->toolbar()->items().size(), cancel ? 5u : 4u);
    // Switching twice within a second leaves one shoot button.
    c->switchCamera();
    // Half a second is shorter than the button's delay, so the second switch meets the first one's
    // pending button. Were both still due, the next full second would bring two.
    RunLoop::main().advance(0.5);
    c->switchCamera();
    EXPECT_EQ(shootButtons(*c), 0u);
    RunLoop::main().advance(1.0);
    EXPECT_EQ(shootButtons(*c), 1u);
    c->view()->removeFromSuperview();
  }
}

TEST_F(CameraScreensTest, FaceCheckOnRealPicturesFailsClosed) {
  // Uses the real detector in three rounds on one screen: an empty room is refused with an alert,
  // a face goes through to the preview, and a detector whose file does not exist refuses again.
  media::OpenCvFaceDetector::install();
  media::MediaHardware::setFrame(media::DevicePosition::Front, standin::emptyRoom());
  auto c = open(true, true);
  RunLoop::main().advance(1.0);
  c->takePicture();
  RunLoop::main().runUntilIdle();
  auto alert = ui::AlertRegistry::shared().topAlert();
  ASSERT_TRUE(alert && alert->isVisible());
  EXPECT_EQ(alert->title(), MyCameraUpperViewController::kDefaultFaceMessage);
  EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
  EXPECT_TRUE(store->getCameraPreInfoValue("preCameraDB").isEmpty());
  alert->answer(0);

  media::MediaHardware::setFrame(media::DevicePosition::Front, standin::signerFace());
  c->picker()->refreshCameraView();
  c->takePicture();
  RunLoop::main().runUntilIdle();
  EXPECT_FALSE(store->getCameraPreInfoValue("preCameraDB").isEmpty());
  // A single "PreView" for two shots shows that the refused one announced nothing.
  EXPECT_EQ(names, std::vector<std::string>{"PreView"});
  EXPECT_EQ(store->getCameraPreInfoValue("preCameraInfoDB").json().at("preCameraInfoMessageDB"), "MyPhoto");

  // A detector that cannot run refuses the photo.
  media::FaceDetector::setShared(std::make_shared<media::OpenCvFaceDetector>("/nonexistent.xml"));
  // Clears the photo accepted before; otherwise the entry would be filled whatever the last shot
  // did.
  store->resetCameraPre();
  c->takePicture();
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(store->getCameraPreInfoValue("preCameraDB").isEmpty());
}

TEST_F(CameraScreensTest, TabletOnEightOneTurnsThePictureBack) {
  auto profile = platform::DeviceProfile::preset(platform::DeviceProfile::Preset::Pad768x1024);
  profile.systemVersion = "8.1";
  useDevice(profile);
  auto c = open(true);
  EXPECT_EQ(c->startOrientation(), 1);
  struct Case {
    ui::DeviceOrientation o;
    double turn;
  };
  // The steps run on one camera, so a turn is counted from the start orientation and not from the
  // step before: going from landscape left to landscape right gives 90, not 180.
  for (const auto& step : {Case{ui::DeviceOrientation::LandscapeLeft, -90}, Case{ui::DeviceOrientation::LandscapeRight, 90},
                           Case{ui::DeviceOrientation::Portrait, 0}}) {
    ui::Device::currentDevice().simulateOrientation(step.o);
    EXPECT_EQ(c->pickerTurnDegrees(), step.turn) << static_cast<int>(step.o);
    // For a turn of 0 this compares with -0.0, which equals 0.0.
    EXPECT_EQ(c->toolbarTurnDegrees(), -step.turn);
  }
}

// Turns of three quarters are taken the short way: from landscape with the
// home button on the left to upside down is a quarter turn to the right
// (the +90 toolbar), and from upside down to that landscape one to the left.
TEST_F(CameraScreensTest, TabletOnEightOneTurnsThreeQuartersTheShortWay) {
  struct Case {
    ui::InterfaceOrientation start;
    ui::DeviceOrientation to;
    double turn;
  };
  const Case cases[] = {{ui::InterfaceOrientation::LandscapeLeft, ui::DeviceOrientation::PortraitUpsideDown, 90},
                        {ui::InterfaceOrientation::PortraitUpsideDown, ui::DeviceOrientation::LandscapeRight, -90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.start));
    // Both cases share one test body, so the fixture is rebuilt by hand; the SetUp and TearDown
    // that gtest runs itself frame the whole loop.
    TearDown();
    SetUp();
    auto profile = platform::DeviceProfile::preset(platform::DeviceProfile::Preset::Pad768x1024);
    profile.systemVersion = "8.1";
    useDevice(profile);
    // Set before open, since the screen takes its start orientation as it comes up and the later
    // turn is measured from there.
    ui::Application::shared().setStatusBarOrientation(c.start);
    auto camera = open(true);
    ASSERT_EQ(camera->startOrientation(), static_cast<int>(c.start));
    ui::Device::currentDevice().simulateOrientation(c.to);
    EXPECT_EQ(camera->pickerTurnDegrees(), c.turn);
    EXPECT_EQ(camera->toolbarTurnDegrees(), -c.turn);
    const ui::Rect screen = DeviceInfo().getXssScreenChange(static_cast<int>(c.to));
    const double w = screen.width(), h = screen.height();
    // The bar is 55 wide, so its middle lies at h - 27.5 for +90 and at 27.5 for -90.
    const ui::Rect expected = c.turn > 0 ? ui::Rect(h - 55, 0, 55, w) : ui::Rect(0, 0, 55, w);
    // The bar stands at the far edge for +90 and at the near one for -90
    // (its length runs along the turned picture).
    EXPECT_NEAR(camera->toolbar()->center().x, expected.midX(), 0.01);
  }
}

TEST_F(CameraScreensTest, CancelPostsCancelAndRemoval) {
  auto c = open(true);
  c->cancel();
  EXPECT_EQ(names, (std::vector<std::string>{"cancelPicture", "removeView"}));
  EXPECT_FALSE(c->view()->superview());
}

// ---- the preview

class PreviewTest : public CameraScreensTest {
 protected:
  // A photo taken and handed over as the camera screen does.
  void taken(std::shared_ptr<ui::Image> photo, double width, double height, bool hash, bool attach,
             const std::string& cid = "50", double quality = 75) {
    // Three entries feed cameraUse: the photo, the option record, and the camera record under cid
    // with size and quality. Flags and numbers are stored as text, which the preview parses.
    auto result = ConfigDictionary::create();
    result->set(media::PickerMediaInfo::kOriginalImageKey, photo);
    store->setCameraPreInfo("preCameraDB", result);
    store->setCameraPreInfo("preCameraInfoDB", Json{{"preCameraInfoMyIdDB", cid},       {"preCameraInfoCertHashDB", hash ? "1" : "0"},
                                                    {"preCameraInfoCertHashAttachDB", attach ? "1" : "0"},
                                                    {"preCameraInfoIndexDB", "0"},     {"preCameraInfoTypeDB", "1"},
                                                    {"preCameraInfoMyEniIdDB", "20"}, {"preCameraInfoMessageDB", "MyPhoto"}});
    auto record = ConfigDictionary::create();
    char q[32];
    // A quality of 75 becomes "75.000000", the form in which the facade's setCameraInfo stores it
    // too.
    std::snprintf(q, sizeof q, "%f", quality);
    record->set("SignerCameraData", Json{{"quality", q}, {"Width", std::to_string(width)}, {"Height", std::to_string(height)}});
    store->setInfoMyValue(cid, record);
  }
  std::shared_ptr<PopupCameraViewController> preview() {
    auto p = PopupCameraViewController::create();
    p->setMyConfig(store);
    // The screen is set before p->view(), since loadView takes its frame from it.
    p->setScreen(ui::Rect(0, 0, 375, 667));
    window->addSubview(p->view());
    return p;
  }
  static std::shared_ptr<ui::Image> photo(int w, int h) {
    return ui::render::imageFor(*media::MediaHardware::plainFrame(w, h, 0.6));
  }
};

TEST_F(PreviewTest, UseFitsThePhotoAndWritesItsEvidence) {
  struct Case {
    double w, h;
    ui::Size expected;
  };
  // The photo is 4:3. A box of 640 by 640 is bound by its width, 480 by 640 gives 480 by 360, 0 by
  // 0 keeps the photo's own size, and 1 by 300 replaces the width alone, so 300 of height gives
  // 400 of width.
  for (const auto& c : {Case{640, 640, {640, 480}}, Case{480, 640, {480, 360}}, Case{0, 0, {3264, 2448}}, Case{1, 300, {400, 300}}}) {
    delivered.reset();
    taken(photo(3264, 2448), c.w, c.h, false, false);
    preview()->cameraUse();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->size(), c.expected) << c.w << " x " << c.h;
  }
  // One entry per camera information: the second photo of "50" replaced the first.
  EXPECT_EQ(store->getMyInfo("DataArray").json().size(), 1u);
  taken(photo(64, 48), 64, 48, false, false, "51");
  preview()->cameraUse();
  EXPECT_EQ(store->getMyInfo("DataArray").json().size(), 2u);
  EXPECT_EQ(names.back(), "MyPhoto");
}

TEST_F(PreviewTest, HashEvidenceAloneOrWithItsFile) {
  taken(photo(64, 48), 64, 48, true, false);
  preview()->cameraUse();
  EXPECT_TRUE(store->getMyInfo("DataArray").isEmpty());
  // "0" is the index that taken puts in "preCameraInfoIndexDB" and "20" the owner; the hash record
  // is filed under both.
  Json record = store->getSignData("20", "OnlyCamera").json().at("0");
  EXPECT_EQ(record.at("Format"), "JPG");
  taken(photo(64, 48), 64, 48, true, true);
  preview()->cameraUse();
  Json entry = store->getMyInfo("DataArray").json()[0];
  // Holds because hash record and entry are made from one encoding; a second encoding for either
  // could change the bytes.
  EXPECT_EQ(entry.at("PointHash"), store->getSignData("20", "OnlyCamera").json().at("0").at("Hash"));
  EXPECT_EQ(entry.at("OwnerCid"), "20");
}

// A use that cannot go through stores and delivers nothing and says so:
// the preview closes with "photoFailed", and the camera stays for another
// shot. No photo from the camera screen, and one too large to be fitted.
TEST_F(PreviewTest, AUseWithoutAPhotoToStoreTellsTheListener) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"no photo", [this] { taken(nullptr, 64, 48, false, false); }},
      {"a fit too large to draw", [this] { taken(photo(64, 48), 1e6, 1e6, false, false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case, so that nothing written in the first can affect the checks of the
    // second.
    store = Config::create();
    names.clear();
    delivered.reset();
    c.arrange();
    std::vector<Json> infos;
    auto listen = platform::NotificationCenter::defaultCenter().addObserverForName(
        "removeView", nullptr, [&](const platform::Notification& n) { infos.push_back(n.userInfo); });
    auto p = preview();
    p->cameraUse();
    EXPECT_EQ(names, std::vector<std::string>{"removeView"});
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0], (Json{{"viewType", "ViewPre"}, {"ViewHandleMode", "CameraAgain"}, {"photoFailed", "true"}}));
    EXPECT_FALSE(delivered);
    EXPECT_TRUE(store->getMyInfo("DataArray").isEmpty());
    EXPECT_FALSE(p->view()->superview());
  }
}

TEST_F(PreviewTest, AgainWritesNothingAndQualityShrinksTheFile) {
  taken(photo(64, 48), 64, 48, false, false);
  preview()->cameraAgain();
  EXPECT_TRUE(store->getMyInfo("DataArray").isEmpty());
  EXPECT_EQ(names.back(), "removeView");
  // Compares the base64 text of the entry, whose length grows with that of the JPEG. The face
  // picture is used because a plain frame would have little detail for the quality to act on.
  auto sizeAt = [&](double quality) {
    store = Config::create();
    taken(ui::render::imageFor(*standin::signerFace()), 640, 480, false, false, "50", quality);
    preview()->cameraUse();
    return store->getMyInfo("DataArray").json()[0].at("Data").get<std::string>().size();
  };
  EXPECT_LT(sizeAt(75), sizeAt(100));
}

}  // namespace
