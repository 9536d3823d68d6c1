/*
 * Drives one facade per test through its public calls and reads the results back from the
 * session's config, the data and seal arrays, the listener's call list and the recording files on
 * disk. The store tests need no screen. The dialog tests put the dialog's view into the window,
 * call viewWillAppear themselves and advance the main run loop before they write a stroke, confirm
 * or cancel. The recording test runs two facades side by side to show that they share neither
 * files nor their removal.
 */
#include "signature/handwrite/facade/WexoInterfaceView.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/MicrophoneSound.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/public/EvidenceRecords.h"
#include "signature/testing/SignBundleFiles.h"
#include "standin/user/StrokeWriter.h"
#include "signature/testing/ScreenTest.h"
#include "testing/support/PlatformTest.h"

namespace {

namespace ui = platform::ui;
using platform::Json;
using platform::RunLoop;

// Keeps the callbacks in the order they arrive, so a test can compare the whole sequence and also
// catch an extra or repeated call.
struct Listener : OnSignListenerDelegate {
  std::vector<std::string> calls;
  void onConfirm() override { calls.push_back("confirm"); }
  void onCancel() override { calls.push_back("cancel"); }
  void onDismiss() override { calls.push_back("dismiss"); }
};

class WexoInterfaceViewTest : public signature::testing::ScreenTest {
 protected:
  // The base class sets up first, before a facade exists. The facade holds its delegate weakly, so
  // the fixture's listener member is what keeps it alive; a local one would be gone before the
  // first callback.
  void SetUp() override {
    ScreenTest::SetUp();
    facade = WexoInterfaceView::create();
    listener = std::make_shared<Listener>();
    facade->setDelegate(listener);
  }
  // A complete signer under keyword rule "0". Pageno and Tid are filled although that rule does
  // not use them, so that a test can see them blanked in the stored data.
  static signerInformation signer() {
    signerInformation s;
    s.UName = "王丽";
    s.IDNumber = "1101";
    s.RuleType = "0";
    s.KW = "签名处";
    s.KWPos = "3";
    s.KWOffset = "0";
    s.Pageno = "2";
    s.Tid = "9";
    s.signSize = {200, 100};
    return s;
  }
  std::shared_ptr<WexoInterfaceView> facade;
  std::shared_ptr<Listener> listener;
};

TEST_F(WexoInterfaceViewTest, ContextIdRanges) {
  struct Case {
    const char* id;
    const char* type;
    bool ok;
  };
  // The values sit on the edges of the ranges: 29 passes as "signType" while 30 fails there, and
  // 300 is one past the upper block 200-299. "5" is refused for being below 10, and "20", good for
  // "signType", fails under a type name that is not known.
  const std::vector<Case> cases = {{"29", "signType", true},      {"30", "signType", false},      {"200", "signType", true},
                                   {"299", "signType", true},     {"300", "signType", false},     {"69", "cameraType", true},
                                   {"500", "cameraType", true},   {"70", "cameraType", false},    {"79", "signCameraType", true},
                                   {"80", "signCameraType", false}, {"39", "mutiSignType", true}, {"5", "signType", false},
                                   {"5", "mutiSignType", false},  {"20", "otherType", false}};
  for (const auto& c : cases) EXPECT_EQ(WexoInterfaceView::checkCidType(c.id, c.type), c.ok) << c.id << " " << c.type;
}

TEST_F(WexoInterfaceViewTest, TemplatesRulesCameraDataAndSeals) {
  EXPECT_TRUE(facade->setTemplate(std::string("12"), platform::dataFromString("<doc/>"), PdfCrdRule{}));
  Json entries = facade->getDataArray();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(entries[0].contains("Format"));
  EXPECT_FALSE(entries[0].contains("PDFCrdRule"));
  EXPECT_FALSE(facade->setTemplate(std::string("16"), platform::dataFromString("x"), PdfCrdRule{}));
  // Template "10" needs both members of its coordinate rule: with the second missing it is
  // refused, and with "1" and "2" it is accepted on the next line. Template "12" passes with an
  // empty rule.
  EXPECT_FALSE(facade->setTemplate(std::string("10"), platform::dataFromString("x"), PdfCrdRule{std::string("1"), std::nullopt}));
  EXPECT_TRUE(facade->setTemplate(std::string("10"), platform::dataFromString("x"), PdfCrdRule{std::string("1"), std::string("2")}));
  EXPECT_TRUE(facade->setTemplate(std::string("12"), platform::dataFromString("<again/>"), PdfCrdRule{}));
  entries = facade->getDataArray();
  ASSERT_EQ(entries.size(), 2u);  // "16" stored nothing, "12" replaced its entry
  // Index 1 holds the entry with a coordinate rule, which is that of "10". The second "12"
  // therefore took the place of the first at index 0 and was not appended.
  EXPECT_EQ(entries[1].at("Format"), "xml");
  EXPECT_EQ(entries[1].at("PDFCrdRule").at("DocFormat"), "10");

  // A keyword rule blanks the page number in both rule objects.
  ASSERT_TRUE(facade->setSignInfo("20", signer()));
  Json data = facade->myConfig()->getMyInfo("20").dictionary()->get("SignerData").json();
  EXPECT_EQ(data.at("KWRule").at("Pageno"), "");
  EXPECT_EQ(data.at("XYZRule").at("Pageno"), "");
  EXPECT_EQ(data.at("Tid"), "");
  // Sizes are stored as text with six decimals, so the width 200 reads back as "200.000000".
  EXPECT_EQ(data.at("Width"), "200.000000");
  EXPECT_FALSE(data.contains("TimeTag"));
  // 30 lies in the mass signature range 30-39, so a signer that was accepted under "20" is refused
  // here for its context id alone.
  EXPECT_FALSE(facade->setSignInfo("30", signer()));
  auto noKeyword = signer();
  noKeyword.KW.reset();
  // The id 21 is in range; the refusal comes from the missing keyword, which rule "0" requires.
  EXPECT_FALSE(facade->setSignInfo("21", noKeyword));

  CameraInformation camera;
  camera.quality = 150;
  camera.photoSize = {640, 480};
  ASSERT_TRUE(facade->setCameraInfo("50", camera));
  // The quality is not kept as given: 150 goes in and the text "75.000000" is stored.
  EXPECT_EQ(facade->myConfig()->getMyInfo("50").dictionary()->get("SignerCameraData").json().at("quality"), "75.000000");
  EXPECT_FALSE(facade->setCameraInfo("20", camera));

  Cachet refused;
  refused.AppName = "seal";
  refused.RuleType = "1";  // a coordinate rule without its rectangle
  EXPECT_FALSE(facade->addChachetObj(refused));
  EXPECT_TRUE(facade->getCachetArray().empty());
  Cachet seal = refused;
  // Rule "2" goes by the Tid and needs no rectangle, so the same seal passes once its rule and Tid
  // are set.
  seal.RuleType = "2";
  seal.Tid = "4";
  EXPECT_TRUE(facade->addChachetObj(seal));
  EXPECT_EQ(facade->getCachetArray().size(), 1u);

  formInformation form;
  form.WONo = "WO-1";
  EXPECT_FALSE(facade->setFormInfo(form));  // stored all the same
  // The test set only WONo, so these two values were filled in by the facade or its store.
  EXPECT_EQ(facade->myConfig()->getMyInfo("IsSync").text(), "true");
  EXPECT_EQ(facade->myConfig()->getMyInfo("EncAlg").text(), "RSA");
}

TEST_F(WexoInterfaceViewTest, EvidenceRecords) {
  const platform::Data wav = platform::dataFromString("RIFF....WAVE");
  // Type 2 files the bytes as a recording of owner 20, keyed by the evidence id "53". The attach
  // flag also adds an entry to the data array, with the same SHA-1 as its PointHash.
  EXPECT_TRUE(facade->addEvidence(53, 20, wav, 2, true));
  Json sound = facade->myConfig()->getSignData("20", "SignerSound").json();
  EXPECT_EQ(sound.at("53").at("Format"), "wav");
  EXPECT_EQ(sound.at("53").at("Hash"), evidence::sha1Hex(wav));
  EXPECT_EQ(facade->getDataArray()[0].at("Format"), "media/wave");
  EXPECT_EQ(facade->getDataArray()[0].at("PointHash"), evidence::sha1Hex(wav));
  EXPECT_TRUE(facade->addEvidence(51, 20, platform::dataFromString("jpeg"), 0, false));
  EXPECT_EQ(facade->myConfig()->getSignData("20", "OnlyCamera").json().at("51").at("Format"), "JPG");
  // The photo was added with attach false: it is stored under its owner, but the data array still
  // holds just the recording.
  EXPECT_EQ(facade->getDataArray().size(), 1u);

  // Evidence comes before the signature.
  facade->myConfig()->getSignDictionary("20")->set("SignImage", ui::Image::create({1, 1}));
  EXPECT_FALSE(facade->showtakePictureEvidence(60, "p", CameraInformation{}, CameraInformationEvidence{0, 20, 1, false, false}));
  recordInformation record;
  // Three seconds is a valid duration, so the refusal below is due to owner 20 already having a
  // SignImage.
  record.duration = 3;
  EXPECT_FALSE(facade->startMediaRecordingEvidence(60, "r", record, CameraInformationEvidence{0, 20, 1, false, false}));
}

TEST_F(WexoInterfaceViewTest, DialogWithTheHostsFrameKeepsItsDialogOnItsRemovalNotice) {
  auto s = signer();
  s.isViewMyself = true;
  ASSERT_TRUE(facade->showInputDialog(20, "SignImage", s));
  window->addSubview(facade->getDoodleView());
  facade->dialog()->viewWillAppear(false);
  RunLoop::main().advance(0.6);
  facade->dismiss();  // the dialog posts "ViewSign"
  // With isViewMyself set, the host owns the frame, so the removal notice leaves the facade's
  // dialog in place.
  EXPECT_TRUE(facade->dialog());
  EXPECT_EQ(listener->calls, std::vector<std::string>{"dismiss"});  // only the facade's own call

  // Without the host's frame the notice closes the dialog and tells the listener.
  listener->calls.clear();
  ASSERT_TRUE(facade->showInputDialog(20, "SignImage", signer()));
  window->addSubview(facade->getDoodleView());
  facade->dialog()->viewWillAppear(false);
  RunLoop::main().advance(0.6);
  standin::StrokeWriter(facade->dialog()->paintview()).write(standin::StrokeWriter::line({40, 60}, {200, 140}, 0.4, 10));
  facade->dialog()->save();
  EXPECT_FALSE(facade->dialog());
  // save() reports the confirm first; the removal notice that follows brings the dismiss and makes
  // the facade let go of the dialog.
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"confirm", "dismiss"}));
  // The signature image can still be had from the facade after its dialog is gone.
  EXPECT_TRUE(facade->getOrignalSignature());
}

// The dialog's cancel while its confirm waits for the photo: the listener
// hears a cancel, and the photo that comes later stores nothing.
TEST_F(WexoInterfaceViewTest, ACancelDuringAPendingConfirmIsACancelForTheListener) {
  auto s = signer();
  s.camera.showPreviewUI = true;
  // Taking the photo on confirm is what leaves save() unfinished: the dialog stays in its
  // confirming state until the still arrives, which gives the cancel a moment to land in.
  s.camera.takePicOnComfirmSig = true;
  s.camera.photoSize = {120, 160};
  ASSERT_TRUE(facade->showInputDialog(20, "SignImage", s));
  window->addSubview(facade->getDoodleView());
  facade->dialog()->viewWillAppear(false);
  RunLoop::main().advance(0.6);
  // The test's own reference keeps the dialog alive after the facade drops it on cancel, so its
  // camera can still be asked for pending stills.
  auto dialog = facade->dialog();
  standin::StrokeWriter(dialog->paintview()).write(standin::StrokeWriter::line({40, 60}, {200, 140}, 0.4, 10));
  dialog->save();
  ASSERT_TRUE(dialog->isConfirm());
  dialog->cancel();
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"cancel", "dismiss"}));
  EXPECT_FALSE(facade->dialog());
  // Waits until the late photo has been delivered, then runs one second more for any work it sets
  // off. Checking earlier would pass without testing the late arrival.
  RunLoop::main().runUntil([&] { return dialog->CameraImageObjc()->pendingStills() == 0; });
  RunLoop::main().advance(1);
  EXPECT_FALSE(facade->myConfig()->getSignDictionary("20"));
  EXPECT_FALSE(facade->getOrignalSignature());
  EXPECT_EQ(listener->calls.size(), 2u);
}

TEST_F(WexoInterfaceViewTest, RecordingsKeepTheirOwnFilesAndResetClearsTheSession) {
  platform::media::MediaHardware::setMicrophoneSound(platform::media::sound::tone(200, -10, 30));
  recordInformation record;
  record.duration = 0;
  EXPECT_FALSE(facade->startMediaRecording(53, "r", record));
  // Half a second over kMaxRecordDuration is refused, while stopAfter shows that 10000 itself is
  // still allowed and that anything above it yields 0.
  record.duration = 10000.5;
  EXPECT_FALSE(facade->startMediaRecording(53, "r", record));
  EXPECT_EQ(RecordViewController::stopAfter(10000), 10000);
  EXPECT_EQ(RecordViewController::stopAfter(10000.5), 0);
  record.duration = 3;
  // Both facades record under the same context id, 53, so distinct file names cannot come from the
  // id.
  auto other = WexoInterfaceView::create();
  ASSERT_TRUE(facade->startMediaRecording(53, "r", record));
  ASSERT_TRUE(other->startMediaRecording(53, "r", record));
  ASSERT_NE(facade->recordFiles().back(), other->recordFiles().back());
  // At 2.9 s the recorder is still running; the next 0.2 s carries it past the 3 s limit.
  RunLoop::main().advance(2.9);
  EXPECT_TRUE(facade->recorder()->isRecording());
  RunLoop::main().advance(0.2);
  EXPECT_FALSE(facade->recorder());  // stopped after 3 s and let go
  EXPECT_FALSE(other->recorder());
  const std::string path = other->recordFiles().back();
  // A WAV header of 44 bytes, then 3 s of sound at 16000 bytes per second, which makes 48000.
  EXPECT_EQ(std::filesystem::file_size(facade->recordFiles().back()), 44u + 48000u);
  EXPECT_EQ(std::filesystem::file_size(path), 44u + 48000u);

  facade->myConfig()->setCameraPreInfo("preCameraDB", "kept");
  facade->saveMyImage()->savexxImage(ui::Image::create({1, 1}), "0");
  // This index is reached through static calls and not through a facade, so reset() has to clear
  // it explicitly, or it would carry over into the next session.
  SaveSignCamera::setArrayIndex(75, "20");
  // Copied before the reset, so that the check does not depend on what recordFiles() holds
  // afterwards.
  const std::string mine = facade->recordFiles().back();
  facade->reset();
  EXPECT_FALSE(std::filesystem::exists(mine));
  EXPECT_TRUE(std::filesystem::exists(path));  // another facade's file stays
  EXPECT_TRUE(facade->saveMyImage()->getMyMutiImage().empty());
  EXPECT_TRUE(SaveSignCamera::getArrayIndex().is_null());
  EXPECT_TRUE(facade->getDataArray().empty());
  // This resets the shared pointer, not the session: the last reference goes, and the facade's
  // destructor removes its recording.
  other.reset();
  EXPECT_FALSE(std::filesystem::exists(path));  // removed when its facade went
}

}  // namespace
