/*
 * Runs the signing dialog from opening to removal and checks what it stores in the Config and
 * which notices it posts, in order. Each test opens a dialog through the fixture, writes on its
 * pad, confirms or cancels, and then reads the store and the recorded notices. Confirming may
 * finish at once, or wait for a location or for a photo taken on confirm, so tests step the main
 * run loop and check both sides of each delay. Camera stills are first awaited with runUntil and
 * only then given their fixed delay on the clock. The store is shared by the dialog, its photo
 * writer and the test under context id 20.
 */
#include "signature/handwrite/sign/ShowSignViewController.h"

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/testing/ScriptedFaceDetector.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "standin/user/TouchDriver.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/handwrite/sign/sign-camera/SaveSignCamera.h"
#include "signature/testing/SignBundleFiles.h"
#include "standin/user/StrokeWriter.h"
#include "signature/testing/ScreenTest.h"
#include "testing/support/PlatformTest.h"

namespace {

namespace ui = platform::ui;
namespace media = platform::media;
using platform::Json;
using platform::device::LocationManager;
using standin::StrokeWriter;

// The notices the dialog posts, in order.
struct Notices {
  // One recorded notice. The image is the signature if the notice has one, otherwise the camera
  // photo, and null if it has neither.
  struct Seen {
    std::string name;
    Json info;
    std::shared_ptr<ui::Image> image;
  };
  std::vector<Seen> seen;
  std::shared_ptr<platform::NotificationCenter::Token> token;
  // Observes from now on (after the fixture's reset of the notification centre).
  void start() {
    // Clearing here lets startOver reuse the same recorder without seeing the previous case's
    // notices.
    seen.clear();
    token = platform::NotificationCenter::defaultCenter().addObserverForName(
        "", nullptr, [this](const platform::Notification& n) {
          // Only these names are recorded, so a message or callback key set by a test must begin
          // with "Sign" or "My", as "MySign" and "MyPhotos" do. Any other name would go unnoticed
          // and an order check would miss it.
          if (n.name == "removeView" || n.name.rfind("Sign", 0) == 0 || n.name.rfind("My", 0) == 0)
            seen.push_back({n.name, n.userInfo,
                            sign_notice::image(n, "myimage") ? sign_notice::image(n, "myimage")
                                                             : sign_notice::image(n, "myCameraImage")});
        });
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.name);
    return out;
  }
};

class ShowSignViewControllerTest : public signature::testing::ScreenTest {
 protected:
  // The detector and the recorder are installed after the base set-up, and again on each
  // startOver. Cases must therefore use the current detector member and not a copy kept from an
  // earlier round.
  void SetUp() override {
    ScreenTest::SetUp();
    detector = media::ScriptedFaceDetector::install();
    notices.start();
  }

  // A fresh fixture and an empty store, for the next case of a table.
  void startOver() {
    TearDown();
    SetUp();
    // SetUp does not touch the store, which is created once with the fixture object, so it has to
    // be replaced by hand or the photos and signature of the previous case would still be there.
    store = Config::create();
  }

  // Stores the wanted picture size, as text, under the same id that open gives the dialog. It must
  // run before the confirm, and the geo flag decides whether the confirm also asks for a location.
  void signer(const std::string& width, const std::string& height, const std::string& geo = "false") {
    auto record = ConfigDictionary::create();
    record->set("SignerData", Json{{"Width", width}, {"Height", height}, {"SignerGeo", geo}});
    store->setInfoMyValue("20", record);
  }

  std::shared_ptr<ShowSignViewController> open(const std::function<void(ShowSignViewController&)>& configure = nullptr) {
    auto d = ShowSignViewController::create();
    d->setMyConfig(store);
    d->setcontextId(20);
    d->setStrokeWidth(0);
    d->setScale(1);
    d->setTopTitle("请投保人签名确认");
    auto writer = SaveSignCamera::create();
    writer->setMyConfig(store);
    d->setSaveSignCameraobject(writer);
    // Runs after the defaults, so a case can override them, and before the first call of view(),
    // so the settings are in place when the view is built.
    if (configure) configure(*d);
    window->addSubview(d->view());
    d->viewWillAppear(false);
    // Lets the entry animation end. These 0.6 seconds count towards timers started by the opening,
    // and tests with timed photos add only the remainder.
    platform::RunLoop::main().advance(0.6);
    return d;
  }

  void write(ShowSignViewController& d) {
    StrokeWriter(d.paintview()).write(StrokeWriter::line({40, 60}, {220, 120}, 0.5, 12));
  }

  // Waits for the stills asked for to reach the main queue, then lets their half second pass.
  void photosArrive(ShowSignViewController& d) {
    // The stills are awaited by condition, not by time, and the fixed delay starts counting only
    // afterwards. A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return d.CameraImageObjc()->pendingStills() == 0; }));
    platform::RunLoop::main().advance(ShowSignViewController::kStillDelay);
  }

  std::size_t photoCount() {
    auto list = store->getSignCameraInfo("20");
    // A store that has no photo list yet counts as zero photos.
    return list ? list->size() : 0;
  }

  std::shared_ptr<Config> store = Config::create();
  std::shared_ptr<media::ScriptedFaceDetector> detector;
  Notices notices;
};

TEST_F(ShowSignViewControllerTest, ScreenRectangleAndPhoneLayout) {
  struct Case {
    ui::Rect asked;
    ui::Rect frame;
  };
  const std::vector<Case> cases = {
      {ui::Rect(0, 0, 4, 300), ui::Rect(0, 0, 375, 667)},   // a side below 5: the whole screen
      {ui::Rect(0, 0, 300, 4.9), ui::Rect(0, 0, 375, 667)},
      {ui::Rect(10, 20, 5, 300.7), ui::Rect(10, 20, 5, 300)},  // 5 is used, sides truncated
      {ui::Rect(0, 64, 375, 400), ui::Rect(0, 64, 375, 400)},
  };
  for (const auto& c : cases) {
    auto d = open([&](ShowSignViewController& s) { s.setShowSignScreen(c.asked); });
    EXPECT_EQ(d->view()->frame(), c.frame);
    // Takes the dialog out of the window before the next case opens its own.
    d->view()->removeFromSuperview();
  }
  auto d = open();
  const double H = 667, W = 375;
  // The pad's height is cut to whole points: 0.84 * 667 = 560.28 becomes 560.
  EXPECT_EQ(d->paintview()->frame(), ui::Rect(0, 0, 375, static_cast<int>(0.84 * H)));
  // A button is 120.06 wide. The three x positions below, 3.705, 127.47 and 251.235, leave the
  // same gap of 3.705 before, between and after the buttons.
  const double bw = 3 * 0.06 * H;
  EXPECT_DOUBLE_EQ(d->savebutton()->frame().x(), (W - 3 * bw) / 4);
  EXPECT_DOUBLE_EQ(d->clearButton()->frame().x(), (W - bw) / 2);
  EXPECT_DOUBLE_EQ(d->cancelButton()->frame().x(), (3 * W - bw) / 4);
  EXPECT_DOUBLE_EQ(d->savebutton()->frame().y(), 0.89 * H);
  EXPECT_EQ(d->alertlabel()->text(), "请在此处签名");
  EXPECT_EQ(d->backview()->frame(), ui::Rect(0, 0, 375, 667));  // the entry animation ended in place
  EXPECT_EQ(d->backview()->alpha(), 1.0);
}

TEST_F(ShowSignViewControllerTest, TitleRangeTakesTheLargerFont) {
  auto d = open([](ShowSignViewController& s) {
    s.setTopTitle("请投保人签名确认");
    s.setTitleSpanFromOffset(2);
    s.setTitleSpanToOffset(5);
  });
  auto text = d->topTitlelabel()->attributedText();
  ASSERT_TRUE(text);
  for (size_t i = 0; i < 8; ++i) {
    auto font = text->attributesAtIndex(i).font;
    // Both offsets are inclusive: 2 to 5 enlarges four of the title's eight characters.
    const bool large = i >= 2 && i <= 5;
    EXPECT_EQ(font.has_value() && font->size == 25 && font->family == "Arial", large) << i;
  }
  // A range past the title's end is cut to it; a range outside leaves the title plain.
  d = open([](ShowSignViewController& s) {
    s.setTopTitle("签名");
    s.setTitleSpanFromOffset(5);
    s.setTitleSpanToOffset(9);
  });
  EXPECT_FALSE(d->topTitlelabel()->attributedText()->attributesAtIndex(0).font.has_value());
}

TEST_F(ShowSignViewControllerTest, ConfirmStoresTheFittedPicturesAndAnnounces) {
  struct Case {
    const char* name;
    std::string width, height;
    float scale;
    std::function<void(const ui::Size& captured, const ui::Size& mg, const ui::Size& big)> check;
  };
  const std::vector<Case> cases = {
      {"a size of 1 keeps the captured width", "1", "300", 1,
       [](const ui::Size& c, const ui::Size& mg, const ui::Size&) {
         // Compares the two scale factors of an aspect-preserving fit, where the wanted width is
         // the captured width itself. For a capture 70 high the ratio is 300 / 70, about 4.3, so
         // the width is the limit and stays as captured; above 300 high the height becomes the
         // limit.
         const float r = (float(c.width) / float(c.width)) / (float(c.height) / 300.0f);
         if (r >= 1) {
           EXPECT_FLOAT_EQ(float(mg.width), float(c.width));
         } else {
           EXPECT_FLOAT_EQ(float(mg.height), 300.0f);
         }
       }},
      {"scale 0.05 is saved as 1.0", "200", "100", 0.05f,
       [](const ui::Size&, const ui::Size& mg, const ui::Size& big) { EXPECT_EQ(mg, big); }},
      {"scale 2 doubles", "200", "100", 2,
       [](const ui::Size&, const ui::Size& mg, const ui::Size& big) {
         // One unit of slack allows for rounding of the scaled sides.
         EXPECT_NEAR(big.width, 2 * mg.width, 1);
         EXPECT_NEAR(big.height, 2 * mg.height, 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store = Config::create();
    notices.seen.clear();
    signer(c.width, c.height);
    auto d = open([&](ShowSignViewController& s) { s.setScale(c.scale); });
    write(*d);
    // The return value reads the other way round from what one may expect: false means the confirm
    // was accepted, true that there was nothing to save.
    EXPECT_FALSE(d->save());
    auto sign = store->getSignDictionary("20");
    ASSERT_TRUE(sign);
    auto captured = sign->get("SignOrignalImage").image();
    auto mg = sign->get("SignImageMg").image();
    auto big = sign->get("SignImage").image();
    ASSERT_TRUE(captured && mg && big);
    EXPECT_EQ(captured->size(), d->aRect().size);
    c.check(captured->size(), mg->size(), big->size());
    // The stored width belongs to the fitted picture, not the scaled one, and is cut to a whole
    // number.
    EXPECT_EQ(sign->get("signImageWidth").text(), std::to_string(static_cast<int>(mg->size().width)));
    // A scale under 0.1 is replaced in the dialog itself, so the getter no longer returns 0.05
    // after the confirm.
    EXPECT_EQ(d->scale() < 0.1f, false);
    EXPECT_TRUE(store->pointStrDic()->contains("20"));
    EXPECT_EQ(notices.names(), (std::vector<std::string>{"SignImage", "removeView"}));
    // The notice hands over the very image object stored as the fitted picture, and it comes
    // before the removal notice, so a host receives the signature before it is told to drop the
    // dialog.
    EXPECT_EQ(notices.seen[0].image, mg);
    // The flag is "true" after a confirm and "false" after a cancel, despite its name.
    EXPECT_EQ(notices.seen[1].info, (Json{{"viewType", "ViewSign"}, {"cancelFlag", "true"}}));
    d->view()->removeFromSuperview();
  }
}

TEST_F(ShowSignViewControllerTest, ConfirmWithoutDrawingAlertsAndStoresNothing) {
  // The message replaces "SignImage" as the name of the signature notice, as the last check shows.
  auto d = open([](ShowSignViewController& s) { s.setMessage("MySign"); });
  EXPECT_TRUE(d->save());
  auto alert = ui::AlertRegistry::shared().topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "请输入签名信息");
  EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
  EXPECT_FALSE(store->getSignDictionary("20"));
  EXPECT_TRUE(notices.seen.empty());
  EXPECT_FALSE(d->isDrawn());
  // The alert is answered before writing goes on; the same dialog can then be confirmed normally.
  alert->answer(0);
  write(*d);
  EXPECT_TRUE(d->isDrawn());
  EXPECT_FALSE(d->save());
  EXPECT_EQ(notices.names().front(), "MySign");
}

TEST_F(ShowSignViewControllerTest, HostFrameCancelPostsNothingAndConfirmRepeats) {
  signer("200", "100");
  // With the host's own frame the dialog builds no save button, and the host calls save, cancel
  // and dismiss directly.
  auto d = open([](ShowSignViewController& s) { s.setIsViewMyself(true); });
  EXPECT_FALSE(d->savebutton());
  write(*d);
  // Here cancel only clears the drawing; the removal notice waits for dismiss. Its flag tells
  // whether a confirm went before: "false" now, "true" after the two confirms below.
  d->cancel();
  EXPECT_FALSE(d->isDrawn());
  EXPECT_TRUE(notices.seen.empty());
  d->dismiss();
  EXPECT_EQ(notices.seen.back().info.at("cancelFlag"), "false");
  notices.seen.clear();
  // The second round shows that a confirm leaves the dialog usable, and that each one announces
  // its signature exactly once.
  for (int round = 0; round < 2; ++round) {
    write(*d);
    EXPECT_FALSE(d->save());
    EXPECT_EQ(notices.names(), std::vector<std::string>{"SignImage"});  // no removal notice with the host's frame
    notices.seen.clear();
  }
  EXPECT_TRUE(store->getSignData("20", "SignImage").image());
  d->dismiss();
  EXPECT_EQ(notices.seen.back().info.at("cancelFlag"), "true");
}

TEST_F(ShowSignViewControllerTest, RotationClearsTheDrawingFaceUpAndDownDoNot) {
  auto d = open();
  write(*d);
  // Laying the device flat changes the reported orientation but not the layout, so the drawing
  // must survive.
  for (auto o : {ui::DeviceOrientation::FaceUp, ui::DeviceOrientation::FaceDown}) {
    ui::Device::currentDevice().simulateOrientation(o);
    EXPECT_TRUE(d->isDrawn());
  }
  ui::Device::currentDevice().simulateOrientation(ui::DeviceOrientation::LandscapeLeft);
  EXPECT_FALSE(d->isDrawn());
  // The landscape phone rule places the buttons lower and larger.
  EXPECT_DOUBLE_EQ(d->savebutton()->frame().y(), 0.86 * 667);
}

TEST_F(ShowSignViewControllerTest, LocationStep) {
  struct Case {
    const char* name;
    std::function<void()> world;
    // Seconds from the confirm to the signature notice: the delay of the fix, 1.0 when no fix
    // comes and the step gives up, and 0 when services are off and nothing is waited for.
    double wait;  // until the result
    bool geo;
  };
  const std::vector<Case> cases = {
      {"a fix", [] { LocationManager::setFix(platform::device::Location{{31.5, 121.25}}, 0.3); }, 0.3, true},
      {"no fix", [] { LocationManager::setFix(std::nullopt); }, 1.0, false},
      {"services off", [] { LocationManager::setLocationServicesEnabled(false); }, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    // Has to follow startOver, which runs the set-up again, and precede the confirm that reads the
    // location.
    c.world();
    signer("200", "100", "true");
    // Only a weak reference outlives the inner block, so a dialog that is still alive afterwards
    // is held by its own pending location request.
    std::weak_ptr<ShowSignViewController> weak;
    {
      auto d = open();
      weak = d;
      write(*d);
      EXPECT_FALSE(d->save());
      d->view()->removeFromSuperview();  // the facade lets the dialog go at the removal notice
    }
    if (c.wait > 0) {
      EXPECT_EQ(notices.names(), std::vector<std::string>{"removeView"});
      EXPECT_FALSE(weak.expired());
      // Stops 0.05 seconds short of the expected moment and then steps 0.05 past it, which pins
      // the delay from both sides.
      platform::RunLoop::main().advance(c.wait - 0.05);
      EXPECT_EQ(notices.names().size(), 1u);
      platform::RunLoop::main().advance(0.1);
    }
    const auto names = notices.names();
    // The removal notice may come well before the signature, but it must not be repeated when the
    // location step ends.
    EXPECT_EQ(std::count(names.begin(), names.end(), "removeView"), 1);
    EXPECT_EQ(notices.names().back(), "SignImage");
    Json geo = store->getSignData("20", "SignerGeo").json();
    EXPECT_EQ(geo.is_object(), c.geo);
    if (c.geo) {
      // Coordinates are stored as text with six decimals, so 31.5 becomes "31.500000".
      EXPECT_EQ(geo.at("Latitude"), "31.500000");
      EXPECT_EQ(geo.at("Longitude"), "121.250000");
      EXPECT_EQ(geo.at("Provider"), "wexo");
      EXPECT_EQ(geo.at("Accuracy"), "10");
    }
    platform::RunLoop::main().advance(2);
    // Once the step has ended, the dialog must be released; a reference left in a timer or
    // callback would show up here.
    EXPECT_TRUE(weak.expired());
  }
}

// ---- photos while signing

TEST_F(ShowSignViewControllerTest, ConfirmWaitsForItsPhoto) {
  signer("200", "100");
  auto d = open([](ShowSignViewController& s) {
    s.setShowPreviewUI(true);
    s.setTakePicOnComfirmSig(true);
    s.setCameraImageSize({120, 160});
    s.setCameraQuality(0.8f);
    s.setBEvidence(true);
    s.setCallbackKey("MyPhotos");
  });
  ASSERT_TRUE(d->cameraView());
  write(*d);
  EXPECT_FALSE(d->save());
  // The confirm was accepted but is pending, and until the photo is in nothing may be announced.
  EXPECT_TRUE(d->isConfirm());
  EXPECT_TRUE(notices.seen.empty());
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return d->CameraImageObjc()->pendingStills() == 0; }));
  // 0.45 and then 0.1 seconds place the end of the wait between 0.45 and 0.55 after the still
  // arrives.
  platform::RunLoop::main().advance(0.45);
  EXPECT_TRUE(notices.seen.empty());  // not before half a second
  platform::RunLoop::main().advance(0.1);
  EXPECT_EQ(photoCount(), 1u);
  // The photo is announced first under the callback key, then the signature, then the removal.
  EXPECT_EQ(notices.names(), (std::vector<std::string>{"MyPhotos", "SignImage", "removeView"}));
  ASSERT_TRUE(notices.seen[0].image);
  EXPECT_EQ(store->getSignData("20", "SignerCamera").json().size(), 1u);
}

// A cancel while the confirm waits for its photo ends the confirm: the
// removal notice says nothing was taken, nothing is stored or announced, the
// photo that comes later is dropped and the dialog is let go. The dialog's
// own cancel button, and the host's cancel and dismiss with its own frame.
TEST_F(ShowSignViewControllerTest, ACancelDuringAPendingConfirmStoresNothing) {
  for (bool hostFrame : {false, true}) {
    SCOPED_TRACE(hostFrame ? "host frame" : "dialog's buttons");
    startOver();
    signer("200", "100");
    std::weak_ptr<ShowSignViewController> gone;
    {
      auto d = open([hostFrame](ShowSignViewController& s) {
        s.setIsViewMyself(hostFrame);
        s.setShowPreviewUI(true);
        s.setTakePicOnComfirmSig(true);
        s.setCameraImageSize({120, 160});
        s.setBEvidence(true);
        s.setCallbackKey("MyPhotos");
      });
      gone = d;
      write(*d);
      EXPECT_FALSE(d->save());
      ASSERT_TRUE(d->isConfirm());
      d->cancel();
      // With the host's frame cancel posts no removal notice, so dismiss must follow to give the
      // single notice expected below. The dialog's own cancel posts it directly.
      if (hostFrame) d->dismiss();
      EXPECT_FALSE(d->isConfirm());
      EXPECT_FALSE(d->cancelSave());
      // The still requested by the confirm is delivered all the same; letting it arrive proves
      // that it is dropped and does not revive the confirm.
      photosArrive(*d);
      d->view()->removeFromSuperview();
    }
    platform::RunLoop::main().advance(2);
    EXPECT_EQ(notices.names(), std::vector<std::string>{"removeView"});
    EXPECT_EQ(notices.seen.front().info.at("cancelFlag"), "false");
    EXPECT_FALSE(store->getSignDictionary("20"));
    EXPECT_TRUE(store->pointStrDic()->get("20").isEmpty());
    EXPECT_EQ(photoCount(), 0u);
    EXPECT_TRUE(gone.expired());
  }
}

TEST_F(ShowSignViewControllerTest, APhotoThatFailsStoresNothingAndTheConfirmKeepsWaiting) {
  struct Case {
    const char* name;
    // Run after the dialog is open. The lambdas capture the fixture and read its detector when
    // called, so they reach the one installed by the latest startOver.
    std::function<void()> arrange;
    bool alert;
  };
  const std::vector<Case> cases = {
      {"a faceless photo", [this] { detector->answer(media::ScriptedFaceDetector::faces(0)); }, true},
      {"no detector", [this] { detector->answer(media::ScriptedFaceDetector::cannotRun()); }, true},
      {"a failed capture", [] { media::MediaHardware::setStillCaptureBehaviour(media::StillCaptureBehaviour::Fails); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    signer("200", "100");
    auto d = open([](ShowSignViewController& s) {
      s.setShowPreviewUI(true);
      s.setTakePicOnComfirmSig(true);
      s.setCheckFace(true);
      s.setCameraImageSize({120, 160});
    });
    c.arrange();
    write(*d);
    d->save();
    photosArrive(*d);
    EXPECT_EQ(photoCount(), 0u);
    EXPECT_TRUE(d->isConfirm());
    EXPECT_TRUE(notices.seen.empty());
    auto alert = ui::AlertRegistry::shared().topAlert();
    // A photo refused by the face check tells the user why, while a failed capture stays silent.
    // Both leave the confirm pending.
    EXPECT_EQ(alert && alert->isVisible(), c.alert);
    if (c.alert) {
      EXPECT_EQ(alert->title(), ShowSignViewController::kDefaultFaceMessage);
    }
    if (alert && alert->isVisible()) alert->answer(0);
    // The next photo passes and the waiting confirm ends.
    media::MediaHardware::setStillCaptureBehaviour(media::StillCaptureBehaviour::Completes);
    // The scripted detector answer served the refused photo only, so this one passes. Exactly one
    // photo is stored, since the refused one left nothing behind.
    write(*d);
    d->save();
    photosArrive(*d);
    EXPECT_EQ(photoCount(), 1u);
    EXPECT_EQ(notices.names().front(), "SignImage");
  }
}

TEST_F(ShowSignViewControllerTest, PeriodicPhotosStopAtTheMaximumAndRefusedOnesDoNotCount) {
  detector->answer(media::ScriptedFaceDetector::faces(0));  // the first is refused
  auto d = open([](ShowSignViewController& s) {
    s.setShowPreviewUI(true);
    s.setTakePicDuringSig(true);
    // The first photo is due one second after the opening. With the 0.6 seconds spent in open, the
    // 0.5 of the first round brings the clock to 1.1; later rounds step 2.0, more than the
    // interval of 1.5.
    s.setTakePicDuringSigStartTime(1);
    s.setTimeInterval(1.5);
    s.setMaxPictureNumber(2);
    s.setCheckFace(true);
    s.setCameraImageSize({120, 0});  // no height: stored as taken
  });
  // Six rounds are an upper bound that keeps the loop finite. Three photos are needed, one refused
  // and two stored, and the alert of the refused one is answered on the way.
  for (int i = 0; i < 6 && photoCount() < 2; ++i) {
    platform::RunLoop::main().advance(i == 0 ? 0.5 : 2.0);
    photosArrive(*d);
    if (auto alert = ui::AlertRegistry::shared().topAlert(); alert && alert->isVisible()) alert->answer(0);
  }
  EXPECT_TRUE(d->isStart());
  EXPECT_EQ(photoCount(), 2u);
  // The counter follows the stored photos, so the refused one did not use up one of the two
  // allowed.
  EXPECT_EQ(d->numberFlag(), 2);
  EXPECT_FALSE(d->isPhotoTimerRunning());
  // Several intervals pass, enough to expose a timer that was not stopped at the maximum.
  platform::RunLoop::main().advance(10);
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return d->CameraImageObjc()->pendingStills() == 0; }));
  EXPECT_EQ(photoCount(), 2u);
  // An unfitted photo keeps the frame's size, turned upright from the portrait camera.
  auto first = ui::BitmapImage::imageWithEncodedData(*(*store->getSignCameraInfo("20"))[0].data());
  EXPECT_EQ(first->pixelWidth(), 480);
  EXPECT_EQ(first->pixelHeight(), 640);
}

TEST_F(ShowSignViewControllerTest, ConfirmTurnsThePhotosIntoRecordsWithIds) {
  signer("200", "100");
  auto d = open([](ShowSignViewController& s) {
    s.setShowPreviewUI(true);
    s.setTakePicOnShowDlg(true);
    s.setCameraImageSize({120, 160});
    s.setBAttach(true);
    s.setBEvidence(true);
  });
  // Set on the photo writer as well as the dialog: the writer is a separate object with its own
  // evidence flag.
  d->saveSignCameraobject()->setBSaveAllPic(true);
  d->saveSignCameraobject()->setBEvidence(true);
  platform::RunLoop::main().advance(0.5);  // the photo of the opening, 1.0 s after loading
  photosArrive(*d);
  ASSERT_EQ(photoCount(), 1u);
  write(*d);
  d->save();
  // The confirm turns the stored photo into an entry keyed by the context id. The record has its
  // own Cid and names the signature's id as its owner.
  Json entries = store->getMyInfo("DataArray").json();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].at("20")[0].at("Cid"), "70");
  EXPECT_EQ(entries[0].at("20")[0].at("OwnerCid"), "20");
  // The index is static to the class and leads back from the photo's id to its owner, so "70"
  // finds "20".
  EXPECT_EQ(SaveSignCamera::getArrayIndex().at("70"), (Json::array({"20", "true"})));
}

}  // namespace
